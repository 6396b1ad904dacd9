// Draws the colouring pages shipped in data/Images: black outlines three pixels wide,
// no anti-aliasing, large closed areas. Run from the project folder:
//     build/tools/draw_pages data/Images
// The data tests redraw them all and compare: a drawing changed here needs its page
// redrawn and committed with it.
// Pages that are only black and white are written as 1-bit BMP files, the rest as
// 24-bit ones.
#include "lineart/components.h"
#include "raster/bmp_codec.h"
#include "raster/error.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "alphabet_pages.h"
#include "letters.h"
#include "more_pages.h"
#include "page_canvas.h"

namespace {

using namespace page_canvas;

// ------------------------------------------------------------------ the pages

void house(Canvas& c)
{
    auto& p = c.p;
    p.drawLine(0, 500, kSide, 500);                       // the ground
    p.drawEllipse(QPointF(500, 90), 50, 50);              // the sun and its rays
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(500 + 62 * std::cos(a), 90 + 62 * std::sin(a)),
                   QPointF(500 + 85 * std::cos(a), 90 + 85 * std::sin(a)));
    }
    p.drawRect(90, 280, 240, 220);                        // the house
    p.drawRect(250, 180, 34, 80);                         // chimney, under the roof
    c.solid(Qt::white);
    p.drawPolygon(polygon({{70, 282}, {210, 160}, {350, 282}}));
    c.hollow();
    p.drawRect(180, 400, 60, 100);                        // door and its knob
    c.solid(Qt::black);
    p.drawEllipse(QPointF(226, 452), 5, 5);
    c.hollow();
    for (int x : {110, 260}) {                            // windows with crosses
        p.drawRect(x, 310, 50, 50);
        p.drawLine(x + 25, 310, x + 25, 360);
        p.drawLine(x, 335, x + 50, 335);
    }
    p.drawRect(440, 380, 30, 120);                        // the tree
    c.solid(Qt::white);
    p.drawEllipse(QPointF(455, 320), 80, 75);             // its crown, over the trunk
    c.hollow();
    QPainterPath cloud;                                   // a cloud: three puffs as one outline
    for (QPointF centre : {QPointF(110, 100), QPointF(150, 80), QPointF(190, 100)}) {
        QPainterPath puff;
        puff.addEllipse(centre, 40, 30);
        cloud = cloud.united(puff);
    }
    p.drawPath(cloud);
}

void cat(Canvas& c)
{
    auto& p = c.p;
    for (int x : {230, 340})                              // paws, under the body
        p.drawEllipse(QPointF(x, 530), 40, 22);
    c.solid(Qt::white);
    p.drawEllipse(QPointF(300, 420), 150, 120);           // body
    c.hollow();
    QPainterPath tail;
    tail.moveTo(440, 460);
    tail.cubicTo(560, 460, 560, 300, 500, 260);
    tail.cubicTo(530, 320, 520, 430, 440, 430);
    p.drawPath(tail);
    c.solid(Qt::black);
    p.drawEllipse(QPointF(503, 266), 9, 9);               // the tail's tip
    c.hollow();
    p.drawPolygon(polygon({{200, 180}, {215, 80}, {270, 150}}));   // ears
    p.drawPolygon(polygon({{330, 150}, {385, 80}, {400, 180}}));
    c.solid(Qt::white);
    p.drawEllipse(QPointF(300, 220), 120, 100);           // head, over the body
    c.hollow();
    c.solid(Qt::black);
    p.drawEllipse(QPointF(255, 200), 10, 14);             // eyes
    p.drawEllipse(QPointF(345, 200), 10, 14);
    c.hollow();
    c.solid(Qt::black);
    p.drawPolygon(polygon({{290, 245}, {310, 245}, {300, 258}})); // nose
    c.hollow();
    p.drawArc(QRectF(270, 245, 30, 30), 180 * 16, 180 * 16);      // mouth
    p.drawArc(QRectF(300, 245, 30, 30), 180 * 16, 180 * 16);
    for (int dy : {-8, 6}) {                              // whiskers
        p.drawLine(240, 250 + dy, 150, 240 + 2 * dy);
        p.drawLine(360, 250 + dy, 450, 240 + 2 * dy);
    }
}

