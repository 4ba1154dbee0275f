// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/control.h>

#include <engine/form.h>

namespace engine {

Control::Control(Form& form, ControlClass control_class, std::string name, std::optional<int> index)
    : m_form(form)
    , m_class(control_class)
    , m_name(std::move(name))
    , m_index(index)
{
}

std::string member_name(std::string_view name, std::optional<int> index)
{
    std::string written(name);
    if (index) written += "(" + std::to_string(*index) + ")";
    return written;
}

std::string Control::member_name() const { return engine::member_name(m_name, m_index); }

bool Control::takes_focus() const
{
    return m_class == ControlClass::CommandButton || m_class == ControlClass::OptionButton;
}

// A timer has no box to draw, and a hidden control's box shows nothing of it, so neither asks for
// a redraw.
void Control::changed_look() const
{
    if (m_visible && m_class != ControlClass::Timer) m_form.invalidate(m_rect);
}

void Control::changed(Property property) { m_form.changed(*this, property); }

void Control::move_to(const Rect& rect, Property property)
{
    // An unchanged box returns before anything is redrawn or told.
    if (rect.left == m_rect.left && rect.top == m_rect.top && rect.width == m_rect.width
        && rect.height == m_rect.height)
        return;
    // Both the old box and the new one are invalidated, so the area the control left is repainted
    // as well as the area it now covers.
    changed_look();
    m_rect = rect;
    changed_look();
    changed(property);
}

void Control::set_left(float left)
{
    move_to({ left, m_rect.top, m_rect.width, m_rect.height }, Property::Left);
}
void Control::set_top(float top)
{
    move_to({ m_rect.left, top, m_rect.width, m_rect.height }, Property::Top);
}
void Control::set_width(float width)
{
    move_to({ m_rect.left, m_rect.top, width, m_rect.height }, Property::Width);
}
void Control::set_height(float height)
{
    move_to({ m_rect.left, m_rect.top, m_rect.width, height }, Property::Height);
}

void Control::set_visible(bool visible)
{
    if (visible == m_visible) return;
    // The box is redrawn whichever way it changes: to show the control or what lay under it.
    if (m_class != ControlClass::Timer) m_form.invalidate(m_rect);
    m_visible = visible;
    // A hidden control cannot keep the focus. It is dropped before the listeners hear of Visible.
    if (!visible && m_form.focus() == this) m_form.set_focus(nullptr);
    changed(Property::Visible);
}

void Image::set_picture(PictureHandle picture)
{
    if (picture == m_picture) return;
    m_picture = std::move(picture);
    changed_look();
    changed(Property::Picture);
}

void CaptionedControl::store_caption(std::string caption)
{
    if (caption == m_caption) return;
    m_caption = std::move(caption);
    changed_look();
    changed(Property::Caption);
}

void CaptionedControl::set_back_color(Color color)
{
    if (color == m_back_color) return;
    m_back_color = color;
    changed_look();
    changed(Property::BackColor);
}

void CaptionedControl::set_fore_color(Color color)
{
    if (color == m_fore_color) return;
    m_fore_color = color;
    changed_look();
    changed(Property::ForeColor);
}

void Label::set_caption(std::string caption)
{
    // The comparison is made here as well because store_caption returns quietly on an equal
    // caption, and Change must then not be raised.
    if (caption == this->caption()) return;
    store_caption(std::move(caption));
    form().raise(*this, Event::Change);
}

void CommandButton::set_value(bool pressed)
{
    // False does nothing: a button holds no state to clear.
    if (pressed) form().raise(*this, Event::Click);
}

void OptionButton::set_value(bool selected)
{
    // False on an unselected option does nothing; on a selected one it clears it without raising
    // Click.
    if (!selected) {
        if (m_value) clear();
        return;
    }
    if (m_value) return;
    // The others are cleared before this one is set, so two options are never selected at once,
    // and listeners hear of the cleared ones first.
    form().clear_options_except(*this);
    m_value = true;
    changed_look();
    changed(Property::Value);
    form().raise(*this, Event::Click);
}

void OptionButton::clear()
{
    m_value = false;
    changed_look();
    changed(Property::Value);
}

void Timer::set_interval(int milliseconds)
{
    // The range is checked before anything changes, so a rejected write leaves the old interval
    // running.
    if (milliseconds < 0 || milliseconds > 65535)
        throw RuntimeError(
            ErrorKind::Overflow, "timer interval " + std::to_string(milliseconds) + " outside 0..65535");
    bool new_value = milliseconds != m_interval;
    m_interval = milliseconds;
    // The count restarts on every write, even one of the same number; listeners hear of Interval
    // only when the number differs.
    form().restart(*this);
    if (new_value) changed(Property::Interval);
}

} // namespace engine
