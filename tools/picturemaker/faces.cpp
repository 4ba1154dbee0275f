// The card faces: pips laid out like playing cards, numerals and number words.
// Every face that shows the number m wears the frame and ground of m.

#include "drawings.h"
#include "motifs.h"
#include "paint.h"

#include <QRadialGradient>

#include <array>
#include <cmath>

namespace pm {

namespace {

constexpr double kFrameWidth = 7;
constexpr double kFrameRadius = 9;

const QColor kDarkGreen(24, 110, 40);
const QColor kOrange(245, 140, 20);
const QColor kBlue(30, 85, 215);
const QColor kBrown(130, 70, 25);
const QColor kDarkRed(160, 15, 30);

// The frame colour of the number m; an invalid colour means no frame.
QColor frameColour(int m)
{
    switch (m) {
    case 1: case 2: case 5: return kDarkGreen;
    case 4: return kOrange;
    case 6: case 8: case 9: return kBlue;
    case 7: return kBrown;
    case 10: return kDarkRed;
    default: return {};
    }
}

void radialGround(QImage& image, const QColor& centre, const QColor& edge, double reach = 0.75)
{
    QPainter p(&image);
    smooth(p);
    const QPointF c(image.width() / 2.0, image.height() / 2.0);
    QRadialGradient g(c, std::hypot(image.width(), image.height()) * reach / 2);
    g.setColorAt(0, centre);
    g.setColorAt(0.25, centre);
    g.setColorAt(1, edge);
    p.fillRect(image.rect(), g);
}

void waterDrops(QImage& image, std::uint32_t seed)
{
    QPainter p(&image);
    smooth(p);
    Random random(seed);
    for (int i = 0; i < 26; ++i) {
        const QPointF c(random.between(4, image.width() - 4), random.between(4, image.height() - 4));
        const double r = random.between(2.2, 6.0);
        // A drop: clear body, darker rim on the shadow side, bright spark on the lit side.
        QRadialGradient body(c + QPointF(r * 0.3, r * 0.35), r * 1.1);
        body.setColorAt(0, QColor(255, 255, 255, 150));
        body.setColorAt(0.7, QColor(150, 225, 230, 120));
        body.setColorAt(1, QColor(40, 140, 160, 170));
        p.setPen(QPen(QColor(40, 130, 150, 120), 0.6));
        p.setBrush(body);
        p.drawEllipse(c, r, r * 1.08);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawEllipse(c - QPointF(r * 0.35, r * 0.4), r * 0.28, r * 0.22);
    }
}

void paintGround(QImage& image, int m)
{
    const std::uint32_t seed = 1000 + std::uint32_t(m);
    switch (m) {
    case 1: radialGround(image, Qt::white, QColor(150, 228, 140)); break;
    case 2: radialGround(image, Qt::white, QColor(140, 125, 235)); break;
    case 3: paintMarble(image, image.rect(), QColor(248, 248, 248), QColor(150, 150, 156), seed, 1.6); break;
    case 4: radialGround(image, Qt::white, QColor(255, 190, 140)); break;
    case 5: {
        QPainter p(&image);
        QLinearGradient g(0, 0, 0, image.height());
        g.setColorAt(0, QColor(200, 245, 180));
        g.setColorAt(1, QColor(170, 232, 150));
        p.fillRect(image.rect(), g);
        break;
    }
    case 6: paintMottle(image, image.rect(), QColor(242, 234, 252), QColor(200, 180, 238), seed, 0.9); break;
    case 7: radialGround(image, QColor(255, 196, 120), QColor(255, 222, 190), 0.8); break;
    case 8: radialGround(image, QColor(95, 150, 255), QColor(218, 234, 255), 0.7); break;
    case 9: {
        QPainter p(&image);
        QLinearGradient g(0, 0, image.width(), image.height());
        g.setColorAt(0, QColor(205, 248, 244));
        g.setColorAt(1, QColor(170, 235, 232));
        p.fillRect(image.rect(), g);
        p.end();
        waterDrops(image, seed);
        break;
    }
    case 10: paintMarble(image, image.rect(), QColor(255, 218, 230), QColor(225, 110, 150), seed, 1.6); break;
    }
}

// The ground and frame of the number m; returns the canvas.
QImage faceCanvas(int m)
{
    QImage image = canvas(kFaceWidth, kFaceHeight, Qt::white);
    paintGround(image, m);
    const QColor frame = frameColour(m);
    if (frame.isValid()) {
        QPainter p(&image);
        smooth(p);
        drawFrame(p, QRectF(image.rect()), kFrameWidth, kFrameRadius, frame);
    }
    return image;
}

QRectF contentBox() { return QRectF(12, 12, kFaceWidth - 24, kFaceHeight - 24); }

// ---------------------------------------------------------------- pips

struct Spot {
    double u;  // 0 left column, 0.5 middle, 1 right column
    double v;  // 0 top row .. 1 bottom row
};

// Pip places of the playing cards, one to ten.
const std::vector<Spot>& layout(int m)
{
    static const std::array<std::vector<Spot>, 11> layouts = {{
        {},
        {{0.5, 0.5}},
        {{0.5, 0}, {0.5, 1}},
        {{0.5, 0}, {0.5, 0.5}, {0.5, 1}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0.5, 0.75}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0, 1.0 / 3}, {1, 1.0 / 3}, {0.5, 0.5}, {0, 2.0 / 3}, {1, 2.0 / 3}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 1.0 / 6}, {0, 1.0 / 3}, {1, 1.0 / 3}, {0, 2.0 / 3}, {1, 2.0 / 3}, {0.5, 5.0 / 6},
         {0, 1}, {1, 1}},
    }};
    return layouts.at(std::size_t(m));
}