void fish(Canvas& c)
{
    auto& p = c.p;
    for (int y : {120, 520}) {                            // waves of water
        QPainterPath wave;
        wave.moveTo(0, y);
        for (int x = 0; x < kSide; x += 100)
            wave.cubicTo(x + 25, y - 25, x + 75, y + 25, x + 100, y);
        p.drawPath(wave);
    }
    p.drawPolygon(polygon({{200, 250}, {290, 150}, {345, 250}}));  // fins, under the body
    p.drawPolygon(polygon({{200, 390}, {290, 490}, {345, 390}}));
    p.drawPolygon(polygon({{420, 320}, {550, 220}, {550, 420}})); // tail
    c.solid(Qt::white);
    p.drawEllipse(QPointF(270, 320), 170, 110);           // body
    c.hollow();
    p.drawArc(QRectF(160, 230, 120, 180), -60 * 16, 120 * 16);     // gill
    p.drawEllipse(QPointF(170, 290), 18, 18);                     // eye
    c.solid(Qt::black);
    p.drawEllipse(QPointF(174, 290), 7, 7);
    c.hollow();
    for (QPointF b : {QPointF(80, 200), QPointF(60, 150), QPointF(90, 80)}) // bubbles
        p.drawEllipse(b, 14, 14);
}

void flower(Canvas& c)
{
    auto& p = c.p;
    p.drawLine(0, 540, kSide, 540);
    drawLoop(p, {300, 450}, {360, 380}, {440, 400}, {460, 420}, {420, 470}, {350, 480}); // the leaves
    drawLoop(p, {300, 400}, {240, 340}, {160, 350}, {140, 370}, {180, 420}, {250, 430});
    c.solid(Qt::white);
    p.drawRect(290, 300, 20, 240);                        // stem, over the leaves
    c.hollow();
    c.solid(Qt::white);
    for (int i = 0; i < 6; ++i) {                         // petals, over the stem
        p.save();
        p.translate(300, 200);
        p.rotate(i * 60);
        p.drawEllipse(QPointF(0, -100), 42, 70);
        p.restore();
    }
    p.drawEllipse(QPointF(300, 200), 55, 55);             // the middle, over the petals
    c.hollow();
}

void car(Canvas& c)
{
    auto& p = c.p;
    p.drawLine(0, 470, kSide, 470);                       // the road
    QPainterPath body;
    body.moveTo(60, 420);
    body.lineTo(60, 320);
    body.lineTo(160, 310);
    body.lineTo(210, 220);
    body.lineTo(400, 220);
    body.lineTo(460, 310);
    body.lineTo(540, 320);
    body.lineTo(540, 420);
    body.closeSubpath();
    p.drawPath(body);
    p.drawPolygon(polygon({{180, 310}, {222, 238}, {295, 238}, {295, 310}})); // windows
    p.drawPolygon(polygon({{315, 310}, {315, 238}, {390, 238}, {435, 310}}));
    c.solid(Qt::white);
    for (int x : {160, 440}) {                            // wheels, over the body
        p.drawEllipse(QPointF(x, 420), 50, 50);
        p.drawEllipse(QPointF(x, 420), 20, 20);
    }
    c.hollow();
    p.drawRect(515, 335, 25, 25);                         // lamp
    p.drawLine(300, 330, 330, 330);                       // door handle
}

void butterfly(Canvas& c)
{
    auto& p = c.p;
    for (int side : {-1, 1}) {
        p.save();
        p.translate(300, 300);
        p.scale(side, 1);
        drawLoop(p, {10, -20}, {120, -230}, {290, -170}, {230, -40}, {200, 0}, {100, 10}); // the upper wing
        drawLoop(p, {10, 10}, {150, 20}, {240, 140}, {160, 200}, {90, 240}, {30, 140}); // the lower wing
        p.drawEllipse(QPointF(150, -100), 32, 32);        // spots
        p.drawEllipse(QPointF(120, 110), 24, 24);
        p.drawLine(5, -120, 60, -200);                    // feelers
        p.drawEllipse(QPointF(66, -208), 9, 9);
        p.restore();
    }
    c.solid(Qt::white);
    p.drawEllipse(QPointF(300, 300), 22, 130);            // body, over the wings
    c.hollow();
}

