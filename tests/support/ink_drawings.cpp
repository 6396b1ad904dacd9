#include "ink_drawings.h"

#include "line_drawing.h"
#include "paths.h"

#include <QBuffer>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <random>

namespace testing_support {

namespace {

// The area a line `width` units wide covers along the path.
QPainterPath stroked(const QPainterPath& path, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path).united(QPainterPath()); // one path without overlaps
}

void drawLines(QPainter& p, const std::vector<InkDrawing::Line>& lines, double unitsPerPagePixel)
{
    p.setBrush(Qt::NoBrush);
    for (const InkDrawing::Line& line : lines) {
        p.setPen(QPen(Qt::black, line.width * unitsPerPagePixel, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPath(line.path);
    }
    p.setPen(Qt::NoPen);
}

// The frame, rings, square, triangle and open cup of the spoilt line drawing, with
// lines `width` page pixels wide: each must stay one line, however thick.
InkDrawing thickOutlines(double width)
{
    const Drawing& d = testDrawing();
    InkDrawing s;
    s.name = QStringLiteral("outlines %1 pixels wide").arg(width);
    for (const QPainterPath& outline : d.outlines)
        s.lines.push_back({outline, width});
    for (const Drawing::Region& region : d.regions)
        s.areas.push_back({region.name, region.area});
    s.black = d.solidInk;
    s.paint = [width](QPainter& p, double unitsPerPagePixel) { paintDrawing(p, {.lineWidth = width * unitsPerPagePixel}); };
    return s;
}

// What is laid under the black of a drawing of black fills: nothing, a near-white tint
// over the cup (the pink white of some clip art), a light grey shading along the foot
// of the bus and across the lower half of the eye, or the flat grey shadow (lighter than
// mid grey) the bus casts on the paper, its black tyres standing in it.
enum class Under { Nothing, Tint, Shading, CastShadow };

// Black fills from a pupil to a disc and a top hat (each a twenty-fifth of the
// picture) among lines `width` pixels wide: a ring, a band across a cup, a saucer's rim,
// a bus's windows and tyres, a wrapper's stripes.
InkDrawing blackFills(double width, Under under = Under::Nothing)
{
    const QPainterPath eye = disc(100, 100, 65), pupil = disc(100, 100, 8), blackDisc = disc(280, 110, 100),
                       ringHole = disc(490, 110, 52), ring = disc(490, 110, 90).subtracted(ringHole),
                       hatBand = rect(672, 136, 136, 40), hatShape = rect(660, 20, 160, 175).united(rect(615, 190, 250, 30)),
                       cup = polygon({{100, 250}, {400, 250}, {360, 470}, {140, 470}}),
                       cupBand = cup.intersected(rect(0, 320, 1000, 40)), saucerShape = ellipse(60, 500, 380, 90),
                       saucerInside = ellipse(82, 512, 336, 66), bus = rect(520, 250, 420, 230),
                       windows = rect(550, 280, 100, 80).united(rect(680, 280, 100, 80)).united(rect(810, 280, 100, 80)),
                       leftHub = disc(620, 510, 16), rightHub = disc(840, 510, 16),
                       wheels = disc(620, 510, 45).united(disc(840, 510, 45)),
                       wrapper = polygon({{560, 590}, {900, 590}, {870, 720}, {590, 720}});
    const double stripeX[] = {630, 718, 806}; // each 24 units wide
    QPainterPath stripes;
    for (double x : stripeX)
        stripes = stripes.united(wrapper.intersected(rect(x, 590, 24, 130)));

    InkDrawing s;
    s.name = QStringLiteral("black fills among lines %1 pixels wide").arg(width);
    if (under == Under::Tint)
        s.name += QStringLiteral(", a near-white tint in the cup");
    if (under == Under::Shading)
        s.name += QStringLiteral(", light grey shading in the bus and the eye");
    if (under == Under::CastShadow)
        s.name += QStringLiteral(", the bus casting a grey shadow");
    s.lines = {{eye, width}, {cup, width}, {bus, width}, {wrapper, width}};
    s.black = pupil.united(blackDisc).united(ring).united(hatShape.subtracted(hatBand)).united(cupBand)
                  .united(saucerShape.subtracted(saucerInside)).united(windows)
                  .united(wheels.subtracted(leftHub).subtracted(rightHub)).united(stripes);
    const QPainterPath drawn = eye.united(blackDisc).united(disc(490, 110, 90)).united(hatShape).united(cup)
                                   .united(saucerShape).united(bus).united(wheels).united(wrapper);
    s.areas = {{QStringLiteral("background"), rect(0, 0, 1000, 750).subtracted(drawn)},
               {QStringLiteral("eye"), eye.subtracted(pupil)},
               {QStringLiteral("ring's hole"), ringHole},
               {QStringLiteral("hat band"), hatBand},
               {QStringLiteral("cup above the band"), cup.intersected(rect(0, 0, 1000, 320))},
               {QStringLiteral("cup below the band"), cup.intersected(rect(0, 360, 1000, 400))},
               {QStringLiteral("saucer"), saucerInside},
               {QStringLiteral("bus"), bus.subtracted(windows).subtracted(wheels)},
               {QStringLiteral("left hub"), leftHub},
               {QStringLiteral("right hub"), rightHub}};
    double left = 560;
    for (int i = 0; i <= 3; ++i) { // the wrapper between its stripes
        const double right = i < 3 ? stripeX[i] : 900;
        s.areas.push_back({QStringLiteral("wrapper, part %1").arg(i + 1), wrapper.intersected(rect(left, 590, right - left, 130))});
        left = right + 24;
    }
    const QPainterPath shading = bus.intersected(rect(0, 430, 1000, 50)).united(eye.intersected(rect(0, 100, 1000, 100)));
    const QPainterPath castShadow = polygon({{525, 480}, {940, 480}, {985, 545}, {570, 545}}).subtracted(wheels);
    s.paint = [black = s.black, lines = s.lines, under, cup, shading, castShadow](QPainter& p, double unitsPerPagePixel) {
        if (under == Under::Tint)
            p.fillPath(cup, QColor(0xFA, 0xF5, 0xFA));
        if (under == Under::Shading)
            p.fillPath(shading, QColor(0xD0, 0xD0, 0xD0));
        if (under == Under::CastShadow)
            p.fillPath(castShadow, QColor(135, 135, 135));
        p.fillPath(black, Qt::black);
        drawLines(p, lines, unitsPerPagePixel);
    };
    return s;
}

// A black whale filling a fifth of the picture, with a white eye, beside a sun, a house
// and birds drawn as lines: a drawing, however large its black, though its lines are
// not much longer than the whale's outline.
InkDrawing largeFillAmongLines()
{
    const QPainterPath whaleEye = disc(540, 470, 16),
                       whale = ellipse(90, 330, 560, 340).united(polygon({{120, 500}, {40, 400}, {60, 560}, {40, 620}})),
                       sun = disc(820, 150, 80), walls = rect(700, 400, 200, 200), roof = polygon({{690, 400}, {800, 290}, {910, 400}}),
                       door = rect(770, 500, 60, 100);
    InkDrawing s;
    s.name = QStringLiteral("a large black fill among drawn lines");
    s.lines = {{sun, 3}, {walls, 3}, {roof, 3}, {door, 3}, {polygon({{150, 120}, {190, 150}, {230, 120}}, false), 3},
               {polygon({{280, 180}, {320, 210}, {360, 180}}, false), 3}};
    s.black = whale.subtracted(whaleEye);
    s.areas = {{QStringLiteral("sky"), rect(0, 0, 1000, 750).subtracted(whale).subtracted(sun).subtracted(walls).subtracted(roof)},
               {QStringLiteral("whale's eye"), whaleEye},
               {QStringLiteral("sun"), sun},
               {QStringLiteral("walls"), walls.subtracted(door)},
               {QStringLiteral("roof"), roof},
               {QStringLiteral("door"), door}};
    s.paint = [black = s.black, lines = s.lines](QPainter& p, double unitsPerPagePixel) {
        p.fillPath(black, Qt::black);
        drawLines(p, lines, unitsPerPagePixel);
    };
    return s;
}

QPainterPath cat()
{
    QPainterPath tail;
    tail.moveTo(260, 400);
    tail.quadTo(90, 330, 150, 130);
    return ellipse(230, 300, 470, 260).united(disc(740, 290, 115))
        .united(polygon({{645, 230}, {660, 110}, {725, 190}})).united(polygon({{760, 185}, {825, 110}, {835, 235}}))
        .united(rect(290, 480, 55, 210)).united(rect(390, 480, 55, 210)).united(rect(560, 480, 55, 210))
        .united(rect(640, 470, 55, 220)).united(stroked(tail, 40));
}

// A cat's silhouette: one solid black shape, nothing drawn inside it; with `details`,
// white eyes, and a mouth and a thigh drawn as white lines four pixels wide. Either
// way its outline is the page; a white line drawn in it becomes a black one.
InkDrawing silhouette(bool details)
{
    const QPainterPath eyes = disc(700, 270, 16).united(disc(790, 270, 16));
    QPainterPath mouth, thigh;
    mouth.moveTo(715, 350);
    mouth.quadTo(745, 372, 775, 350);
    thigh.moveTo(470, 420);
    thigh.quadTo(530, 450, 550, 530);
    InkDrawing s;
    s.name = details ? QStringLiteral("a silhouette with white details") : QStringLiteral("a silhouette");
    s.silhouette = cat();
    s.areas = {{QStringLiteral("background"), rect(0, 0, 1000, 750).subtracted(cat())}};
    if (details) {
        s.lines = {{mouth, 4}, {thigh, 4}};
        s.areas.push_back({QStringLiteral("cat"), cat().subtracted(eyes)});
        s.areas.push_back({QStringLiteral("left eye"), disc(700, 270, 16)});
        s.areas.push_back({QStringLiteral("right eye"), disc(790, 270, 16)});
    } else {
        s.areas.push_back({QStringLiteral("cat"), cat()});
    }
    s.paint = [details, eyes, lines = s.lines](QPainter& p, double unitsPerPagePixel) {
        p.fillPath(cat(), Qt::black);
        if (!details)
            return;
        p.fillPath(eyes, Qt::white);
        p.setBrush(Qt::NoBrush);
        for (const InkDrawing::Line& line : lines) {
            p.setPen(QPen(Qt::white, line.width * unitsPerPagePixel, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(line.path);
        }
    };
    return s;
}

// Tinted paper, darker towards every edge as under a scanner's lid, with noise.
void scanPaper(QImage& image)
{
    const QColor paper(236, 228, 206);
    std::vector<double> light(std::size_t(std::max(image.width(), image.height())));
    for (std::size_t edge = 0; edge < light.size(); ++edge)
        light[edge] = 1 - 0.5 * std::exp(-double(edge) / 90);
    std::minstd_rand random(17);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double l = light[std::size_t(std::min({x, y, image.width() - 1 - x, image.height() - 1 - y}))];
            const std::uint32_t bits = std::uint32_t(random()); // ± 12 on each channel
            auto channel = [&](int v, int tint, int shift) {
                return std::clamp(int(v * tint / 255 * l) + int(bits >> shift & 0xFF) % 25 - 12, 0, 255);
            };
            row[x] = qRgb(channel(qRed(row[x]), paper.red(), 0), channel(qGreen(row[x]), paper.green(), 8),
                          channel(qBlue(row[x]), paper.blue(), 16));
        }
    }
}

// Black on white into pencil on paper: the paper between 200 and 230, falling off
// towards the lower right corner, grainy, under a warm light; the lead between 100 and
// 160 with its own coarser grain, as a pencil leaves it on the paper's tooth.
void pencil(QImage& image)
{
    std::minstd_rand random(23);
    std::vector<double> tooth(std::size_t((image.width() + 1) / 2 + 1)); // the lead's grain, two pixels a grain
    const double far = std::hypot(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        if (y % 2 == 0)
            for (double& t : tooth)
                t = 100 + 60 * double(random() % 1000) / 999;
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double paper = 230 - 30 * std::hypot(x, y) / far + int(random() % 9) - 4;
            const double drawn = 1 - qGray(row[x]) / 255.0; // how much of the pixel the line covers
            const double v = paper - drawn * (paper - tooth[std::size_t(x / 2)]);
            auto warm = [&](double by) { return std::clamp(int(std::lround(v * by)), 0, 255); };
            row[x] = qRgb(warm(1.0), warm(0.97), warm(0.9));
        }
    }
}

QImage throughJpeg(const QImage& image, int quality)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    image.save(&buffer, "JPEG", quality);
    return QImage::fromData(buffer.data(), "JPEG");
}

} // namespace

