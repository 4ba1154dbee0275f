// SPDX-License-Identifier: GPL-3.0-or-later
// A window's frame described as a short list of drawing steps, with everything a
// look depends on already decided: boxes in pixels of the client area, colours
// resolved (pressed and focus shades included), pictures by file name, shapes, the
// focus frame's dots, and captions with their face, size limits and ink. A front
// end only carries the steps out: it shapes and measures text and decodes pictures,
// which only it can do, and decides nothing of how the window looks.
#pragma once

#include <engine/geometry.h>
#include <engine/picture.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Form;

// A box in pixels of the client area (twips / 15).
struct Box {
    double x = 0, y = 0, width = 0, height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool operator==(const Box&) const = default;
};

struct Rgba {
    uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    bool operator==(const Rgba&) const = default;
};

Rgba rgba_of(Color);

// A rectangle filled with one colour (blended when it is translucent), unsmoothed:
// its box is on whole pixels.
struct FillStep {
    Box box;
    Rgba colour;
};

// A picture stretched to its box. The background alone is drawn at its own size
// from the top left corner (`natural_size`), whatever its box says.
struct PictureStep {
    Box box;
    std::string file;
    bool natural_size = false;
    // The picture itself, for a front end in the same process; not part of the
    // description's text.
    PictureHandle picture;
};

// A straight line of the given width, with square ends (half its width beyond
// each end), unsmoothed. One pixel wide, it runs along pixel middles: it covers
// whole pixels whichever front end draws it.
struct LineStep {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Rgba colour;
    double width = 1;
};

// An ellipse inscribed in its box, smoothed: filled, then outlined when the
// outline has a width.
struct EllipseStep {
    Box box;
    Rgba fill;
    Rgba outline;
    double outline_width = 0;
};

// The outline of a rectangle, its line centred on the box's edges, square corners.
struct OutlineStep {
    Box box;
    Rgba colour;
    double width = 1;
};

// Single pixels, each one pixel square at its top left corner (x, y).
struct DotsStep {
    Rgba colour;
    std::vector<std::pair<int, int>> pixels;
};

enum class TextAlign { Left, Center, Right };

// The faces a caption may be set in: `Naskh` (an Arabic naskh with an
// Arial-compatible face for Latin letters and digits) or `Sans` (an Arabic sans).
enum class Typeface { Naskh, Sans };

// Captions that share one size: the largest size in pixels, from `largest` down to
// `smallest`, at which every member's text fits its room. A caption alone is a
// group of its own.
struct TextGroup {
    Typeface face = Typeface::Naskh;
    bool bold = false;
    int largest = 16;
    int smallest = 8;
    struct Member {
        std::string text;
        double room = 0;
        bool operator==(const Member&) const = default;
    };
    std::vector<Member> members;
};

// A caption laid out on one line in its box, centred vertically and placed as
// `align` says (never mirrored), shaped right to left when `right_to_left`, at the
// size its group fits to. With a halo, it is first drawn in the halo's colour one
// pixel to the left, right, above and below, so that it stays legible on its face.
struct TextStep {
    std::string text;
    Box box;
    TextAlign align = TextAlign::Left;
    bool right_to_left = false;
    size_t group = 0; // into FrameDescription::groups
    Rgba ink;
    std::optional<Rgba> halo;
};

using Step = std::variant<FillStep, PictureStep, LineStep, EllipseStep, OutlineStep, DotsStep, TextStep>;

struct FrameDescription {
    int width = 0, height = 0; // the client area in whole pixels
    std::vector<TextGroup> groups;
    std::vector<Step> steps; // from the bottom up
};

// The whole client area, or only the steps that touch `area` (with every text
// group whole, so that a part draws its captions at the sizes of the whole).
FrameDescription describe_frame(const Form&, std::optional<Box> area = std::nullopt);

// The description as compact JSON, the same bytes on every build.
std::string frame_json(const FrameDescription&);
// Its pieces, for whoever adds to it: a string escaped as JSON asks, and a number
// with nine significant digits (the boxes are single-precision values).
void append_json_string(std::string& out, std::string_view);
void append_json_number(std::string& out, double);

// Whether text reads right to left: its first letter of a strong direction is
// Arabic or Hebrew (or of another right-to-left script).
bool reads_right_to_left(std::string_view utf8);

// The lighter and darker shades of a colour that bevels use, by a factor in
// percent (160 is 60 % lighter), in HSV as the desktop's toolkit takes them.
Rgba lighter(Rgba, int factor);
Rgba darker(Rgba, int factor);

// The picture file a picture handle names ("" for none).
std::string picture_file(const PictureHandle&);

} // namespace engine
