/*
 * Builds a fixed set of test pictures in code and rasterises them on request. Each scene pairs a
 * closure that paints it with paths in the same units that tell what was painted: its areas,
 * coloured lines, thin parts and loose zones such as shadows. The set is built once, on the first
 * call of colourScenes(), while a closure runs later and anew for each colourPicture() call.
 * Closures therefore hold copies or name static paths, and seed their random numbers themselves. A
 * shape that moves must move in both the painting and the description.
 */
#include "colour_scenes.h"

#include "paths.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <random>

namespace testing_support {

namespace {

// The stroke is centred on the path, so a width of 6 covers 3 units on either side of the edge. It
// leaves the painter with no pen and no brush, which the cartoon's brows count on.
void outline(QPainter& p, const QPainterPath& path, double width)
{
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
}

// A soft shadow: the shape grown step by step in faint layers, darkest at its middle.
void softShadow(QPainter& p, const QPainterPath& shape, double blur, double darkness)
{
    // One layer more than kLayers is painted, 25 in all, as the loop runs from 24 down to 0
    // inclusive.
    constexpr int kLayers = 24;
    p.setPen(Qt::NoPen);
    for (int i = kLayers; i >= 0; --i) {
        // Runs from +blur/2 to -blur/2: with blur 40 the first layer reaches 20 units beyond the
        // shape, the last stays 20 units inside it. Whoever describes the shadow as a loose zone
        // must therefore allow at least blur/2 around the shape.
        const double grow = blur * (double(i) / kLayers - 0.5);
        QPainterPathStroker stroker;
        // A stroke lies half on each side of the edge, so twice the distance is needed for the
        // ring to reach `grow` units outwards or inwards.
        stroker.setWidth(2 * std::abs(grow));
        const QPainterPath ring = stroker.createStroke(shape);
        const QPainterPath layer = grow > 0 ? shape.united(ring) : shape.subtracted(ring);
        // The darkness is shared among the layers and cut to a whole alpha: 0.55 gives 255 * 0.55
        // / 25 = 5.61, so 5 a layer. A darkness below about 0.098 gives alpha 0 and no shadow at
        // all.
        p.fillPath(layer, QColor(0, 0, 0, int(255 * darkness / (kLayers + 1))));
    }
}

// A scene of shapes each in one flat colour, outlined in black `outline` units wide
// unless that is 0.
struct FlatShape {
    // The name and path go on into the scene's areas; the colour serves the painting alone.
    QString name;
    QPainterPath path;
    QColor colour;
};

ColourScene flatScene(const QString& name, const std::vector<FlatShape>& shapes, double outlineWidth = 0)
{
    ColourScene s;
    s.name = name;
    s.outline = outlineWidth;
    // The shapes are captured by value because the callers pass a temporary list, gone long before
    // the scene is painted.
    s.paint = [shapes, outlineWidth](QPainter& p) {
        for (const FlatShape& shape : shapes)
            p.fillPath(shape.path, shape.colour);
        // Outlines wait until every fill is down. Otherwise the fill of a later shape would cover
        // half the outline of a neighbour it touches, as the green square would along x = 700,
        // where the blue one ends.
        if (outlineWidth > 0)
            for (const FlatShape& shape : shapes)
                outline(p, shape.path, outlineWidth);
    };
    // Areas are the whole paths, with nothing cut out for shapes painted on top, so the shapes
    // given to flatScene() must not overlap. Touching is fine.
    for (const FlatShape& shape : shapes)
        s.areas.push_back({shape.name, shape.path});
    return s;
}

// Flat shapes, two of them touching: the same with and without black outlines.
ColourScene flatShapes(bool outlined)
{
    return flatScene(outlined ? QStringLiteral("flat shapes with outlines") : QStringLiteral("flat shapes, no outlines"),
                     {{QStringLiteral("red disc"), disc(230, 260, 150), QColor(220, 40, 40)},
                      {QStringLiteral("blue square"), rect(450, 110, 250, 250), QColor(40, 90, 210)},
                      {QStringLiteral("green square"), rect(700, 110, 200, 250), QColor(50, 170, 70)},
                      {QStringLiteral("orange triangle"), polygon({{430, 690}, {640, 420}, {850, 690}}), QColor(250, 150, 30)}},
                     outlined ? 6 : 0);
}

ColourScene pastels()
{
    // Light yellow differs from the white page by 0 in red, 10 in green and 90 in blue: almost all
    // of its contrast lies in one channel. No outline width is given, so colour alone bounds these
    // shapes.
    return flatScene(QStringLiteral("pastel colours on white"),
                     {{QStringLiteral("light yellow"), disc(250, 300, 170), QColor(255, 245, 165)},
                      {QStringLiteral("light pink"), rect(500, 120, 380, 270, 40), QColor(255, 205, 218)},
                      {QStringLiteral("light blue"), ellipse(480, 450, 420, 220), QColor(195, 228, 255)},
                      {QStringLiteral("mint"), rect(120, 520, 200, 160), QColor(200, 245, 210)}});
}

ColourScene darkColours()
{
    // Navy ends at x = 390, where dark green begins, so two dark fills meet with no line between
    // them.
    return flatScene(QStringLiteral("dark colours"),
                     {{QStringLiteral("navy"), rect(90, 90, 300, 300), QColor(25, 35, 110)},
                      {QStringLiteral("dark green"), rect(390, 90, 300, 300), QColor(25, 95, 45)},
                      {QStringLiteral("brown"), disc(830, 260, 130), QColor(105, 60, 30)},
                      {QStringLiteral("dark red"), polygon({{180, 700}, {430, 440}, {680, 700}}), QColor(120, 20, 35)}});
}

ColourScene gradients()
{
    // Static, so that the closure can name the paths without capturing them and they still exist
    // when it runs after this function has returned. The scenes below do the same.
    static const QPainterPath bar = rect(90, 100, 380, 560, 30), egg = ellipse(540, 120, 380, 520);
    ColourScene s;
    s.name = QStringLiteral("gradient-filled shapes");
    s.paint = [](QPainter& p) {
        // The gradient ends follow the shapes: 100 to 660 is the bar's top and bottom (100 + 560),
        // and 540 to 920 below is the egg's left and right (540 + 380).
        QLinearGradient down(0, 100, 0, 660);
        down.setColorAt(0, QColor(30, 70, 190));
        down.setColorAt(1, QColor(150, 210, 255));
        p.fillPath(bar, down);
        QLinearGradient across(540, 0, 920, 0);
        across.setColorAt(0, QColor(225, 35, 40));
        across.setColorAt(1, QColor(255, 215, 50));
        p.fillPath(egg, across);
    };
    s.areas = {{QStringLiteral("blue bar"), bar}, {QStringLiteral("red to yellow egg"), egg}};
    return s;
}

ColourScene bandedSky() // a gradient saved with few colours: steps the eye takes for one shading
{
    static const QPainterPath sky = rect(50, 40, 900, 420), sun = disc(740, 210, 90), field = rect(50, 460, 900, 250);
    ColourScene s;
    s.name = QStringLiteral("a sky shaded in bands");
    s.paint = [](QPainter& p) {
        constexpr int kBands = 10;
        // Ten bands of 42 units fill the sky's 420 exactly, so the band count and height must
        // change together. The last one has t = 1, colour (190, 220, 250), and spans 418 to 460,
        // where the field begins. Neighbouring bands differ by about 13 in red, 11 in green and 3
        // in blue.
        for (int i = 0; i < kBands; ++i) {
            const double t = double(i) / (kBands - 1);
            p.fillRect(QRectF(50, 40 + 42 * i, 900, 42),
                       QColor(int(70 + 120 * t), int(120 + 100 * t), int(220 + 30 * t)));
        }
        p.fillPath(sun, QColor(255, 220, 40));
        p.fillPath(field, QColor(90, 170, 60));
    };
    // The sky is one area across all its bands, less the sun painted over it.
    s.areas = {{QStringLiteral("sky"), sky.subtracted(sun)}, {QStringLiteral("sun"), sun}, {QStringLiteral("field"), field}};
    return s;
}

ColourScene shadedBall()
{
    static const QPainterPath ball = disc(420, 370, 280), small = disc(850, 560, 100);
    ColourScene s;
    s.name = QStringLiteral("a shaded ball");
    s.paint = [](QPainter& p) {
        // Centre and radius are the ball's own, so the last colour falls on its rim. The focal
        // point, where the first colour lies, sits 100 units up and left and makes the highlight;
        // it has to stay inside the circle.
        QRadialGradient light(QPointF(420, 370), 280, QPointF(320, 270));
        light.setColorAt(0, QColor(255, 200, 200));
        light.setColorAt(0.35, QColor(230, 45, 45));
        light.setColorAt(1, QColor(115, 10, 15));
        p.fillPath(ball, light);
        QRadialGradient green(QPointF(850, 560), 100, QPointF(815, 525));
        green.setColorAt(0, QColor(200, 255, 190));
        green.setColorAt(1, QColor(30, 120, 40));
        p.fillPath(small, green);
    };
    s.areas = {{QStringLiteral("red ball"), ball}, {QStringLiteral("green ball"), small}};
    return s;
}

ColourScene dropShadow()
{
    static const QPainterPath sun = disc(380, 330, 200), card = rect(680, 200, 220, 300, 20);
    // The shadows are shifted down and to the right of their shapes, the disc's by (40, 45) with 5
    // units more radius, the card's by (20, 25).
    static const QPainterPath sunShadow = disc(420, 375, 205), cardShadow = rect(700, 225, 220, 300, 20);
    ColourScene s;
    s.name = QStringLiteral("soft drop shadows");
    s.paint = [](QPainter& p) {
        softShadow(p, sunShadow, 40, 0.55);
        softShadow(p, cardShadow, 30, 0.45);
        p.fillPath(sun, QColor(250, 215, 40));
        p.fillPath(card, QColor(120, 200, 240));
    };
    QPainterPathStroker around;
    // Reaches 30 units around each shadow, while the blurs of 40 and 30 spread only 20 and 15: the
    // loose zone covers the whole soft edge with some room to spare.
    around.setWidth(2 * 30);
    s.loose = sunShadow.united(around.createStroke(sunShadow)).united(cardShadow).united(around.createStroke(cardShadow));
    // The disc and card are painted over their shadows, so what they hide belongs to their areas
    // and not to the loose zone.
    s.loose = s.loose.subtracted(sun).subtracted(card);
    s.shadow = true;
    s.areas = {{QStringLiteral("yellow disc"), sun}, {QStringLiteral("blue card"), card}};
    return s;
}

ColourScene cartoon()
{
    // The hair is the top of the head's disc, cut off at y = 135 (60 + 75). The brows below peak
    // at y = 150, so they stand clear of both the hair and the eyes, which start at 174.
    static const QPainterPath body = ellipse(290, 360, 420, 360), belly = ellipse(390, 450, 220, 220),
                              head = disc(500, 230, 150), hair = disc(500, 230, 150).intersected(rect(300, 60, 400, 75)),
                              leftEye = disc(445, 210, 36), rightEye = disc(555, 210, 36),
                              leftPupil = disc(452, 215, 15), rightPupil = disc(562, 215, 15),
                              mouth = ellipse(450, 290, 100, 44);
    static const std::vector<QPainterPath> brows = [] {
        std::vector<QPainterPath> lines;
        for (const double x : {445.0, 555.0}) {
            QPainterPath brow;
            brow.moveTo(x - 30, 160);
            brow.quadTo(x, 140, x + 30, 160);
            lines.push_back(brow);
        }
        return lines;
    }();
    ColourScene s;
    s.name = QStringLiteral("a cartoon: black pupils and hair, brown brows");
    s.outline = 5;
    s.paint = [](QPainter& p) {
        // The order matters: the head overlaps the body's top between y = 360 and 380 and must
        // cover it, and hair, eyes, pupils and mouth lie on the head. The areas below subtract the
        // same overlaps.
        p.fillPath(body, QColor(245, 140, 40)); // body and belly without outlines
        p.fillPath(belly, QColor(255, 228, 175));
        p.fillPath(head, QColor(250, 205, 160));
        p.fillPath(hair, Qt::black);
        for (const QPainterPath& eye : {leftEye, rightEye})
            p.fillPath(eye, Qt::white);
        for (const QPainterPath& pupil : {leftPupil, rightPupil})
            p.fillPath(pupil, Qt::black);
        p.fillPath(mouth, QColor(210, 40, 50));
        for (const QPainterPath& line : {head, leftEye, rightEye, mouth})
            outline(p, line, 5);
        // The last outline() call left no brush, so drawPath() draws each brow as a bare curve.
        // With a brush set it would also fill the space under the arc.
        p.setPen(QPen(QColor(90, 50, 20), 5, Qt::SolidLine, Qt::RoundCap));
        for (const QPainterPath& brow : brows)
            p.drawPath(brow);
    };
    // Only the brown brows are listed as strokes. Black outlines are told by the outline width
    // alone, as in flatScene().
    s.strokes = brows;
    // Each area is what stays visible of its shape after the later fills. The third member is set
    // only for parts filled in pure black, here and in the other scenes.
    s.areas = {
        {QStringLiteral("body"), body.subtracted(belly).subtracted(head)},
        {QStringLiteral("belly"), belly},
        {QStringLiteral("face"), head.subtracted(hair).subtracted(leftEye).subtracted(rightEye).subtracted(mouth)},
        {QStringLiteral("left eye"), leftEye.subtracted(leftPupil)},
        {QStringLiteral("right eye"), rightEye.subtracted(rightPupil)},
        {QStringLiteral("mouth"), mouth},
        {QStringLiteral("hair"), hair, true},
        {QStringLiteral("left pupil"), leftPupil, true},
        {QStringLiteral("right pupil"), rightPupil, true},
    };
    return s;
}

ColourScene speckled() // fine texture is part of its area, not a mosaic of tiny ones
{
    static const QPainterPath beetle = ellipse(200, 120, 600, 520), spot = disc(380, 300, 40).united(disc(620, 460, 40));
    ColourScene s;
    s.name = QStringLiteral("a speckled beetle with black spots");
    s.paint = [](QPainter& p) {
        p.fillPath(beetle, QColor(215, 40, 35));
        // Seeded inside the closure, so every painting of the scene begins the same sequence and
        // gets the same speckles, whatever was painted before.
        std::mt19937 random(3);
        std::uniform_real_distribution<double> x(230, 770), y(150, 610), r(4, 9);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 300; ++i) {
            const QPointF at(x(random), y(random));
            // Only the centre is tested, so a speck can reach over an edge by up to its radius,
            // less than 9 units. Where it runs into a black spot, the spot painted last covers it.
            // Rejected points are not replaced, so fewer than 300 specks may be drawn.
            if (beetle.contains(at) && !spot.contains(at)) {
                p.setBrush(i % 2 ? QColor(250, 200, 60) : QColor(140, 20, 20));
                p.drawEllipse(at, r(random), r(random));
            }
        }
        p.fillPath(spot, Qt::black);
    };
    s.areas = {{QStringLiteral("beetle"), beetle.subtracted(spot)}, {QStringLiteral("spots"), spot, true}};
    return s;
}

ColourScene silhouette()
{
    // The parts are united into one path, so the overlaps of head, legs and trunk leave no inner
    // edges in the area.
    static const QPainterPath animal = ellipse(150, 230, 560, 300).united(disc(760, 250, 120))
                                           .united(rect(220, 450, 60, 220)).united(rect(560, 450, 60, 220));
    ColourScene s;
    s.name = QStringLiteral("a large black silhouette");
    s.paint = [](QPainter& p) { p.fillPath(animal, QColor(10, 10, 12)); };
    s.areas = {{QStringLiteral("animal"), animal}}; // an outlined area, not a blot
    return s;
}

ColourScene greys()
{
    static const QPainterPath dolphin = ellipse(100, 150, 520, 240), stone = disc(780, 250, 140),
                              cloud = ellipse(250, 480, 500, 200);
    ColourScene s;
    s.name = QStringLiteral("grey shapes");
    s.paint = [](QPainter& p) {
        // With next to no hue, lightness alone tells these shapes apart: about 150, 80 and 214 on
        // a page of 255.
        p.fillPath(dolphin, QColor(150, 152, 160));
        p.fillPath(stone, QColor(80, 80, 84));
        p.fillPath(cloud, QColor(214, 214, 214));
    };
    s.areas = {{QStringLiteral("grey"), dolphin}, {QStringLiteral("dark grey"), stone}, {QStringLiteral("light grey"), cloud}};
    return s;
}

ColourScene transparentClipArt()
{
    static const QPainterPath pig = ellipse(200, 180, 600, 420), snout = ellipse(620, 340, 150, 110),
                              eye = disc(600, 280, 18);
    ColourScene s;
    static const QPainterPath shadow = ellipse(330, 585, 340, 50);
    s.name = QStringLiteral("clip art on a transparent background");
    // Makes colourPicture() use an image with alpha, cleared to fully transparent, so the shadow
    // keeps its partial alpha wherever the pig does not cover it.
    s.transparent = true;
    s.paint = [](QPainter& p) {
        softShadow(p, shadow, 40, 0.6); // half-transparent black, as such pictures draw it
        p.fillPath(pig, QColor(248, 175, 195));
        p.fillPath(snout, QColor(225, 110, 145));
        p.fillPath(eye, Qt::black);
    };
    QPainterPathStroker around;
    // Reaches 20 units, exactly half the blur of 40 used above; a wider blur needs a wider stroke
    // here.
    around.setWidth(2 * 20);
    s.loose = shadow.united(around.createStroke(shadow)).subtracted(pig);
    s.shadow = true;
    s.areas = {{QStringLiteral("pig"), pig.subtracted(snout).subtracted(eye)},
               {QStringLiteral("snout"), snout},
               {QStringLiteral("eye"), eye, true}};
    return s;
}

ColourScene photo()
{
    ColourScene s;
    s.name = QStringLiteral("a photo");
    // Makes colourPicture() add noise. The scene lists no areas, strokes or loose zones: there is
    // only the picture itself.
    s.photo = true;
    s.paint = [](QPainter& p) {
        QLinearGradient sky(0, 0, 0, 450);
        sky.setColorAt(0, QColor(90, 140, 210));
        sky.setColorAt(1, QColor(200, 220, 240));
        p.fillRect(QRectF(0, 0, 1000, 450), sky);
        QLinearGradient field(0, 450, 0, 750);
        field.setColorAt(0, QColor(110, 150, 60));
        field.setColorAt(1, QColor(60, 90, 30));
        p.fillRect(QRectF(0, 450, 1000, 300), field);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> x(0, 1000), y(380, 750), r(3, 30), shade(0.6, 1.2);
        for (int i = 0; i < 400; ++i) { // grass, flowers and stones, lit unevenly
            // One factor for all three channels lights a blob without changing its hue much. At
            // the upper end of 1.2 the green is 156, so the limit of 255 comes into play only if
            // the range or the colours are raised.
            const double k = shade(random);
            p.setBrush(QColor(std::min(255, int(90 * k)), std::min(255, int(130 * k)), std::min(255, int(50 * k)), 160));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(x(random), y(random)), r(random), r(random) / 2);
        }
        softShadow(p, ellipse(300, 330, 420, 120), 20, 0.5);
        QRadialGradient house(QPointF(480, 300), 160);
        house.setColorAt(0, QColor(200, 120, 90));
        house.setColorAt(1, QColor(140, 70, 50));
        p.fillPath(rect(330, 200, 300, 200), house);
        p.fillPath(polygon({{310, 205}, {480, 90}, {650, 205}}), QColor(90, 60, 50));
        p.fillPath(rect(450, 290, 60, 110), QColor(60, 40, 30));
    };
    return s;
}

