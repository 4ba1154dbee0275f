// SPDX-License-Identifier: GPL-3.0-or-later
// How the window looks, decided once for every front end: the ground and the
// background, then every control the window shows from the bottom up, each drawn
// as its class is drawn.
#include <engine/frame.h>

#include <engine/form.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

    constexpr Rgba pale_green { 0xE8, 0xF5, 0xE0, 255 };
    constexpr Rgba black { 0, 0, 0, 255 };
    constexpr Rgba white { 255, 255, 255, 255 };

    // A box in twips as pixels at 96 dots per inch (divided in single precision, as
    // the window stores it).
    Box to_box(const Rect& twips)
    {
        return { twips.left / twips_per_pixel, twips.top / twips_per_pixel, twips.width / twips_per_pixel,
            twips.height / twips_per_pixel };
    }

    Box adjusted(const Box& box, double left, double top, double right, double bottom)
    {
        return { box.x + left, box.y + top, box.width - left + right, box.height - top + bottom };
    }

    // A box moved to the middles of the pixels its corners fall in, as the desktop's
    // toolkit places an unsmoothed line of one pixel.
    Box pixel_middles(const Box& box)
    {
        double left = std::floor(box.x) + 0.5, top = std::floor(box.y) + 0.5;
        return { left, top, std::floor(box.right()) + 0.5 - left, std::floor(box.bottom()) + 0.5 - top };
    }

    // The whole pixels an unsmoothed fill of the box covers, as the desktop's toolkit
    // rounds its edges.
    Box whole_pixels(const Box& box)
    {
        double left = std::floor(box.x + 0.5), top = std::floor(box.y + 0.5);
        return { left, top, std::floor(box.right() + 0.5) - left, std::floor(box.bottom() + 0.5) - top };
    }

    bool touches(const Box& box, const Box& area)
    {
        // As a normalised box would: a box of negative width still covers its span.
        double left = std::min(box.x, box.right()), right = std::max(box.x, box.right());
        double top = std::min(box.y, box.bottom()), bottom = std::max(box.y, box.bottom());
        return left < area.right() && right > area.x && top < area.bottom() && bottom > area.y;
    }

    // The grey a colour is read as (light or dark): the toolkit's weights.
    int grey_of(Rgba c) { return (c.red * 11 + c.green * 16 + c.blue * 5) / 32; }

    // Relative luminance contrast of two colours, from 1 (none) to 21 (black on white).
    double contrast(Rgba a, Rgba b)
    {
        auto luminance = [](Rgba c) {
            auto channel = [](int value) {
                double v = value / 255.0;
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
        };
        double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    // Sizes are in points at 96 dots per inch, whatever the screen, so that captions
    // keep to their boxes.
    int design_pixel_size(const Font& font)
    {
        return static_cast<int>(std::lround(font.points * 96.0 / 72.0));
    }

    // Captions are Arabic: an Arial caption takes its letters from an Arabic naskh
    // and its Latin letters and digits from an Arial-compatible face.
    Typeface typeface_of(const Font& font) { return font.face == "Arial" ? Typeface::Naskh : Typeface::Sans; }

    // The dots of a dotted line one pixel on and two off, as the desktop's toolkit
    // sets them unsmoothed: the pattern runs on round the corners clockwise from the
    // top left, and each dot lands on the first pixel whose middle it covers. Only
    // the dots on the client area (`width` by `height` pixels) are kept, so that a
    // focused control of any size costs no more than the window.
    std::vector<std::pair<int, int>> dotted_frame(
        double left, double top, double right, double bottom, int width, int height)
    {
        std::vector<std::pair<int, int>> pixels;
        const double corners[5][2]
            = { { left, top }, { right, top }, { right, bottom }, { left, bottom }, { left, top } };
        double phase = 0;
        for (int side = 0; side < 4; ++side) {
            bool across_x = side % 2 == 0;
            double start = across_x ? corners[side][0] : corners[side][1];
            double end = across_x ? corners[side + 1][0] : corners[side + 1][1];
            double line = std::floor(across_x ? corners[side][1] : corners[side][0]);
            double length = std::abs(end - start);
            double step = end > start ? 1 : end < start ? -1 : 0;
            double along_limit = across_x ? width : height, across_limit = across_x ? height : width;
            if (line >= 0 && line < across_limit && step != 0) {
                // The stretch of the side that can land on the client area, in whole
                // turns of the pattern from its start.
                double nearest = step > 0 ? -start - 1 : start - along_limit - 1;
                double farthest = step > 0 ? along_limit - start + 1 : start + 1;
                double on = -phase;
                if (nearest > on) on += 3 * std::floor((nearest - on) / 3);
                for (; on < std::min(length, farthest); on += 3) {
                    double from = std::max(on, 0.0), to = std::min(on + 1, length);
                    double k = step > 0 ? std::ceil(start + from - 0.5) : std::floor(start - from - 0.5);
                    if (step * (k + 0.5 - start) >= to || k < 0 || k >= along_limit) continue;
                    int at = static_cast<int>(k), across = static_cast<int>(line);
                    pixels.push_back(across_x ? std::pair { at, across } : std::pair { across, at });
                }
            }
            phase = std::fmod(phase + length, 3.0);
        }
        return pixels;
    }

    class Describer {
    public:
        Describer(const Form& form, FrameDescription& out)
            : m_form(form)
            , m_out(out)
        {
        }

        void ground_and_background()
        {
            Box client { 0, 0, double(m_out.width), double(m_out.height) };
            m_out.steps.push_back(FillStep { client, pale_green });
            // The background at its own size; where a high display density leaves room
            // beyond it, the pale green, like its lower edge, shows.
            if (m_form.background)
                m_out.steps.push_back(
                    PictureStep { client, picture_file(m_form.background), true, m_form.background });
        }

        void control(const Control& control)
        {
            Box box = to_box(control.rect());
            switch (control.control_class()) {
            case ControlClass::Image:
                return image(static_cast<const Image&>(control), box);
            case ControlClass::CommandButton:
                return button(static_cast<const CommandButton&>(control), box);
            case ControlClass::OptionButton:
                return option(static_cast<const OptionButton&>(control), box);
            case ControlClass::Label:
                return label(static_cast<const Label&>(control), box);
            case ControlClass::Timer:
                return;
            }
        }

    private:
        // The options form one group and share one size of caption: the largest at
        // which every caption the window shows fits. Made when the first option is
        // described, whatever part of the window is.
        void group_options()
        {
            for (const Control* control : m_form.controls_of<OptionButton>()) {
                if (!m_form.shows(*control)) continue;
                auto& option = static_cast<const OptionButton&>(*control);
                if (!m_option_group) m_option_group = new_group(option.font());
                m_out.groups[*m_option_group].members.push_back(
                    { option.caption(), option_text(to_box(option.rect())).width });
            }
        }

        bool focused(const Control& control) const { return m_form.focus_frame() == &control; }
        bool pressed(const Control& control) const { return m_form.pressed() == &control; }

        size_t new_group(const Font& font)
        {
            m_out.groups.push_back({ typeface_of(font), font.bold, design_pixel_size(font), 8, {} });
            return m_out.groups.size() - 1;
        }

        // A caption alone, fitted to its own room.
        size_t own_group(const CaptionedControl& control, double room)
        {
            size_t group = new_group(control.font());
            m_out.groups[group].members.push_back({ control.caption(), room });
            return group;
        }

        // In the control's ForeColor; dark letters on a dark face (black on blue, say)
        // get a thin light halo, so that the caption stays legible under every theme.
        void caption(const CaptionedControl& control, const Box& box, TextAlign align, size_t group)
        {
            const std::string& text = control.caption();
            if (text.empty()) return;
            Rgba ink = rgba_of(control.fore_color()), face = rgba_of(control.back_color());
            std::optional<Rgba> halo;
            if (contrast(ink, face) < 4.5)
                halo = grey_of(ink) < 128 ? Rgba { 255, 255, 255, 150 } : Rgba { 0, 0, 0, 150 };
            m_out.steps.push_back(TextStep { text, box, align, reads_right_to_left(text), group, ink, halo });
        }

        // A dotted frame inside the focused control, light on a dark face and dark on a
        // light one.
        void focus_frame(const Box& box, Color face)
        {
            Rgba colour = grey_of(rgba_of(face)) < 128 ? white : black;
            m_out.steps.push_back(DotsStep { colour,
                dotted_frame(box.x + 3.5, box.y + 3.5, box.right() - 4.5, box.bottom() - 4.5, m_out.width,
                    m_out.height) });
        }

        void image(const Image& image, const Box& box)
        {
            if (image.picture())
                m_out.steps.push_back(
                    PictureStep { box, picture_file(image.picture()), false, image.picture() });
            // A card held down under the pointer, or any picture that answers a click, darkens.
            if (pressed(image)) m_out.steps.push_back(FillStep { whole_pixels(box), { 0, 0, 0, 80 } });
            // The keyboard's card cursor: a broad yellow frame with a dark line inside
            // it, seen on every card back and face.
            if (m_form.cursor() == &image || m_form.choice() == &image) {
                m_out.steps.push_back(
                    OutlineStep { whole_pixels(adjusted(box, 2, 2, -2, -2)), { 0xFF, 0xD4, 0x00, 255 }, 4 });
                m_out.steps.push_back(
                    OutlineStep { pixel_middles(adjusted(box, 4.5, 4.5, -4.5, -4.5)), black, 1 });
            }
        }

        void button(const CommandButton& button, const Box& box)
        {
            bool down = pressed(button);
            Rgba face = rgba_of(button.back_color());
            m_out.steps.push_back(FillStep { whole_pixels(box), down ? darker(face, 115) : face });
            // A raised bevel, light along the top and left and dark along the bottom
            // and right; pressed, it is sunken the other way round and the caption
            // moves in.
            Box edge = pixel_middles(adjusted(box, 0.5, 0.5, -0.5, -0.5));
            Rgba light = lighter(face, 160), dark = darker(face, 250);
            Rgba top_left = down ? dark : light, bottom_right = down ? light : dark;
            m_out.steps.push_back(LineStep { edge.x, edge.bottom(), edge.x, edge.y, top_left, 1 });
            m_out.steps.push_back(LineStep { edge.x, edge.y, edge.right(), edge.y, top_left, 1 });
            m_out.steps.push_back(
                LineStep { edge.right(), edge.y, edge.right(), edge.bottom(), bottom_right, 1 });
            m_out.steps.push_back(
                LineStep { edge.right(), edge.bottom(), edge.x, edge.bottom(), bottom_right, 1 });
            Box text = adjusted(box, 6, 2, -6, -2);
            size_t group = own_group(button, text.width);
            if (down) text.x += 1, text.y += 1;
            caption(button, text, TextAlign::Center, group);
            if (focused(button)) focus_frame(box, button.back_color());
        }

        // Where an option's mark and caption stand: the captions read from the right,
        // so the mark stands at the right.
        static constexpr double mark_size = 12;
        static Box option_mark(const Box& box)
        {
            return { box.right() - 5 - mark_size, box.y + box.height / 2 - mark_size / 2, mark_size,
                mark_size };
        }
        // The caption keeps clear of the focus frame on the far side too.
        static Box option_text(const Box& box) { return adjusted(box, 6, 0, -(5 + mark_size + 3), 0); }

        void option(const OptionButton& option, const Box& box)
        {
            m_out.steps.push_back(FillStep { whole_pixels(box), rgba_of(option.back_color()) });
            Box ring = option_mark(box);
            Rgba well = pressed(option) ? Rgba { 0xC0, 0xC0, 0xC0, 255 } : white;
            m_out.steps.push_back(EllipseStep { ring, well, { 0x40, 0x40, 0x40, 255 }, 1 });
            if (option.value())
                m_out.steps.push_back(EllipseStep { adjusted(ring, 3, 3, -3, -3), black, black, 0 });
            // Against the mark whatever the caption's direction.
            if (!m_option_group) group_options();
            caption(option, option_text(box), TextAlign::Right, *m_option_group);
            if (focused(option)) focus_frame(box, option.back_color());
        }

        void label(const Label& label, const Box& box)
        {
            m_out.steps.push_back(FillStep { whole_pixels(box), rgba_of(label.back_color()) });
            // Laid out from the reading side: from the right for a right-to-left caption.
            TextAlign align = reads_right_to_left(label.caption()) ? TextAlign::Right : TextAlign::Left;
            caption(label, box, align, own_group(label, box.width));
        }

        const Form& m_form;
        FrameDescription& m_out;
        std::optional<size_t> m_option_group;
    };

} // namespace

Rgba rgba_of(Color color)
{
    return { uint8_t(red_of(color)), uint8_t(green_of(color)), uint8_t(blue_of(color)), 255 };
}

std::string picture_file(const PictureHandle& picture) { return picture ? picture->file : std::string(); }

FrameDescription describe_frame(const Form& form, std::optional<Box> area)
{
    FrameDescription out;
    out.width = static_cast<int>(std::lround(form.client_width / twips_per_pixel));
    out.height = static_cast<int>(std::lround(form.client_height / twips_per_pixel));
    Describer describer(form, out);
    describer.ground_and_background();
    auto& controls = form.controls();
    for (size_t at = controls.size(); at-- > 0;) { // from the bottom up
        const Control& control = *controls[at];
        if (!form.shows(control) || (area && !touches(to_box(control.rect()), *area))) continue;
        describer.control(control);
    }
    return out;
}

} // namespace engine
