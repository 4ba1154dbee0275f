// SPDX-License-Identifier: GPL-3.0-or-later
// Run by the build: draws the game window's first frame with the engine's own
// painter and writes what it drew to a pack the game carries (engine/qt/prerendered.h):
// the pictures at the sizes the first frame draws them, and every caption at device
// pixel ratios 1 and 2 under the design's colours, and at ratio 1 under every other
// colour theme (ratio 2 under every theme would add 1.6 MB for a rare case; those are
// drawn live). It stops the build when a caption's face is not installed on the
// build machine, rather than carry captions drawn in whatever face stood in for it.
//
//   murvane-prerender PACK
#include <engine/clock.h>
#include <engine/qt/form_painter.h>
#include <engine/qt/prerendered.h>
#include <game/game_window.h>
#include <window/definition.h>

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The faces the painter asks for captions in (engine/qt/form_painter.cpp,
// caption_font), each with the Debian package that installs it: the naskh's Arabic
// letters and its Latin letters and digits, the sans's Arabic and its Latin.
struct Face {
    const char* family;
    bool bold;
    const char* package;
};
constexpr Face caption_faces[] = {
    { "Noto Naskh Arabic", true, "fonts-noto-core" },
    { "Noto Naskh Arabic", false, "fonts-noto-core" },
    { "Liberation Sans", true, "fonts-liberation2" },
    { "Liberation Sans", false, "fonts-liberation2" },
    { "Noto Sans Arabic", false, "fonts-noto-core" },
    { "DejaVu Sans", false, "fonts-dejavu-core" },
};

// True if every caption face resolves to that very family; otherwise says which
// are missing and what installs them.
bool caption_faces_installed()
{
    bool all = true;
    for (const Face& face : caption_faces) {
        QFont font(QString::fromLatin1(face.family));
        font.setBold(face.bold);
        QString resolved = QFontInfo(font).family();
        if (resolved == QLatin1String(face.family)) continue;
        std::fprintf(stderr,
            "murvane-prerender: the captions' face \"%s\"%s is not installed (it resolves to \"%s\"): "
            "install %s\n",
            face.family, face.bold ? " (bold)" : "", qPrintable(resolved), face.package);
        all = false;
    }
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: murvane-prerender PACK\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);

    if (!caption_faces_installed()) return 1;

    engine::prerendered::Recording recording;
    engine::prerendered::PaintContext context { &recording };
    game::GameWindow window;
    // A clock never moved on: no timer fires, only what the prerendering does
    // changes the window.
    engine::VirtualClock clock { window };
    window.load(clock);
    if (window.failure()) {
        std::fprintf(
            stderr, "murvane-prerender: the window did not load: %s\n", window.failure()->report().c_str());
        return 1;
    }
    // The first frame at the window's own size: its pictures and captions.
    engine::render_form(window, 1.0, context);
    recording.stop_recording_pictures();
    engine::render_form(window, 2.0, context);
    // Each swatch's colours on the captions.
    for (const window::ButtonRow& swatch : window::swatch_table) {
        window.click(window.member(swatch.name, swatch.index));
        engine::render_form(window, 1.0, context);
    }

    QFile out(QString::fromLocal8Bit(argv[1]));
    QByteArray pack = recording.pack();
    if (!out.open(QIODevice::WriteOnly) || out.write(pack) != pack.size() || !out.flush()) {
        std::fprintf(stderr, "murvane-prerender: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("murvane-prerender: %lld bytes\n", (long long)pack.size());
    return 0;
}