// An apple, a car and a muffin, each outlined in a dark colour of its own, as thick as
// a felt pen or half as thick: the outline is a line of the page, not an area between
// two lines.
ColourScene darkOutlines()
{
    static const QPainterPath apple = disc(220, 380, 150), car = rect(430, 300, 260, 150, 30),
                              top = ellipse(740, 250, 220, 150), wrapper = polygon({{750, 390}, {950, 390}, {920, 600}, {780, 600}});
    ColourScene s;
    s.name = QStringLiteral("shapes outlined in thick dark colours");
    // Where widths differ within a scene, this holds the widest of them: 16 out of 16, 8 and 12
    // here, and likewise in the scenes below.
    s.outline = 16;
    s.paint = [](QPainter& p) {
        const struct {
            const QPainterPath& path;
            QColor fill, line;
            double width;
        } shapes[] = {{apple, QColor(210, 40, 40), QColor(30, 90, 40), 16},
                      {car, QColor(60, 120, 220), QColor(60, 60, 64), 8},
                      {top, QColor(250, 230, 190), QColor(90, 50, 25), 12},
                      {wrapper, QColor(240, 150, 60), QColor(90, 50, 25), 12}};
        // All fills come before all lines, so the wrapper's fill, which overlaps the muffin's top
        // by 10 units, cannot cut into a finished outline.
        for (const auto& shape : shapes)
            p.fillPath(shape.path, shape.fill);
        for (const auto& shape : shapes) {
            p.setPen(QPen(shape.line, shape.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape.path);
        }
    };
    // The outlines are not black, so their paths are listed, each being the middle of its line.
    s.strokes = {apple, car, top, wrapper};
    s.areas = {{QStringLiteral("apple"), apple}, {QStringLiteral("car"), car},
               {QStringLiteral("muffin's top"), top.subtracted(wrapper)}, {QStringLiteral("wrapper"), wrapper}};
    return s;
}

// A biplane whose struts and wheel legs are three to six pixels wide on the page: the
// sky between the wings stays apart from the sky around the plane.
ColourScene biplane()
{
    static const QPainterPath upper = rect(150, 140, 700, 50, 20), lower = rect(150, 380, 700, 50, 20),
                              body = ellipse(300, 425, 420, 110), wheels = disc(383, 640, 35).united(disc(623, 640, 35));
    // Middles and widths of the four struts. The sky areas at the end are worked out from these by
    // hand-set margins, so a wider strut needs those margins changed too.
    static const double strutX[] = {250, 330, 670, 750}, strutWidth[] = {5, 8, 8, 5};
    static const std::vector<QPainterPath> struts = [] {
        std::vector<QPainterPath> all;
        // Each strut runs from y = 185 to 385, 5 units into either wing (which end at 190 and
        // begin at 380). The wings are painted later and hide the ends, so no gap can open there.
        for (int i = 0; i < 4; ++i)
            all.push_back(rect(strutX[i] - strutWidth[i] / 2, 185, strutWidth[i], 200));
        for (const double x : {383.0, 623.0})
            all.push_back(rect(x - 3, 525, 6, 90)); // the wheel legs
        return all;
    }();
    ColourScene s;
    s.name = QStringLiteral("a biplane with thin struts");
    s.paint = [](QPainter& p) {
        // Relies on the order of the list: the first four are struts, the rest wheel legs.
        for (std::size_t i = 0; i < struts.size(); ++i)
            p.fillPath(struts[i], i < 4 ? QColor(150, 190, 235) : QColor(150, 150, 150));
        p.fillPath(upper, QColor(250, 200, 40));
        p.fillPath(lower, QColor(250, 200, 40));
        p.fillPath(body, QColor(210, 40, 40));
        p.fillPath(wheels, Qt::black);
    };
    for (const QPainterPath& strut : struts) { // along the middle of each
        const QRectF r = strut.boundingRect();
        QPainterPath middle;
        // Stops 12 units short of both ends to keep to the visible part: a strut's line runs from
        // 197 to 373, clear of the wings at 190 and 380.
        middle.moveTo(r.center().x(), r.top() + 12);
        middle.lineTo(r.center().x(), r.bottom() - 12);
        s.thin.push_back(middle);
    }
    // The sky rectangles stay between the struts' edges. In the middle, the struts at 330 and 670
    // are 8 wide and end at 334 and 666, and the area spans 335 to 665.
    s.areas = {{QStringLiteral("upper wing"), upper},
               {QStringLiteral("lower wing"), lower},
               {QStringLiteral("body"), body.subtracted(lower)},
               {QStringLiteral("wheels"), wheels, true},
               {QStringLiteral("sky between the wings, left"), rect(strutX[0] + 4, 190, strutX[1] - strutX[0] - 8, 190)},
               {QStringLiteral("sky between the wings, middle"), rect(strutX[1] + 5, 190, strutX[2] - strutX[1] - 10, 190)},
               {QStringLiteral("sky between the wings, right"), rect(strutX[2] + 5, 190, strutX[3] - strutX[2] - 9, 190)}};
    return s;
}

// The parts of `path` outside `region`, as open lines.
QPainterPath outsideOf(const QPainterPath& path, const QPainterPath& region)
{
    // The path is sampled at 401 points, so a crossing of the region's border is found to within
    // one step and curves become short straight pieces. It suits a path of a single loop: with
    // two, a line could join the end of one to the start of the next.
    constexpr int kSteps = 400;
    QPainterPath out;
    bool drawing = false;
    for (int i = 0; i <= kSteps; ++i) {
        const QPointF at = path.pointAtPercent(double(i) / kSteps);
        const bool outside = !region.contains(at);
        // `drawing` tells whether the previous point was outside. The first point outside after
        // one inside starts a new line, so the stretch within the region is left open and not
        // bridged.
        if (outside && drawing)
            out.lineTo(at);
        else if (outside)
            out.moveTo(at);
        drawing = outside;
    }
    return out;
}

// A horse with a dark mane, a star and a car, each outlined in a dark colour of its own
// three to eight pixels wide on the page, over flat or shaded fills. The horse's outline
// runs into its mane, a thick part of the same dark colour that is an area of its own.
ColourScene darkOutlinedAnimals(bool shaded)
{
    static const QPainterPath mane = polygon({{170, 180}, {260, 150}, {330, 250}, {200, 260}}),
                              body = ellipse(100, 220, 400, 230).united(rect(150, 400, 40, 220, 10)).united(rect(400, 400, 40, 220, 10)),
                              star = polygon({{700, 90}, {740, 200}, {860, 200}, {765, 270}, {800, 390}, {700, 320},
                                              {600, 390}, {635, 270}, {540, 200}, {660, 200}}),
                              car = rect(580, 470, 340, 170, 40);
    ColourScene s;
    s.name = shaded ? QStringLiteral("shaded shapes outlined in dark colours, 3 to 8 pixels")
                    : QStringLiteral("flat shapes outlined in dark colours, 3 to 8 pixels");
    s.outline = 11;
    s.paint = [shaded](QPainter& p) {
        // The flat version uses the dark colour alone. The shaded one puts the light colour a
        // third of the way in from the box's top left: for the star's box of 320 by 300 at (540,
        // 90), near (647, 190), with a radius of 160.
        auto fill = [&](const QPainterPath& path, QColor light, QColor dark) {
            if (!shaded)
                return p.fillPath(path, dark);
            const QRectF box = path.boundingRect();
            QRadialGradient gradient(box.center(), std::max(box.width(), box.height()) / 2, box.topLeft() + QPointF(box.width() / 3, box.height() / 3));
            gradient.setColorAt(0, light);
            gradient.setColorAt(1, dark);
            p.fillPath(path, gradient);
        };
        fill(body, QColor(240, 150, 80), QColor(210, 110, 45));
        p.fillPath(mane, QColor(85, 40, 18));
        fill(star, QColor(255, 235, 120), QColor(240, 190, 30));
        fill(car, QColor(200, 230, 255), QColor(120, 175, 230));
        // Body and mane are stroked as one united path, so no line crosses the horse where they
        // overlap.
        const struct {
            QPainterPath path;
            QColor colour;
            double width;
        } lines[] = {{body.united(mane), QColor(100, 62, 35), 11}, {star, QColor(25, 40, 110), 8}, {car, QColor(70, 70, 74), 5}};
        p.setBrush(Qt::NoBrush);
        for (const auto& line : lines) {
            p.setPen(QPen(line.colour, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(line.path);
        }
    };
    // Along the mane the outline is the mane's own border.
    QPainterPathStroker rim;
    rim.setWidth(2 * 20);
    // Drops the horse's outline wherever it lies in the mane or within 20 units of it, well past
    // the 5.5 units that an 11 wide line reaches from its middle.
    s.strokes = {outsideOf(body.united(mane), mane.united(rim.createStroke(mane))), star, car};
    s.areas = {{QStringLiteral("horse"), body.subtracted(mane)},
               {QStringLiteral("mane"), mane},
               {QStringLiteral("star"), star},
               {QStringLiteral("car"), car}};
    return s;
}

// Shapes outlined in wide dark bands, 12 to 20 pixels on the page, and a cup with a rim
// 30 pixels wide in a darker shade of its own blue: each outline is one line of the page,
// and the cup one area up to its rim's outer edge.
ColourScene wideDarkOutlines()
{
    // The inner rectangle leaves 43 units of the cup on all four sides (603 - 560, 463 - 420).
    // That rim is made by two fills and not by a pen, so it appears in the cup's area and not
    // among the strokes.
    static const QPainterPath body = ellipse(80, 150, 400, 260),
                              star = polygon({{700, 60}, {740, 170}, {860, 170}, {765, 240}, {800, 360}, {700, 290},
                                              {600, 360}, {635, 240}, {540, 170}, {660, 170}}),
                              cup = rect(560, 420, 360, 270, 30), inside = rect(603, 463, 274, 184, 10);
    ColourScene s;
    s.name = QStringLiteral("shapes outlined in wide dark bands, 12 to 30 pixels");
    s.outline = 29;
    s.paint = [](QPainter& p) {
        p.fillPath(body, QColor(235, 140, 60));
        p.fillPath(star, QColor(245, 200, 40));
        p.fillPath(cup, QColor(40, 95, 165));
        p.fillPath(inside, QColor(85, 150, 225));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(100, 55, 25), 29, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(body);
        p.setPen(QPen(QColor(30, 50, 120), 17, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(star);
    };
    s.strokes = {body, star};
    s.areas = {{QStringLiteral("body"), body}, {QStringLiteral("star"), star}, {QStringLiteral("cup"), cup}};
    return s;
}

// Two flat fills of plainly different colours with a soft gradient between them, as a
// horse's orange legs fade to pink hooves: two areas, however softly one becomes the other.
ColourScene fadingFills()
{
    static const QPainterPath legs = rect(150, 80, 700, 600, 30), top = rect(150, 80, 700, 270), bottom = rect(150, 480, 700, 200),
                              fade = rect(150, 350, 700, 130);
    ColourScene s;
    s.name = QStringLiteral("an orange fill fading to pink");
    s.paint = [](QPainter& p) {
        // Starts and ends where the flat parts do, at 350 and 480, and in their very colours, so
        // no step shows at either joint. Intersecting with the legs keeps the rounded corners.
        QLinearGradient down(0, 350, 0, 480);
        down.setColorAt(0, QColor(212, 112, 50));
        down.setColorAt(1, QColor(240, 200, 170));
        p.fillPath(legs.intersected(top), QColor(212, 112, 50));
        p.fillPath(legs.intersected(fade), down);
        p.fillPath(legs.intersected(bottom), QColor(240, 200, 170));
    };
    // The fade belongs to neither area; where one colour turns into the other is left open.
    s.loose = fade;
    s.areas = {{QStringLiteral("orange"), legs.intersected(top)}, {QStringLiteral("pink"), legs.intersected(bottom)}};
    return s;
}

// Works on 32-bit pixels with plain, not premultiplied, alpha, which are the formats
// colourPicture() creates. The fixed seed gives the same noise for the same size of image.
void addNoise(QImage& image, int amount)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> noise(-amount, amount);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One value goes to all three channels, so the grain is in brightness rather than
            // colour. Without the clamp, 250 + 12 would spill out of its byte.
            const int n = noise(random);
            row[x] = qRgba(std::clamp(qRed(row[x]) + n, 0, 255), std::clamp(qGreen(row[x]) + n, 0, 255),
                           std::clamp(qBlue(row[x]) + n, 0, 255), qAlpha(row[x]));
        }
    }
}

} // namespace

const std::vector<ColourScene>& colourScenes()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. A new scene has to be added to this list to be seen.
    static const std::vector<ColourScene> scenes = {flatShapes(false), flatShapes(true), pastels(), darkColours(),
                                                    gradients(), bandedSky(), shadedBall(), dropShadow(), cartoon(),
                                                    speckled(), silhouette(), greys(), transparentClipArt(), photo(),
                                                    darkOutlines(), biplane(), darkOutlinedAnimals(false),
                                                    darkOutlinedAnimals(true), fadingFills(), wideDarkOutlines()};
    return scenes;
}