const std::vector<InkDrawing>& inkDrawings()
{
    static const std::vector<InkDrawing> drawings = {thickOutlines(4),    thickOutlines(8),        thickOutlines(14),
                                                     blackFills(3),       blackFills(8),           largeFillAmongLines(),
                                                     silhouette(false),   silhouette(true),
                                                     blackFills(8, Under::Tint), blackFills(3, Under::Shading),
                                                     blackFills(3, Under::CastShadow)};
    return drawings;
}

const std::vector<InkDrawing>& pencilDrawings()
{
    static const std::vector<InkDrawing> drawings = {thickOutlines(4),           thickOutlines(8),
                                                     thickOutlines(14),          blackFills(3),
                                                     blackFills(8),              largeFillAmongLines(),
                                                     blackFills(8, Under::Tint), blackFills(3, Under::Shading)};
    return drawings;
}

const char* renderingName(Rendering rendering)
{
    switch (rendering) {
    case Rendering::Clean:
        return "clean";
    case Rendering::AntiAliased:
        return "anti-aliased";
    case Rendering::Jpeg:
        return "JPEG at quality 60";
    case Rendering::Scan:
        return "an A4 scan";
    case Rendering::Pencil:
        return "in pencil";
    }
    return "";
}

InkPicture inkPicture(const InkDrawing& drawing, Rendering rendering)
{
    constexpr double kPageSide = 700;
    const bool scan = rendering == Rendering::Scan;
    const bool large = rendering == Rendering::AntiAliased || rendering == Rendering::Pencil;
    const QSize size = scan ? QSize(2480, 3508) : large ? QSize(1200, 900) : QSize(1000, 750);
    const double scale = scan ? 2.28 : size.width() / InkDrawing::kWidth; // picture pixels a unit
    QTransform toPicture;
    if (scan) { // the drawing across the sheet below a margin, turned by most of a degree
        toPicture.translate(100 + 500 * scale, 160 + 375 * scale);
        toPicture.rotate(0.8);
        toPicture.translate(-500 * scale, -375 * scale);
    }
    toPicture.scale(scale, scale);
    const double unitsPerPagePixel = std::max(size.width(), size.height()) / kPageSide / scale;

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, rendering != Rendering::Clean);
        p.setTransform(toPicture);
        drawing.paint(p, unitsPerPagePixel);
    }
    if (scan)
        scanPaper(image);
    if (rendering == Rendering::Pencil)
        pencil(image);
    if (rendering == Rendering::Jpeg || scan)
        image = throughJpeg(image, scan ? 70 : 60);
    if (rendering == Rendering::Pencil)
        image = throughJpeg(image, 85);
    return {image, toPicture};
}

QImage lineMask(const InkDrawing::Line& line, const QTransform& toPage, QSize size, double grow)
{
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter p(&mask);
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(0.5, line.width + 2 * grow));
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    p.fillPath(stroker.createStroke(toPage.map(line.path)), Qt::white);
    return mask;
}

} // namespace testing_support
