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
#include <engine/qt/caption_faces.h>
#include <engine/qt/form_painter.h>
#include <engine/qt/prerendered.h>
#include <game/game_window.h>
#include <window/definition.h>

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// True if every caption face resolves to that very family; otherwise says which
// are missing and what installs them.
bool caption_faces_installed()
{
    auto missing = engine::missing_caption_faces(engine::Faces::All);
    for (const engine::MissingFace& miss : missing)
        std::fprintf(stderr,
            "murvane-prerender: the captions' face \"%s\"%s is not installed (it resolves to \"%s\"): "
            "install %s\n",
            miss.face->family, miss.face->bold ? " (bold)" : "", qPrintable(miss.resolved),
            miss.face->package);
    return missing.empty();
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
