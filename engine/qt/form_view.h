// The real window: shows a form of the engine in a fixed dialog frame and turns
// mouse clicks and keys into the form's events. It decides nothing itself.
#pragma once

#include <engine/form.h>

#include <QWidget>

namespace engine {

class FormView final : public QWidget {
public:
    // Installs the hooks by which the form reaches this window.
    explicit FormView(Form&);
    // Clears them: the form may outlive its window.
    ~FormView() override;
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

    // Puts the window in the middle of the screen it opens on.
    void center_on_screen();

    Form& form() const { return m_form; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool focusNextPrevChild(bool) override { return false; } // Tab belongs to the form
    void closeEvent(QCloseEvent*) override;

private:
    // The frame shows the window's own properties: its caption as the title, its
    // client size, its icon; the client area its background.
    void show_window_properties();
    void show_error(const RuntimeError&);
    void show_failure(const std::string& report);

    Form& m_form;
};

} // namespace engine