void rocket(Canvas& c)
{
    auto& p = c.p;
    for (QPointF s : {QPointF(80, 90), QPointF(500, 150), QPointF(110, 420), QPointF(520, 470)}) { // stars
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 14 : 34, a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(s.x() + r * std::cos(a), s.y() + r * std::sin(a));
        }
        p.drawPolygon(star);
    }
    QPainterPath body;
    body.moveTo(300, 40);
    body.cubicTo(380, 120, 380, 300, 360, 420);
    body.lineTo(240, 420);
    body.cubicTo(220, 300, 220, 120, 300, 40);
    p.drawPath(body);
    p.drawLine(252, 130, 348, 130);                       // the nose cone's line
    p.drawEllipse(QPointF(300, 220), 38, 38);             // window
    p.drawEllipse(QPointF(300, 220), 24, 24);
    p.drawPolygon(polygon({{240, 330}, {170, 440}, {242, 410}})); // fins
    p.drawPolygon(polygon({{360, 330}, {430, 440}, {358, 410}}));
    QPainterPath flame;
    flame.moveTo(250, 420);
    flame.cubicTo(250, 500, 290, 540, 300, 570);
    flame.cubicTo(310, 540, 350, 500, 350, 420);
    p.drawPath(flame);
    QPainterPath inner;
    inner.moveTo(275, 423);
    inner.cubicTo(275, 470, 295, 500, 300, 515);
    inner.cubicTo(305, 500, 325, 470, 325, 423);
    p.drawPath(inner);
}

void snowman(Canvas& c)
{
    auto& p = c.p;
    p.drawLine(0, 540, kSide, 540);
    p.drawEllipse(QPointF(300, 430), 120, 105);           // bottom
    c.solid(Qt::white);
    p.drawEllipse(QPointF(300, 260), 88, 80);             // middle, over the bottom
    p.drawEllipse(QPointF(300, 130), 62, 58);             // head
    c.hollow();
    p.drawRect(255, 30, 90, 50);                          // hat
    p.drawRect(235, 80, 130, 14);
    c.solid(Qt::black);
    for (QPointF e : {QPointF(280, 120), QPointF(320, 120), QPointF(300, 230), QPointF(300, 270), QPointF(300, 310)})
        p.drawEllipse(e, 7, 7);                           // eyes and buttons
    c.hollow();
    p.drawPolygon(polygon({{300, 135}, {350, 150}, {300, 150}})); // carrot nose
    p.drawArc(QRectF(270, 140, 60, 30), 200 * 16, 140 * 16);
    p.drawLine(215, 240, 120, 180);                       // arms
    p.drawLine(385, 240, 480, 180);
    for (QPointF f : {QPointF(60, 60), QPointF(500, 70), QPointF(520, 300), QPointF(80, 330)}) // snowflakes
        for (int i = 0; i < 3; ++i) {
            const double a = i * M_PI / 3;
            p.drawLine(QPointF(f.x() - 18 * std::cos(a), f.y() - 18 * std::sin(a)),
                       QPointF(f.x() + 18 * std::cos(a), f.y() + 18 * std::sin(a)));
        }
}

void teddy(Canvas& c)
{
    auto& p = c.p;
    for (QPointF ear : {QPointF(215, 95), QPointF(385, 95)}) {
        p.drawEllipse(ear, 45, 45);
        p.drawEllipse(ear, 22, 22);
    }
    for (QPointF limb : {QPointF(165, 340), QPointF(435, 340), QPointF(215, 540), QPointF(385, 540)})
        p.drawEllipse(limb, 48, 42);                      // paws, under the body
    c.solid(Qt::white);
    p.drawEllipse(QPointF(300, 410), 130, 140);           // body
    c.hollow();
    p.drawEllipse(QPointF(300, 430), 70, 80);             // tummy
    c.solid(Qt::white);
    p.drawEllipse(QPointF(300, 170), 105, 95);            // head, over ears and body
    c.hollow();
    p.drawEllipse(QPointF(300, 205), 42, 32);             // muzzle
    c.solid(Qt::black);
    p.drawEllipse(QPointF(262, 150), 9, 11);
    p.drawEllipse(QPointF(338, 150), 9, 11);
    p.drawEllipse(QPointF(300, 192), 12, 8);
    c.hollow();
    p.drawArc(QRectF(280, 195, 40, 25), 200 * 16, 140 * 16);
}

