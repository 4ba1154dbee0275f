// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue.h"

#include "drawings.h"

namespace pm {

namespace {

    // Wraps a drawing function in a Picture whose writer draws the image and writes it as a JPEG
    // to the given path. Nothing is drawn until the writer is called.
    Picture jpeg(QString file, QString members, std::function<QImage()> draw)
    {
        return { std::move(file), std::move(members),
            [draw = std::move(draw)](const QString& path) { write_jpeg(draw(), path); } };
    }

    // member("Image3", 2) gives "Image3(2)".
    QString member(const char* control, int index)
    {
        return QStringLiteral("%1(%2)").arg(control).arg(index);
    }

    // One family of ten face pictures. Picture m goes to member first_member + m - 1 of control.
    struct FaceFamily {
        const char* prefix;
        Bank bank;
        const char* control;
        int first_member; // member showing the number 1
        bool copy_in_zero; // member 0 is a copy of the number 1
    };

} // namespace

std::vector<Picture> catalogue()
{
    std::vector<Picture> list;

    // The background is written as a GIF with false, unlike the rose and star, which are quantised
    // with transparency and written with true.
    list.push_back({ "background.gif", "GameWindow.Picture",
        [](const QString& path) { write_gif(draw_background(), path, false); } });
    list.push_back(
        { "icon.ico", "GameWindow.Icon", [](const QString& path) { write_ico(draw_icon(), path); } });
    list.push_back({ "rose.gif", "Image9, Image10",
        [](const QString& path) { write_gif(quantise_with_transparency(draw_rose_holder()), path, true); } });
    list.push_back({ "star.gif", "Image12(0..29)",
        [](const QString& path) { write_gif(quantise_with_transparency(draw_gold_star()), path, true); } });

    // Back k is listed for Image3(k), and back 0 also for Image1(0..20).
    for (int k = 0; k < 10; ++k) {
        QString members = member("Image3", k);
        if (k == 0) members += ", Image1(0..20)";
        list.push_back(jpeg(QStringLiteral("back-%1.jpg").arg(k), members, [k] { return draw_back(k); }));
    }

    list.push_back(jpeg("question.jpg", "Image2(0)", [] { return draw_question(); }));

    const FaceFamily families[] = {
        { "diamonds", Bank::Diamonds, "Image2", 1, false },
        { "hearts", Bank::Hearts, "Image2", 11, false },
        { "stars", Bank::Stars, "Image4", 1, false },
        { "balls", Bank::Balls, "Image4", 11, true },
        { "western", Bank::Western, "Image5", 1, true },
        { "indic", Bank::Indic, "Image6", 1, true },
        { "arabic", Bank::Arabic, "Image7", 1, true },
        { "english", Bank::English, "Image8", 1, true },
    };
    for (const FaceFamily& f : families) {
        for (int m = 1; m <= 10; ++m) {
            // Hearts with m = 1 gives Image2(11), and m = 10 gives Image2(20). Balls with m = 1
            // gives Image4(11) plus Image4(0).
            QString members = member(f.control, f.first_member + m - 1);
            if (m == 1 && f.copy_in_zero) members += ", " + member(f.control, 0);
            const Bank bank = f.bank;
            // bank and m are captured by value, so each writer keeps its own face.
            list.push_back(jpeg(QStringLiteral("%1-%2.jpg").arg(f.prefix).arg(m), members,
                [bank, m] { return draw_face(bank, m); }));
        }
    }

    // Theme i goes to Image13(i), and theme 0 also to Image11.
    for (int i = 0; i < 6; ++i) {
        QString members = member("Image13", i);
        if (i == 0) members += ", Image11";
        list.push_back(jpeg(QStringLiteral("theme-%1.jpg").arg(i), members, [i] { return draw_theme(i); }));
    }
    return list;
}

} // namespace pm