// Pip height in pixels: few pips are drawn large, ten still fit three abreast.
double pipSize(int m)
{
    static const double sizes[] = {0, 64, 42, 38, 36, 34, 31, 27, 27, 25, 25};
    return sizes[m];
}

void drawPips(QImage& image, Pip pip, int m, const QColor& colour, bool lowerUpsideDown)
{
    QPainter p(&image);
    smooth(p);
    const double s = pipSize(m);
    const QRectF box = contentBox().adjusted(-2, -1, 2, 1);
    const double left = box.left() + s / 2, right = box.right() - s / 2;
    const double top = box.top() + s / 2, bottom = box.bottom() - s / 2;
    for (const Spot& spot : layout(m)) {
        const QPointF c(left + (right - left) * spot.u, top + (bottom - top) * spot.v);
        drawPip(p, pip, c, s, lowerUpsideDown && spot.v > 0.5, colour);
    }
}

// ---------------------------------------------------------------- words and numerals

// Fits text ink into `box`, never larger than the font's own size times `maxScale`.
void drawWord(QImage& image, const QPainterPath& path, const QRectF& box, double maxScale, const TextStyle& style)
{
    const QRectF ink = path.boundingRect();
    double scale = std::min({box.width() / ink.width(), box.height() / ink.height(), maxScale});
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-ink.center().x(), -ink.center().y());
    QPainter p(&image);
    smooth(p);
    paintText(p, t.map(path), style);
}

const char* const kArabicWords[] = {"", "واحد", "اثنان", "ثلاثة", "أربعة", "خمسة",
                                    "ستة", "سبعة", "ثمانية", "تسعة", "عشرة"};
const char* const kEnglishWords[] = {"", "One", "Two", "Three", "Four", "Five",
                                     "Six", "Seven", "Eight", "Nine", "Ten"};
const char* const kIndicNumerals[] = {"", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩", "١٠"};

const QColor kRed(225, 20, 25);
const QColor kOrangeBrown(200, 95, 10);

} // namespace

QImage drawFace(Bank bank, int m)
{
    QImage image = faceCanvas(m);
    const QRectF wordBox = contentBox().adjusted(-3, 20, 3, -20);
    TextStyle red{kRed};
    red.haloWidth = 2.5;
    switch (bank) {
    case Bank::Diamonds: drawPips(image, Pip::Diamond, m, kRed, false); break;
    case Bank::Hearts: drawPips(image, Pip::Heart, m, kRed, m == 2 || m == 4); break;
    case Bank::Stars: drawPips(image, Pip::Star, m, QColor(255, 140, 0), false); break;
    case Bank::Balls:
        drawPips(image, Pip::Ball, m, m == 2 ? QColor(20, 195, 200) : QColor(30, 90, 230), false);
        break;
    case Bank::Western:
        drawWord(image, textPath(QString::number(m), latinBold(100)), contentBox().adjusted(0, 14, 0, -14), 0.8, red);
        break;
    case Bank::Indic:
        drawWord(image, textPath(QString::fromUtf8(kIndicNumerals[m]), arabicSansBold(100)),
                 contentBox().adjusted(0, 14, 0, -14), 0.95, red);
        break;
    case Bank::Arabic: {
        TextStyle style{kOrangeBrown};
        style.haloWidth = 2.5;
        drawWord(image, textPath(QString::fromUtf8(kArabicWords[m]), naskhBold(100), Qt::RightToLeft), wordBox,
                 0.55, style);
        break;
    }
    case Bank::English:
        drawWord(image, textPath(QString::fromUtf8(kEnglishWords[m]), latinBold(100)), wordBox, 0.36, red);
        break;
    }
    return image;
}

} // namespace pm
