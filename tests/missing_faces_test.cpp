// SPDX-License-Identifier: GPL-3.0-or-later
// The game started, through its own start-up, on a machine whose fonts lack the
// Arabic caption faces (fontconfig shown DejaVu alone): it says which font is
// missing and what installs it, on standard error and once over the window.
#include <app/game_start.h>
#include <engine/qt/form_view.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(WindowMissingFace, WithoutNotoTheGameNamesTheFontOnStderrAndOnceOverTheWindow)
{
    // Fontconfig reads its configuration once a process: set before the game starts.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile config(dir.filePath("fonts.conf"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                 "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n  <cachedir>"
        + dir.filePath("cache").toUtf8() + "</cachedir>\n</fontconfig>\n");
    config.close();
    qputenv("FONTCONFIG_FILE", config.fileName().toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8()); // settings of the test's own
    qputenv("PULSE_SERVER", dir.filePath("no-such-socket").toUtf8()); // and no sound

    static int argc = 1;
    static char name[] = "murvane";
    static char* argv[] = { name, nullptr };
    QString notice;
    QImage corner_with_notice, corner_without;
    testing::internal::CaptureStderr();
    int status = app::run_game(argc, argv, [&](engine::FormView& view) {
        // Queued after the game's own work for the first frame, the check among it.
        view.after_first_frame([&] {
            notice = view.notice();
            // The window's top right, the notice beside the sound button there.
            const QRect corner(view.width() - 300, 0, 300, 140);
            corner_with_notice = view.grab(corner).toImage();
            view.show_notice(QString(), 0); // gone at once
            corner_without = view.grab(corner).toImage();
            QApplication::exit(0);
        });
        QTimer::singleShot(10000, &view, [] { QApplication::exit(99); });
    });
    const std::string err = testing::internal::GetCapturedStderr();

    ASSERT_EQ(status, 0) << err;
    EXPECT_EQ(occurrences(err, "murvane: the font \"Noto Naskh Arabic\" is not installed"), 1) << err;
    EXPECT_EQ(occurrences(err, "murvane: the font \"Noto Sans Arabic\" is not installed"), 1) << err;
    EXPECT_EQ(occurrences(err, "install the package fonts-noto-core"), 2) << err;
    // Latin letters find a face whatever is installed: only the Arabic faces are missed.
    EXPECT_EQ(occurrences(err, "is not installed"), 2) << err;
    EXPECT_EQ(
        notice.toStdString(), "Font missing: Noto Naskh Arabic, Noto Sans Arabic (install fonts-noto-core)");
    EXPECT_NE(corner_with_notice, corner_without) << "the notice is drawn over the window";
}

} // namespace
