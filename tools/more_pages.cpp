/*
 * Draws fifteen colouring pages as black outlines and lists them with their file names in a table
 * that morePages() hands out. Each page function paints its Canvas from back to front: a shape
 * filled with white hides the lines under it, while an unfilled one lets them show through, so the
 * order of the calls decides what is in front. The brush and the clip belong to the canvas's
 * painter and outlast a call, so code that fills goes back to hollow() before the next plain
 * outline. Coordinates are pixels on the 600 × 600 page, y growing downwards.
 */
#include "more_pages.h"
#include "page_shapes.h"

#include <cmath>

using namespace page_canvas;

namespace {

// ------------------------------------------------------------------ helpers

// A five-petal flower on a stem from (x, groundY) up to its middle.
void tulip(Canvas& c, double x, double top, double groundY)
{
    // The stem starts 15 pixels above the cup's lowest point, top + 55; the white cup drawn later
    // covers that end, so no gap shows.
    c.p.drawLine(QPointF(x, top + 40), QPointF(x, groundY));
    // The leaf is measured from groundY and not from top, so it keeps its size however tall the
    // flower is.
    drawLoop(c.p, {x, groundY - 40}, {x + 20, groundY - 90}, {x + 55, groundY - 110}, {x + 60, groundY - 120},
             {x + 50, groundY - 70}, {x + 20, groundY - 45});
    c.solid(Qt::white);
    QPainterPath cup;
    cup.moveTo(x - 35, top);
    cup.lineTo(x - 18, top + 20);
    cup.lineTo(x, top - 5);
    cup.lineTo(x + 18, top + 20);
    cup.lineTo(x + 35, top);
    cup.cubicTo(x + 40, top + 40, x + 25, top + 55, x, top + 55);
    cup.cubicTo(x - 25, top + 55, x - 40, top + 40, x - 35, top);
    c.p.drawPath(cup);
    c.hollow();
}

// ------------------------------------------------------------------ animals

void dog(Canvas& c)
{
    auto& p = c.p;
    ground(c, 540);
    // The legs start at y = 400 and the body comes down to 380 + 70 = 450 at its middle, so they
    // must be drawn first for the white body to cover the joins.
    for (int x : {200, 270, 360, 430})                    // legs, under the body
        p.drawRoundedRect(QRectF(x - 22, 400, 44, 140), 18, 18);
    QPainterPath tail;
    tail.moveTo(470, 350);
    tail.cubicTo(540, 330, 560, 260, 530, 230);
    tail.cubicTo(530, 280, 510, 320, 470, 325);
    p.drawPath(tail);
    ellipse(c, {320, 380}, 160, 70);                      // body
    ellipse(c, {190, 240}, 95, 85);                       // head
    ellipse(c, {115, 275}, 55, 38);                       // muzzle, over the head
    dot(c, {68, 262}, 12);                                // nose
    dot(c, {165, 215}, 9);                                // eye
    smile(c, {110, 292}, 40);
    // drawLoop fills with whatever brush is set, so white is set by hand here; without it the
    // head's outline would run through the ear.
    c.solid(Qt::white);                                   // the ear hangs over the head's back
    drawLoop(p, {215, 170}, {290, 150}, {300, 260}, {265, 320}, {225, 300}, {205, 230});
    c.hollow();
}

void hare(Canvas& c)
{
    auto& p = c.p;
    ground(c, 560);
    for (int x : {250, 350})                              // feet
        ellipse(c, {double(x), 530}, 55, 25, false);
    ellipse(c, {300, 420}, 110, 120);                     // body
    ellipse(c, {300, 430}, 55, 70, false);                // tummy
    ellipse(c, {420, 470}, 30, 30);                       // tail
    // The ears reach down to y = 110 + 95 = 205 while the head begins at y = 145. Drawn after the
    // head, they would cross the forehead.
    for (int x : {250, 350})                              // ears
        p.drawEllipse(QPointF(x, 110), 32, 95);
    for (int x : {250, 350})
        p.drawEllipse(QPointF(x, 115), 14, 65);
    ellipse(c, {300, 230}, 95, 85);                       // head, over the ears
    dot(c, {265, 215}, 10);
    dot(c, {335, 215}, 10);
    p.drawPolygon(polygon({{288, 250}, {312, 250}, {300, 264}}));
    smile(c, {300, 275}, 40);
    p.drawLine(255, 262, 218, 255);                       // whiskers
    p.drawLine(345, 262, 382, 255);
}

void owl(Canvas& c)
{
    auto& p = c.p;
    p.drawRect(40, 500, 520, 30);                         // the branch
    ellipse(c, {300, 330}, 170, 190);                     // body
    ellipse(c, {300, 390}, 95, 110, false);               // breast
    // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock, so 200 to
    // 340 degrees is the bottom of each ellipse.
    for (int y : {350, 400, 450})                         // feathers
        p.drawArc(QRectF(260, y - 20, 80, 40), 200 * 16, 140 * 16);
    p.drawPolygon(polygon({{150, 170}, {170, 90}, {225, 150}})); // ear tufts
    p.drawPolygon(polygon({{450, 170}, {430, 90}, {375, 150}}));
    for (int x : {235, 365}) {                            // eyes
        ellipse(c, {double(x), 220}, 55, 55);
        p.drawEllipse(QPointF(x, 220), 28, 28);
        dot(c, {double(x), 220}, 11);
    }
    p.drawPolygon(polygon({{285, 265}, {315, 265}, {300, 300}})); // beak
    // The wings mirror each other about x = 300: a point at x on the left is at 600 - x on the
    // right, as 135 and 465. Change both together.
    drawLoop(p, {135, 300}, {90, 360}, {100, 450}, {150, 480}, {170, 420}, {160, 350}); // wings
    drawLoop(p, {465, 300}, {510, 360}, {500, 450}, {450, 480}, {430, 420}, {440, 350});
    for (int x : {250, 350})                              // feet
        p.drawEllipse(QPointF(x, 505), 28, 14);
}

void turtle(Canvas& c)
{
    auto& p = c.p;
    ground(c, 500);
    for (int x : {190, 410})                              // legs, under the shell
        p.drawRoundedRect(QRectF(x - 30, 400, 60, 90), 22, 22);
    p.drawPolygon(polygon({{115, 395}, {55, 425}, {115, 415}})); // tail, under the shell
    ellipse(c, {500, 340}, 65, 55);                       // head
    dot(c, {520, 325}, 9);
    smile(c, {525, 355}, 30);
    QPainterPath shell;
    shell.moveTo(100, 420);
    shell.cubicTo(110, 180, 450, 180, 460, 420);
    shell.closeSubpath();
    c.solid(Qt::white);
    p.drawPath(shell);
    c.hollow();
    // The plate lines run past the shell on purpose: one ends at x = 470 though the shell stops at
    // 460, two go up to y = 180 though its top is at 240. The clip trims them to the curve.
    p.setClipPath(shell);                                 // plates end at the shell's edge
    p.drawLine(100, 400, 460, 400);                       // the shell's rim
    QPolygonF middle;
    // Corners every 60 degrees: i = 0 gives (340, 310) and i = 4 about (250, 267). The four lines
    // below start at such corners, so they have to move with the hexagon.
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        middle << QPointF(280 + 60 * std::cos(a), 310 + 50 * std::sin(a));
    }
    p.drawPolygon(middle);
    p.drawLine(QPointF(340, 310), QPointF(470, 320));
    p.drawLine(QPointF(220, 310), QPointF(90, 320));
    p.drawLine(QPointF(250, 267), QPointF(220, 180));
    p.drawLine(QPointF(310, 267), QPointF(340, 180));
    // The clip would otherwise stay on the painter and cut the outer half of the outline drawn
    // next.
    p.setClipping(false);
    // The brush has to be empty here, as a white fill would wipe out the plates.
    c.hollow();
    p.drawPath(shell);                                    // its outline again, whole
}

