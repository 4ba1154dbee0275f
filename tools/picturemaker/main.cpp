// murvane-picturemaker OUTDIR [--sheet contact-sheet.png] [--only NAME...]
// murvane-picturemaker [OUTDIR] --app-icons ICONDIR
//
// Draws every distinct picture of the game window and writes it into OUTDIR
// in the format the window carries it in. With --sheet it also writes a
// contact sheet of every picture, labelled with the members that carry it.
// With --only it writes just the named files (an artist's hand-made
// replacements of the others stay untouched). With --app-icons it writes the
// application icon as ICONDIR/icon-N.png in every size desktops ask for.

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
    std::fprintf(stderr, "usage: murvane-picturemaker OUTDIR [--sheet contact-sheet.png] [--only FILE...]\n"
                         "       murvane-picturemaker [OUTDIR] --app-icons ICONDIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString outDir, sheetPath, appIconDir;
    QStringList only;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--sheet" && i + 1 < args.size())
            sheetPath = args[++i];
        else if (args[i] == "--app-icons" && i + 1 < args.size())
            appIconDir = args[++i];
        else if (args[i] == "--only" && i + 1 < args.size())
            only << args[++i];
        else if (args[i].startsWith("-") || !outDir.isEmpty())
            return usage();
        else
            outDir = args[i];
    }
    if (outDir.isEmpty() && (appIconDir.isEmpty() || !sheetPath.isEmpty() || !only.isEmpty()))
        return usage();

    try {
        if (!appIconDir.isEmpty()) {
            if (!QDir().mkpath(appIconDir))
                throw std::runtime_error("cannot create " + appIconDir.toStdString());
            for (const int size : pm::kAppIconSizes) {
                const QString path = QString("%1/icon-%2.png").arg(appIconDir).arg(size);
                if (!pm::drawAppIcon(size).save(path, "PNG"))
                    throw std::runtime_error("cannot write " + path.toStdString());
            }
            std::printf("%zu application icons in %s\n", std::size(pm::kAppIconSizes), qPrintable(appIconDir));
            if (outDir.isEmpty())
                return 0;
        }
        pm::loadFonts();
        if (!QDir().mkpath(outDir))
            throw std::runtime_error("cannot create " + outDir.toStdString());
        const std::vector<pm::Picture> pictures = pm::catalogue();
        for (const pm::Picture& picture : pictures) {
            if (!only.isEmpty() && !only.contains(picture.file))
                continue;
            picture.write(outDir + "/" + picture.file);
        }
        std::printf("%zu pictures in %s\n", only.isEmpty() ? pictures.size() : std::size_t(only.size()),
                    qPrintable(outDir));
        if (!sheetPath.isEmpty()) {
            pm::writeContactSheet(pictures, outDir, sheetPath);
            std::printf("contact sheet %s\n", qPrintable(sheetPath));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murvane-picturemaker: %s\n", e.what());
        return 1;
    }
    return 0;
}
