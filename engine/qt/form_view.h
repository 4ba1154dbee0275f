// The real window: shows a form of the engine in a fixed dialog frame and turns
// mouse clicks and keys into the form's events. It decides nothing itself.
#pragma once

#include <engine/form.h>

#include <QTimer>
#include <QWidget>

namespace engine {

class FormView final : public QWidget {
public:
    explicit FormView(Form&);

    // Puts the window in the middle of the screen it opens on.
    void center_on_screen();

    Form& form() const { return m_form; }

    // Shows a short message over the window's top corner for a moment, drawn by the
    // view and no part of the form (the front end's own word, such as "Sound off").
    void show_notice(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool focusNextPrevChild(bool) override { return false; } // Tab belongs to the form
    void closeEvent(QCloseEvent*) override;

private:
    void show_error(const RuntimeError&);
    QRect notice_box() const;

    Form& m_form;
    QString m_notice;
    QTimer m_notice_timer;
};

} // namespace engine