void duck(Canvas& c)
{
    auto& p = c.p;
    waves(p, 470);
    QPainterPath body;
    body.moveTo(120, 330);
    body.cubicTo(100, 460, 250, 470, 380, 460);
    body.cubicTo(480, 450, 520, 380, 500, 300);
    body.cubicTo(470, 340, 430, 330, 400, 320);
    // Closing the path draws the straight back from (400, 320) to (120, 330); the head later hides
    // part of it.
    body.closeSubpath();
    p.drawPath(body);
    drawLoop(p, {240, 360}, {280, 300}, {360, 300}, {410, 330}, {360, 400}, {280, 410}); // wing
    // The beak's base is at x = 100 and the head begins at x = 95, so the white head covers the
    // base line.
    p.drawPolygon(polygon({{100, 245}, {30, 262}, {100, 280}})); // beak, under the head
    ellipse(c, {175, 262}, 80, 75);                       // head, over the body's front
    dot(c, {160, 240}, 10);
    for (QPointF b : {QPointF(480, 120), QPointF(540, 180)}) // bubbles in the air
        p.drawEllipse(b, 18, 18);
}

// ------------------------------------------------------------------ vehicles

void train(Canvas& c)
{
    auto& p = c.p;
    ground(c, 520);
    p.drawRect(70, 260, 200, 200);                        // the cab
    p.drawRect(100, 290, 140, 90);                        // its window
    p.drawRect(270, 330, 250, 130);                       // the boiler
    p.drawRect(440, 240, 50, 90);                         // the chimney
    p.drawPolygon(polygon({{520, 470}, {575, 470}, {520, 400}})); // cow-catcher
    p.drawRect(50, 230, 240, 30);                         // the roof
    // The rims reach y = 470 + 48 = 518, just above the ground line at 520. ellipse() leaves the
    // brush empty, so the hub adds only an outline.
    for (double x : {140.0, 260.0, 400.0}) {              // wheels, over the body
        ellipse(c, {x, 470}, 48, 48);
        p.drawEllipse(QPointF(x, 470), 14, 14);
    }
    for (QPointF puff : {QPointF(470, 190), QPointF(520, 130), QPointF(560, 70)}) // smoke
        ellipse(c, puff, 35, 25, false);
}

