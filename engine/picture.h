// SPDX-License-Identifier: GPL-3.0-or-later
// A picture object as controls hold it. Assigning a picture shares the object, so
// two controls can show the very same picture; the object remembers which control
// member of the window definition carries it.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct Picture {
    std::string carrier; // the member whose definition carries it: "Image3(2)", "Image11"
    // The file that holds its encoded bytes, by its name among the window's pictures
    // ("back-3.jpg"); each front end knows where it keeps them.
    std::string file;
    // What it shows, in words, for a screen reader; empty for a card back, so that
    // nothing tells a face the child has not turned.
    std::string description;
};

using PictureHandle = std::shared_ptr<const Picture>;

} // namespace engine
