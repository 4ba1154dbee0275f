// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/missing_faces.h>

#include <engine/qt/caption_faces.h>
#include <engine/qt/form_view.h>

#include <QStringList>

#include <cstdio>

namespace app {

void report_missing_caption_faces(engine::FormView& view)
{
    view.after_first_frame([&view] {
        QStringList families, packages;
        for (const engine::MissingFace& missing : engine::missing_caption_faces(engine::Faces::Arabic)) {
            QString family = QString::fromLatin1(missing.face->family);
            if (families.contains(family)) continue; // its bold and regular alike
            families << family;
            std::fprintf(stderr,
                "murvane: the font \"%s\" is not installed (\"%s\" stands in for it, without Arabic "
                "letters): install the package %s\n",
                missing.face->family, qPrintable(missing.resolved), missing.face->package);
            if (!packages.contains(QLatin1String(missing.face->package)))
                packages << QString::fromLatin1(missing.face->package);
        }
        if (families.isEmpty()) return;
        // In English alone: the Arabic would be drawn in the very face that is missing.
        view.show_notice(
            "Font missing: " + families.join(", ") + " (install " + packages.join(", ") + ")", 8000);
    });
}

} // namespace app
