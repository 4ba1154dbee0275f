// SPDX-License-Identifier: GPL-3.0-or-later
// The faces the painter draws captions in, each with the Debian package that
// installs it, and which of them this machine lacks.
#pragma once

#include <QString>

#include <vector>

namespace engine {

struct CaptionFace {
    const char* family;
    bool bold;
    const char* package;
    // Draws letters no face that may stand in is sure to have: without it the
    // Arabic captions become boxes. Latin letters always find some face.
    bool arabic;
};

// Every face of the painter's captions (form_painter.cpp, caption_font): the naskh's
// Arabic letters and its Latin letters and digits, the sans's Arabic and its Latin.
const std::vector<CaptionFace>& caption_faces();

struct MissingFace {
    const CaptionFace* face;
    QString resolved; // the family the font database gives in its place
};

enum class Faces { All, Arabic };

// The faces among `which` that do not resolve to that very family. Loads the
// font database: needs a QGuiApplication, and takes a moment the first time.
std::vector<MissingFace> missing_caption_faces(Faces which);

} // namespace engine