QImage colourPicture(const ColourScene& scene, int width, int jpegQuality)
{
    // One factor serves both directions, and the height follows from the width, rounded to the
    // nearest pixel.
    const double scale = width / ColourScene::kWidth;
    QImage image(width, int(std::lround(ColourScene::kHeight * scale)),
                 scene.transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Transparent pixels keep whatever colour the program that saved them left there.
    image.fill(scene.transparent ? QColor(0, 255, 0, 0) : QColor(Qt::white));
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the noise and the encoding touch the pixels.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Scales pen widths along with the shapes: an outline 16 units wide is 8 pixels at half
        // scale.
        p.scale(scale, scale);
        scene.paint(p);
    }
    // Comes before the compression, so that the JPEG has the grain to deal with, as with a real
    // photo.
    if (scene.photo)
        addNoise(image, 12);
    // Zero or less leaves the picture as painted. JPEG stores no alpha, so a transparent scene
    // stays transparent only that way.
    if (jpegQuality > 0) {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        image.save(&buffer, "JPEG", jpegQuality);
        // Decoding the bytes again brings the compression's losses into the result. data() returns
        // the whole buffer whatever the write position, so no rewind is needed.
        image = QImage::fromData(buffer.data(), "JPEG");
    }
    return image;
}

} // namespace testing_support
