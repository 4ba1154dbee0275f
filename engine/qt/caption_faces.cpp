// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/qt/caption_faces.h>

#include <QFont>
#include <QFontInfo>

namespace engine {

const std::vector<CaptionFace>& caption_faces()
{
    // Made once, on the first call, and shared by every later caller. Bold and regular appear as
    // separate rows because each weight can resolve to a different family.
    static const std::vector<CaptionFace> faces {
        { "Noto Naskh Arabic", true, "fonts-noto-core", true },
        { "Noto Naskh Arabic", false, "fonts-noto-core", true },
        { "Liberation Sans", true, "fonts-liberation2", false },
        { "Liberation Sans", false, "fonts-liberation2", false },
        { "Noto Sans Arabic", false, "fonts-noto-core", true },
        { "DejaVu Sans", false, "fonts-dejavu-core", false },
    };
    return faces;
}

std::vector<MissingFace> missing_caption_faces(Faces which)
{
    std::vector<MissingFace> missing;
    for (const CaptionFace& face : caption_faces()) {
        // With Faces::Arabic, only the rows marked arabic are checked: the two Noto Naskh Arabic
        // rows and Noto Sans Arabic.
        if (which == Faces::Arabic && !face.arabic) continue;
        QFont font(QString::fromLatin1(face.family));
        font.setBold(face.bold);
        // QFontInfo gives the family the database actually matched. Any other name means a
        // substitute, and the entry records that substitute's name.
        QString resolved = QFontInfo(font).family();
        if (resolved != QLatin1String(face.family)) missing.push_back({ &face, resolved });
    }
    return missing;
}

} // namespace engine
