// SPDX-License-Identifier: GPL-3.0-or-later
// A window whose pictures are missing or broken says so: missing files are found
// before anything is drawn, and a file that does not decode is reported once.
#include <engine/form.h>
#include <engine/qt/picture_store.h>
#include <game/game_window.h>

#include "qt_application.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include <memory>

namespace {

using namespace engine;

// This builds a shared picture handle with a fixed name, the given resource path and an empty
// third field.
PictureHandle picture_at(const std::string& resource)
{
    return std::make_shared<const Picture>(Picture { "Image1(1)", resource, {} });
}

TEST(PictureErrors, TheGameCarriesEveryPictureItNames)
{
    ensure_qt_application();
    game::GameWindow window;
    // Every resource named by the real window resolves, so nothing is listed.
    EXPECT_TRUE(missing_picture_files(window).empty());
}

TEST(PictureErrors, MissingFilesAreListedOnce)
{
    ensure_qt_application();
    Form form("Broken");
    // The background and two cards name missing files, and two of the cards share one name. Card 3
    // names a file that is found.
    form.background = picture_at("no-such-background.gif");
    form.add<Image>("Card", 1).set_picture(picture_at("no-such-card.jpg"));
    form.add<Image>("Card", 2).set_picture(picture_at("no-such-card.jpg"));
    form.add<Image>("Card", 3).set_picture(picture_at("back-0.jpg"));
    // The shared missing name appears once in the result.
    EXPECT_EQ(missing_picture_files(form),
        (std::vector<std::string> { "no-such-background.gif", "no-such-card.jpg" }));
}

TEST(PictureErrors, UndecodableFileIsReportedOnce)
{
    ensure_qt_application();
    // The two byte strings start with the GIF and JPEG signatures but do not decode.
    for (const char* bytes : { "GIF89a not really", "\xFF\xD8\xFF not a jpeg" }) {
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(bytes);
        // Flushing puts the bytes on disk before the store reads the path.
        file.flush();
        auto broken = picture_at(file.fileName().toStdString());
        EXPECT_TRUE(picture_image(*broken).isNull());
        // Taking the report consumes it, so a second take gives nullopt.
        EXPECT_EQ(take_undecodable_picture(), file.fileName().toStdString()) << bytes;
        EXPECT_EQ(take_undecodable_picture(), std::nullopt);
    }
}

} // namespace
