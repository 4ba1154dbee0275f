// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's description as JSON, for the page and for comparing builds: numbers
// in the shortest form that keeps them (nine significant digits, as the boxes are
// single-precision values), colours as "#rrggbbaa", strings escaped as JSON asks.
#include <engine/frame.h>

#include <engine/convert.h>

#include <cstdio>

namespace engine {

void append_json_number(std::string& out, double value)
{
    char text[32];
    ClassicNumbers classic;
    // Nine digits plus a sign, a point and an exponent stay well under 32 bytes.
    std::snprintf(text, sizeof text, "%.9g", value);
    out += text;
}

// Escapes only the quote, the backslash and bytes below 0x20; every other byte, including each
// byte of a multibyte UTF-8 sequence, is copied as it stands, so Arabic captions stay UTF-8.
void append_json_string(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

namespace {

    // Builds the text in `out` as it goes; there is one `step` overload for each alternative of
    // `Step`, so the visit in frame_json picks the right one by type.
    class Writer {
    public:
        std::string out;

        void raw(std::string_view text) { out += text; }

        void number(double value) { append_json_number(out, value); }
        void string(std::string_view text) { append_json_string(out, text); }

        // Lowercase hex with alpha last: opaque pale green (E8, F5, E0) becomes "#e8f5e0ff",
        // eleven characters with the quotes.
        void colour(Rgba c)
        {
            char text[16];
            std::snprintf(text, sizeof text, "\"#%02x%02x%02x%02x\"", c.red, c.green, c.blue, c.alpha);
            out += text;
        }

        // A box is written as the array [x, y, width, height].
        void box(const Box& box)
        {
            out += '[';
            number(box.x);
            out += ',';
            number(box.y);
            out += ',';
            number(box.width);
            out += ',';
            number(box.height);
            out += ']';
        }

        void step(const FillStep& fill)
        {
            raw("{\"fill\":");
            box(fill.box);
            raw(",\"colour\":");
            colour(fill.colour);
            raw("}");
        }

        void step(const PictureStep& picture)
        {
            raw("{\"picture\":");
            string(picture.file);
            raw(",\"box\":");
            box(picture.box);
            if (picture.natural_size) raw(",\"naturalSize\":true");
            raw("}");
        }

        void step(const LineStep& line)
        {
            raw("{\"line\":");
            // A line borrows the box array for its two ends, so here the four numbers are [x1, y1,
            // x2, y2], not a width and height.
            box({ line.x1, line.y1, line.x2, line.y2 });
            raw(",\"colour\":");
            colour(line.colour);
            raw(",\"width\":");
            number(line.width);
            raw("}");
        }

        void step(const EllipseStep& ellipse)
        {
            raw("{\"ellipse\":");
            box(ellipse.box);
            raw(",\"inside\":");
            colour(ellipse.fill);
            raw(",\"edge\":");
            colour(ellipse.outline);
            raw(",\"width\":");
            number(ellipse.outline_width);
            raw("}");
        }

        void step(const OutlineStep& outline)
        {
            raw("{\"outline\":");
            box(outline.box);
            raw(",\"colour\":");
            colour(outline.colour);
            raw(",\"width\":");
            number(outline.width);
            raw("}");
        }

        void step(const DotsStep& dots)
        {
            raw("{\"dots\":[");
            bool first = true;
            // All pixels share one flat array of x, y pairs: (3, 4) and (6, 4) give [3,4,6,4].
            for (auto [x, y] : dots.pixels) {
                if (!first) out += ',';
                first = false;
                number(x);
                out += ',';
                number(y);
            }
            raw("],\"colour\":");
            colour(dots.colour);
            raw("}");
        }

        void step(const TextStep& text)
        {
            // Indexed by the enum's value (Left 0, Center 1, Right 2), so this table must follow
            // TextAlign's order.
            static constexpr const char* aligns[] = { "left", "center", "right" };
            raw("{\"text\":");
            string(text.text);
            raw(",\"box\":");
            box(text.box);
            raw(",\"align\":\"");
            raw(aligns[static_cast<int>(text.align)]);
            // Also closes the quote opened before the alignment name.
            raw(text.right_to_left ? "\",\"rtl\":true" : "\",\"rtl\":false");
            raw(",\"group\":");
            // The index into the "groups" array written earlier in the same document.
            number(double(text.group));
            raw(",\"ink\":");
            colour(text.ink);
            // The key is left out when there is no halo, rather than written as null.
            if (text.halo) {
                raw(",\"halo\":");
                colour(*text.halo);
            }
            raw("}");
        }

        void group(const TextGroup& group)
        {
            raw(group.face == Typeface::Naskh ? "{\"face\":\"naskh\"" : "{\"face\":\"sans\"");
            raw(group.bold ? ",\"bold\":true" : ",\"bold\":false");
            raw(",\"largest\":");
            number(group.largest);
            raw(",\"smallest\":");
            number(group.smallest);
            raw(",\"members\":[");
            bool first = true;
            for (const TextGroup::Member& member : group.members) {
                if (!first) out += ',';
                first = false;
                out += '[';
                string(member.text);
                out += ',';
                number(member.room);
                out += ']';
            }
            raw("]}");
        }
    };

} // namespace

// Writes the size, then every group, then the steps in order from the bottom up; the groups come
// first, so a reader has them before any text names one by index.
std::string frame_json(const FrameDescription& frame)
{
    Writer w;
    w.raw("{\"width\":");
    w.number(frame.width);
    w.raw(",\"height\":");
    w.number(frame.height);
    w.raw(",\"groups\":[");
    for (size_t i = 0; i < frame.groups.size(); ++i) {
        if (i) w.raw(",");
        w.group(frame.groups[i]);
    }
    w.raw("],\"steps\":[");
    for (size_t i = 0; i < frame.steps.size(); ++i) {
        if (i) w.raw(",");
        // Each step comes out as one object, and its first key ("fill", "line", "text" and so on)
        // tells which kind it is.
        std::visit([&](const auto& step) { w.step(step); }, frame.steps[i]);
    }
    w.raw("]}");
    return std::move(w.out);
}

} // namespace engine
