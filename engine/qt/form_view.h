// SPDX-License-Identifier: GPL-3.0-or-later
// The real window: shows a form of the engine in a dialog frame and turns the mouse
// and keys into the form's events. It decides nothing itself. The form keeps its
// layout on every screen: the whole client area is painted at a scale, crisply at
// the screen's density, shrunk to fit a small screen or, in full screen, as large
// as fits and centred.
#pragma once

#include <engine/form.h>

#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace engine {

class FormView final : public QWidget {
public:
    // The window opens at the form's design size. Listens to the form, which
    // reaches this window through its listener.
    explicit FormView(Form&);
    // Stops listening: the form may outlive its window.
    ~FormView() override;
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

    // As large as fits the available area of the screen, frame included, up to the
    // design size; the frame is centred there.
    void fit_to_screen();
    // Full screen fills the screen, the client area centred and as large as fits.
    void set_full_screen(bool);
    bool full_screen() const { return isFullScreen(); }

    Form& form() const { return m_form; }

    // The scale the client area is painted at, and where a box of the form (twips)
    // lies on the widget.
    qreal scale() const { return m_scale; }
    QRect widget_rect(const Rect& twips) const;
    // A point on the widget as a position on the form, in twips.
    std::pair<float, float> form_point(QPointF) const;
    // Shows a short message over the window's top corner for a moment (1.5 s unless
    // told), drawn by the view and no part of the form (the front end's own word,
    // such as "Sound off").
    void show_notice(const QString& text, int milliseconds = 1500);
    // The message shown now; empty once it has gone.
    const QString& notice() const { return m_notice; }
    // Runs `work` once the first frame is on the screen, queued after that paint so
    // that it never holds the frame back; at once when the frame is already there.
    // For what the first frame does not need (the icon, the sound server).
    void after_first_frame(std::function<void()> work);
    bool first_frame_shown() const { return m_painted; }
    // Puts a widget of the front end's own on the client area, no part of the form
    // (the game's sound button): at `design_box`, in pixels of the client area at
    // its design size, and scaled with it. The view owns it. It takes no keyboard
    // focus (the keys are the form's), and assistive technology finds it among
    // the window's children after the form's controls.
    void add_extra(QWidget* extra, QRect design_box);
    std::vector<QWidget*> extras() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool focusNextPrevChild(bool) override { return false; } // Tab belongs to the form
    void closeEvent(QCloseEvent*) override;

private:
    // The frame shows the window's own properties: its caption as the title, its
    // client size, its icon; the client area its background.
    void show_window_properties();
    void show_icon();
    void fit_client_area();
    void set_client_size(QSize);
    // Ends the program with `report`: on standard error, in a dialog, then exit status 1.
    void show_failure(const std::string& report);
    void show_failure_dialog(const std::string& report);
    void show_pointer(QPointF);
    void place_in_frame();
    QRect notice_box() const;
    void place_extras();

    Form& m_form;
    qreal m_scale = 1;
    QPointF m_offset;
    bool m_fitted = false;
    int m_frame_checks = 0;
    QString m_notice;
    Form::ListenerId m_listener = 0;
    QTimer m_notice_timer;
    bool m_painted = false;
    bool m_painting = false;
    std::vector<std::function<void()>> m_after_first_frame;
    std::vector<std::pair<QWidget*, QRect>> m_extras;
};

} // namespace engine