void plane(Canvas& c)
{
    auto& p = c.p;
    for (QPointF cl : {QPointF(120, 110), QPointF(470, 500)}) { // clouds
        QPainterPath cloud;
        for (QPointF d : {QPointF(-40, 0), QPointF(0, -20), QPointF(40, 0)}) {
            QPainterPath puff;
            puff.addEllipse(cl + d, 42, 30);
            // Uniting the puffs leaves one outer outline; drawn one by one, their edges would
            // cross inside the cloud.
            cloud = cloud.united(puff);
        }
        p.drawPath(cloud);
    }
    // This wing starts at y = 300, above the body's lower edge, which is near 320 there. The white
    // body must follow to hide the root.
    p.drawPolygon(polygon({{260, 300}, {330, 300}, {250, 450}, {200, 450}})); // lower wing
    p.drawPolygon(polygon({{110, 260}, {150, 260}, {170, 170}, {130, 170}})); // tail fin
    QPainterPath body;
    body.moveTo(100, 260);
    body.lineTo(470, 250);
    body.cubicTo(540, 250, 540, 330, 470, 330);
    body.lineTo(120, 310);
    body.closeSubpath();
    c.solid(Qt::white);
    p.drawPath(body);
    c.hollow();
    // This wing is drawn after the body instead: its root at y = 270 lies inside the body, and the
    // fill removes the body's top edge there, so the wing seems nearer.
    c.solid(Qt::white);
    p.drawPolygon(polygon({{260, 270}, {330, 270}, {260, 130}, {210, 130}})); // upper wing
    c.hollow();
    for (int x : {360, 400, 440})                         // windows
        p.drawEllipse(QPointF(x, 280), 13, 13);
}

void truck(Canvas& c)
{
    auto& p = c.p;
    ground(c, 500);
    p.drawRect(60, 200, 300, 230);                        // the load box
    p.drawLine(60, 315, 360, 315);
    p.drawPolygon(polygon({{370, 430}, {370, 250}, {470, 250}, {540, 340}, {540, 430}})); // the cab
    p.drawPolygon(polygon({{390, 330}, {390, 270}, {460, 270}, {505, 330}}));           // its window
    p.drawRect(515, 380, 25, 25);                         // lamp
    // The white wheels cover the lower edges of box and cab at y = 430. The front one ends at x =
    // 460 + 48 = 508, clear of the lamp at 515.
    for (double x : {150.0, 290.0, 460.0}) {              // wheels
        ellipse(c, {x, 440}, 48, 48);
        p.drawEllipse(QPointF(x, 440), 18, 18);
    }
}

// ------------------------------------------------------------------ nature

