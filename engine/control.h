// SPDX-License-Identifier: GPL-3.0-or-later
// The intrinsic controls: image, label, command button, option button and timer.
// Property writes behave as the handlers rely on: a changed caption raises Change,
// a pressed button raises Click before the write returns, selecting an option
// clears the others of the window.
#pragma once

#include <engine/geometry.h>
#include <engine/picture.h>
#include <engine/property.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Form;

enum class ControlClass { Image, Label, CommandButton, OptionButton, Timer };

// The one way to write a control, or an entry of a table: "Image1(7)" for a member
// of an array, "Image11" for a single control (no index).
std::string member_name(std::string_view name, std::optional<int> index);

struct Font {
    std::string face = "Sans";
    int points = 8;
    bool bold = false;
};

class Control {
public:
    Control(Form&, ControlClass, std::string name, std::optional<int> index);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlClass control_class() const { return m_class; }
    const std::string& name() const { return m_name; }
    std::optional<int> index() const { return m_index; }
    // "Image1(7)" for an array member, "Image11" for a single control.
    std::string member_name() const;

    float left() const { return m_rect.left; }
    float top() const { return m_rect.top; }
    float width() const { return m_rect.width; }
    float height() const { return m_rect.height; }
    const Rect& rect() const { return m_rect; }
    void set_left(float);
    void set_top(float);
    void set_width(float);
    void set_height(float);

    bool visible() const { return m_visible; }
    void set_visible(bool);

    int tab_index() const { return m_tab_index; }
    void set_tab_index(int index) { m_tab_index = index; }
    // Buttons and options take the keyboard focus; images, labels and timers never do.
    bool takes_focus() const;

    Form& form() const { return m_form; }

    // What assistive technology reads for a control that has no caption to show.
    const std::string& accessible_name() const { return m_accessible_name; }
    void set_accessible_name(std::string name) { m_accessible_name = std::move(name); }

protected:
    // Asks the window to redraw this control's box, if anyone can see it.
    void changed_look() const;
    // Tells the window's listeners that `property` took a new value.
    void changed(Property);

private:
    void move_to(const Rect&, Property);

    Form& m_form;
    ControlClass m_class;
    std::string m_name;
    std::optional<int> m_index;
    Rect m_rect;
    bool m_visible = true;
    int m_tab_index = -1;
    std::string m_accessible_name;
};

class Image final : public Control {
public:
    Image(Form& form, std::string name, std::optional<int> index)
        : Control(form, ControlClass::Image, std::move(name), index)
    {
    }

    PictureHandle picture() const { return m_picture; }
    void set_picture(PictureHandle);

private:
    PictureHandle m_picture;
};

// What labels, buttons and options share: a caption, colours and a font.
class CaptionedControl : public Control {
public:
    using Control::Control;

    const std::string& caption() const { return m_caption; }
    // Only a label raises an event on a caption write (its Change).
    virtual void set_caption(std::string caption) { store_caption(std::move(caption)); }
    Color back_color() const { return m_back_color; }
    Color fore_color() const { return m_fore_color; }
    const Font& font() const { return m_font; }
    void set_back_color(Color);
    void set_fore_color(Color);
    void set_font(Font font) { m_font = std::move(font); }

protected:
    void store_caption(std::string caption);

private:
    std::string m_caption;
    Color m_back_color = 0x00F0F0F0;
    Color m_fore_color = 0x00000000;
    Font m_font;
};

class Label final : public CaptionedControl {
public:
    Label(Form& form, std::string name, std::optional<int> index)
        : CaptionedControl(form, ControlClass::Label, std::move(name), index)
    {
    }

    // A write that changes the text raises Change before it returns.
    void set_caption(std::string caption) override;
    // The window definition's caption, which raises nothing.
    void set_design_caption(std::string caption) { store_caption(std::move(caption)); }
};

class CommandButton final : public CaptionedControl {
public:
    CommandButton(Form& form, std::string name, std::optional<int> index)
        : CaptionedControl(form, ControlClass::CommandButton, std::move(name), index)
    {
    }

    // A button is never left pressed: its value always reads false.
    bool value() const { return false; }
    // True presses the button: its Click runs now and this returns after it.
    void set_value(bool pressed);
};

class OptionButton final : public CaptionedControl {
public:
    OptionButton(Form& form, std::string name, std::optional<int> index)
        : CaptionedControl(form, ControlClass::OptionButton, std::move(name), index)
    {
    }

    bool value() const { return m_value; }
    // True selects this option, clears the others of the window and, when the
    // selection changed, raises Click. False only clears it.
    void set_value(bool selected);
    // The window definition's selection, which raises nothing.
    void set_design_value(bool selected) { m_value = selected; }

private:
    friend class Form;
    void clear();
    bool m_value = false;
};

class Timer final : public Control {
public:
    Timer(Form& form, std::string name, std::optional<int> index)
        : Control(form, ControlClass::Timer, std::move(name), index)
    {
    }

    int interval() const { return m_interval; }
    // Milliseconds between ticks; 0 stops the timer. Any write restarts the count.
    void set_interval(int milliseconds);
    void set_design_interval(int milliseconds) { m_interval = milliseconds; }

private:
    int m_interval = 0;
};

} // namespace engine