void boat(Canvas& c)
{
    auto& p = c.p;
    QPainterPath sea;                                     // the sea
    sea.moveTo(0, 505);
    for (int x = 0; x < kSide; x += 100)
        sea.cubicTo(x + 25, 485, x + 75, 525, x + 100, 505);
    p.drawPath(sea);
    p.drawPolygon(polygon({{90, 380}, {510, 380}, {440, 470}, {160, 470}})); // hull
    p.drawRect(296, 80, 8, 300);                          // mast
    p.drawPolygon(polygon({{290, 90}, {290, 360}, {120, 360}}));  // sails
    p.drawPolygon(polygon({{310, 120}, {310, 360}, {450, 360}}));
    p.drawPolygon(polygon({{304, 80}, {370, 95}, {304, 110}}));   // flag
    for (int x : {200, 300, 400})                         // portholes
        p.drawEllipse(QPointF(x, 420), 16, 16);
    p.drawEllipse(QPointF(500, 90), 45, 45);              // the sun
    QPainterPath gull;                                    // a gull
    gull.moveTo(80, 120);
    gull.quadTo(110, 90, 130, 125);
    gull.quadTo(150, 90, 180, 120);
    p.drawPath(gull);
}

const PageDrawing kPages[] = {
    {"01 house.bmp", house}, {"02 cat.bmp", cat},         {"03 fish.bmp", fish},
    {"04 flower.bmp", flower}, {"05 car.bmp", car},       {"06 butterfly.bmp", butterfly},
    {"07 rocket.bmp", rocket}, {"08 snowman.bmp", snowman}, {"09 teddy bear.bmp", teddy},
    {"10 boat.bmp", boat},
};

// The page in a compact held format: 1 bit a pixel, black and white only.
raster::Bitmap oneBit(const QImage& image)
{
    raster::HeldFormat f;
    f.bitsPerPixel = 1;
    f.colorTable = {raster::kBlack, raster::kWhite};
    f.xPelsPerMeter = f.yPelsPerMeter = 3780; // 96 pixels per inch
    raster::Bitmap bm(image.width(), image.height(), f);
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* row = bm.row(y);
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) >= 128)
                row[x >> 3] = std::uint8_t(row[x >> 3] | (0x80 >> (x & 7)));
    }
    return bm;
}

// The same page at 24 bits, for the one page shipped in that format.
raster::Bitmap trueColour(const QImage& image)
{
    raster::HeldFormat f;
    f.xPelsPerMeter = f.yPelsPerMeter = 3780;
    raster::Bitmap bm(image.width(), image.height(), f);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = qGray(image.pixel(x, y)) >= 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            std::uint8_t* p = bm.row(y) + 3 * x;
            p[0] = std::uint8_t(qBlue(c));
            p[1] = std::uint8_t(qGreen(c));
            p[2] = std::uint8_t(qRed(c));
        }
    return bm;
}

// Crumbs of paper where two outlines cross at a shallow angle, and details too small
// to hit (a nose, a beak), become ink: every area left is big enough for a child.
void inkSmallAreas(QImage& image)
{
    lineart::Plane mask(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask.at(x, y) = qGray(image.pixel(x, y)) < 128;
    lineart::fillPinholes(mask, 149);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (mask.at(x, y))
                image.setPixel(x, y, qRgb(0, 0, 0));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_pages FOLDER\n");
        return 2;
    }
    if (!letters::fontInstalled()) {
        std::fprintf(stderr, "draw_pages: the letters are drawn from Liberation Sans Bold; "
                             "install it (Debian: fonts-liberation)\n");
        return 1;
    }
    const std::string folder = argv[1];
    std::vector<PageDrawing> all(std::begin(kPages), std::end(kPages));
    all.insert(all.end(), morePages().begin(), morePages().end());
    all.insert(all.end(), alphabetPages().begin(), alphabetPages().end());
    for (const PageDrawing& page : all) {
        Canvas canvas;
        page.draw(canvas);
        canvas.p.end();
        inkSmallAreas(canvas.image);
        const std::string path = folder + "/" + page.file;
        // The house, the first page a child sees, is the 24-bit one.
        try {
            raster::writeBmpFile(std::string(page.file) == "01 house.bmp" ? trueColour(canvas.image)
                                                                          : oneBit(canvas.image),
                                 path);
        } catch (const raster::Error& e) {
            std::fprintf(stderr, "draw_pages: %s\n", e.what());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
