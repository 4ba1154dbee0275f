// SPDX-License-Identifier: GPL-3.0-or-later
// murvane-picturemaker OUTDIR [--sheet contact-sheet.png] [--only NAME...]
// murvane-picturemaker [OUTDIR] [--app-icons ICONDIR] [--web-icons ICONDIR]
//
// Draws every distinct picture of the game window and writes it into OUTDIR
// in the format the window carries it in. With --sheet it also writes a
// contact sheet of every picture, labelled with the members that carry it.
// With --only it writes just the named files (an artist's hand-made
// replacements of the others stay untouched). With --app-icons it writes the
// application icon as ICONDIR/icon-N.png in every size desktops ask for; with
// --web-icons in the sizes a web app manifest needs (192 and 512).

#include "catalogue.h"
#include "drawings.h"
#include "paint.h"
#include "sheet.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

int usage()
{
    std::fprintf(stderr,
        "usage: murvane-picturemaker OUTDIR [--sheet contact-sheet.png] [--only FILE...]\n"
        "       murvane-picturemaker [OUTDIR] [--app-icons ICONDIR] [--web-icons ICONDIR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString out_dir, sheet_path, app_icon_dir, web_icon_dir;
    QStringList only;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--sheet" && i + 1 < args.size())
            sheet_path = args[++i];
        else if (args[i] == "--app-icons" && i + 1 < args.size())
            app_icon_dir = args[++i];
        else if (args[i] == "--web-icons" && i + 1 < args.size())
            web_icon_dir = args[++i];
        else if (args[i] == "--only" && i + 1 < args.size())
            only << args[++i];
        else if (args[i].startsWith("-") || !out_dir.isEmpty())
            return usage();
        else
            out_dir = args[i];
    }
    bool icons_only = !app_icon_dir.isEmpty() || !web_icon_dir.isEmpty();
    if (out_dir.isEmpty() && (!icons_only || !sheet_path.isEmpty() || !only.isEmpty())) return usage();

    try {
        // The application icon as icon-N.png in `dir`, in every size of `sizes`.
        auto write_icons = [](const QString& dir, const auto& sizes) {
            if (dir.isEmpty()) return;
            if (!QDir().mkpath(dir)) throw std::runtime_error("cannot create " + dir.toStdString());
            for (const int size : sizes) {
                const QString path = QString("%1/icon-%2.png").arg(dir).arg(size);
                if (!pm::draw_app_icon(size).save(path, "PNG"))
                    throw std::runtime_error("cannot write " + path.toStdString());
            }
            std::printf("%zu application icons in %s\n", std::size(sizes), qPrintable(dir));
        };
        write_icons(app_icon_dir, pm::app_icon_sizes);
        write_icons(web_icon_dir, pm::web_icon_sizes);
        if (icons_only && out_dir.isEmpty()) return 0;
        pm::load_fonts();
        if (!QDir().mkpath(out_dir)) throw std::runtime_error("cannot create " + out_dir.toStdString());
        const std::vector<pm::Picture> pictures = pm::catalogue();
        for (const pm::Picture& picture : pictures) {
            if (!only.isEmpty() && !only.contains(picture.file)) continue;
            picture.write(out_dir + "/" + picture.file);
        }
        std::printf("%zu pictures in %s\n", only.isEmpty() ? pictures.size() : std::size_t(only.size()),
            qPrintable(out_dir));
        if (!sheet_path.isEmpty()) {
            pm::write_contact_sheet(pictures, out_dir, sheet_path);
            std::printf("contact sheet %s\n", qPrintable(sheet_path));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murvane-picturemaker: %s\n", e.what());
        return 1;
    }
    return 0;
}