void appleTree(Canvas& c)
{
    auto& p = c.p;
    ground(c, 540);
    QPainterPath trunk;
    trunk.moveTo(260, 540);
    trunk.lineTo(275, 330);
    trunk.lineTo(325, 330);
    trunk.lineTo(340, 540);
    trunk.closeSubpath();
    p.drawPath(trunk);
    QPainterPath crown;
    for (QPointF d : {QPointF(300, 170), QPointF(190, 240), QPointF(410, 240), QPointF(230, 330), QPointF(370, 330)}) {
        QPainterPath puff;
        puff.addEllipse(d, 110, 95);
        crown = crown.united(puff);
    }
    // The trunk goes up to y = 330, well inside the crown, and this fill hides its top.
    c.solid(Qt::white);
    p.drawPath(crown);
    c.hollow();
    // The apples are unfilled, so each must lie wholly inside the crown or the crown's edge would
    // show through it.
    for (QPointF a : {QPointF(200, 230), QPointF(300, 150), QPointF(400, 250), QPointF(270, 320), QPointF(380, 360), QPointF(170, 350)})
        p.drawEllipse(a, 24, 24);
    p.drawEllipse(QPointF(470, 515), 24, 24);             // one has fallen
}

void mushrooms(Canvas& c)
{
    ground(c, 520);
    // A cap is 1.6 times the size wide: these two span x = 64 to 336 and 352 to 528, which leaves
    // 16 pixels between them.
    mushroom(c, {200, 520}, 170);
    mushroom(c, {440, 520}, 110);
    auto& p = c.p;
    for (int x : {60, 320, 540})                          // grass
        p.drawPolygon(polygon({{double(x) - 20, 520}, {double(x) - 10, 470}, {double(x), 505}, {double(x) + 10, 460}, {double(x) + 20, 520}}));
}

void rainbow(Canvas& c)
{
    auto& p = c.p;
    // Five half circles around (300, 420), radii 260 down to 140, enclose four bands.
    for (int r = 260; r >= 140; r -= 30)                  // the bands
        p.drawArc(QRectF(300 - r, 420 - r, 2 * r, 2 * r), 0, 180 * 16);
    // The feet close the bands, from 300 - 260 = 40 to 300 - 140 = 160 and mirrored on the right,
    // so they depend on the radii above.
    p.drawLine(40, 420, 160, 420);
    p.drawLine(440, 420, 560, 420);
    for (QPointF cl : {QPointF(90, 430), QPointF(510, 430)}) { // clouds on its feet
        QPainterPath cloud;
        for (QPointF d : {QPointF(-45, 0), QPointF(0, -25), QPointF(45, 0), QPointF(0, 20)}) {
            QPainterPath puff;
            puff.addEllipse(cl + d, 45, 32);
            cloud = cloud.united(puff);
        }
        c.solid(Qt::white);
        p.drawPath(cloud);
        c.hollow();
    }
    // The rays end 45 + 32 = 77 pixels from the centre, at x = 597, just inside the page.
    sun(c, {520, 100}, 45);
}

// ------------------------------------------------------------------ seasons

void spring(Canvas& c)
{
    ground(c, 540);
    // The last argument must match the ground line's y, or the stems end above or below it.
    tulip(c, 150, 300, 540);
    tulip(c, 300, 250, 540);
    tulip(c, 450, 320, 540);
    sun(c, {90, 90}, 45);
    auto& p = c.p;
    QPainterPath bird;                                    // a bird back from the south
    bird.moveTo(400, 110);
    bird.quadTo(430, 80, 450, 115);
    bird.quadTo(470, 80, 500, 110);
    p.drawPath(bird);
}

void summer(Canvas& c)
{
    auto& p = c.p;
    sun(c, {480, 110}, 60);
    waves(p, 360);
    QPainterPath sand;
    sand.moveTo(0, 470);
    sand.cubicTo(200, 430, 400, 500, 600, 450);
    p.drawPath(sand);
    ball(c, {180, 500}, 55);
    QPainterPath sail;                                    // a little sailing boat
    sail.moveTo(300, 330);
    sail.lineTo(300, 220);
    sail.lineTo(360, 330);
    sail.closeSubpath();
    p.drawPath(sail);
    p.drawPolygon(polygon({{260, 335}, {380, 335}, {360, 355}, {280, 355}}));
    p.drawLine(300, 220, 300, 335);
    p.drawRect(430, 500, 70, 50);                         // a bucket
    // The box's centre is at y = 500, the bucket's rim, so the upper half of the ellipse ends
    // exactly on the rim's two corners.
    p.drawArc(QRectF(430, 470, 70, 60), 0, 180 * 16);
}

void autumn(Canvas& c)
{
    auto& p = c.p;
    ground(c, 540);
    // An umbrella, and leaves falling around it.
    QPainterPath canopy;
    canopy.moveTo(120, 260);
    canopy.cubicTo(130, 80, 470, 80, 480, 260);
    // Four scallops lead back from right to left. For i = 4 the curve bends at x = 435 and ends at
    // 390; for i = 1 it ends at 120, where the canopy began.
    for (int i = 4; i > 0; --i)
        canopy.quadTo(120 + 90 * i - 45, 225, 120 + 90 * (i - 1), 260);
    c.solid(Qt::white);
    p.drawPath(canopy);
    c.hollow();
    p.drawLine(300, 120, 300, 235);
    p.drawLine(300, 255, 300, 460);
    // The lower half of a circle around (270, 460); its right end meets the shaft at (300, 460)
    // and makes the hook.
    p.drawArc(QRectF(240, 430, 60, 60), 180 * 16, 180 * 16);
    for (QPointF leaf : {QPointF(90, 380), QPointF(480, 360), QPointF(180, 480), QPointF(420, 500), QPointF(520, 120)}) {
        drawLoop(p, leaf, leaf + QPointF(30, -45), leaf + QPointF(70, -40), leaf + QPointF(80, -30),
                 leaf + QPointF(60, 10), leaf + QPointF(25, 15));
        p.drawLine(leaf, leaf + QPointF(50, -20));
    }
    for (QPointF drop : {QPointF(160, 60), QPointF(260, 40), QPointF(380, 50), QPointF(60, 200)}) // raindrops
        drawLoop(p, drop, drop + QPointF(-15, 20), drop + QPointF(-15, 40), drop + QPointF(0, 40),
                 drop + QPointF(15, 40), drop + QPointF(15, 20));
}

void winter(Canvas& c)
{
    auto& p = c.p;
    ground(c, 540);
    p.drawRect(275, 470, 50, 70);                         // the fir tree's trunk
    for (int i = 0; i < 3; ++i) {                         // its tiers, lowest first
        // Tops are 250, 183, 116 and bottoms 480, 370, 260, so each white tier covers the tip of
        // the one before. Drawing them highest first would leave the tips showing.
        const double top = 250 - i * 67, bottom = 480 - i * 110, half = 190 - i * 45;
        c.solid(Qt::white);
        p.drawPolygon(polygon({{300 - half, bottom}, {300, top}, {300 + half, bottom}}));
        c.hollow();
    }
    QPolygonF star;                                       // a star on top
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, beginning straight up, alternate between radius 34 and 14,
        // which makes five spikes.
        const double r = i % 2 ? 14 : 34, a = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(300 + r * std::cos(a), 110 + r * std::sin(a));
    }
    c.solid(Qt::white);
    p.drawPolygon(star);
    c.hollow();
    for (QPointF b : {QPointF(250, 430), QPointF(360, 410), QPointF(290, 320), QPointF(330, 230)}) // baubles
        p.drawEllipse(b, 16, 16);
    p.drawRect(500, 470, 70, 70);                         // a present
    p.drawLine(535, 470, 535, 540);
    for (QPointF f : {QPointF(60, 80), QPointF(520, 90), QPointF(80, 330), QPointF(530, 300)}) // snowflakes
        for (int i = 0; i < 3; ++i) {
            // Three lines through the centre, 60 degrees apart, give six arms of 18 pixels.
            const double a = i * M_PI / 3;
            p.drawLine(QPointF(f.x() - 18 * std::cos(a), f.y() - 18 * std::sin(a)),
                       QPointF(f.x() + 18 * std::cos(a), f.y() + 18 * std::sin(a)));
        }
}

// Built during static initialisation, so another file's static initialiser must not count on it
// being filled yet.
const std::vector<PageDrawing> kMore = {
    {"11 dog.bmp", dog},
    {"12 hare.bmp", hare},
    {"13 owl.bmp", owl},
    {"14 turtle.bmp", turtle},
    {"15 duck.bmp", duck},
    {"16 train.bmp", train},
    {"17 plane.bmp", plane},
    {"18 truck.bmp", truck},
    {"19 apple tree.bmp", appleTree},
    {"20 mushrooms.bmp", mushrooms},
    {"21 rainbow.bmp", rainbow},
    {"22 spring.bmp", spring},
    {"23 summer.bmp", summer},
    {"24 autumn.bmp", autumn},
    {"25 winter.bmp", winter},
};

} // namespace

const std::vector<PageDrawing>& morePages()
{
    // A reference to the one table, valid until the program's statics are destroyed.
    return kMore;
}
