// The pictures for П to Я.
#include "letter_pictures.h"
#include "page_shapes.h"

#include <cmath>

namespace alphabet {

using namespace page_canvas;

// Draws the pictures, one function to each, straight onto the canvas it is given, in fixed page
// coordinates where y grows downwards. Nothing is returned or kept between calls, so the canvas is
// the one thing the functions share, and those that change its fill or clip put it back before
// they end. Depth comes from order alone: what is drawn later lies over what was drawn before, so
// moving a statement can change which part is in front. Many pictures are built round the line x =
// 448, with paired parts placed at 448 + side * offset for side -1 and 1.
void ringPyramid(Canvas& c) // пирамидка
{
    auto& p = c.p;
    p.drawRoundedRect(QRectF(330, 500, 236, 34), 10, 10); // the stand
    // The centres are 54 apart but each ring is 72 high, so neighbours overlap by 18 and the upper
    // one, drawn later, sits on the lower. The radius falls from 110 at y = 468 to 46 at y = 252,
    // still wider than the top piece's 34.
    for (int i = 0; i < 5; ++i)                           // the rings, biggest at the bottom
        ellipse(c, {448, 468 - i * 54.0}, 110 - i * 16.0, 36);
    ellipse(c, {448, 205}, 34, 30);                       // the top
    ellipse(c, {448, 168}, 14, 12);
}

void robot(Canvas& c) // робот
{
    auto& p = c.p;
    p.drawLine(448, 150, 448, 105);                       // antenna
    p.drawEllipse(QPointF(448, 95), 14, 14);
    // The ears are 18 wide and touch the head exactly: 350 + 18 = 368 is its left edge, and 528 is
    // its right one. Widening the head means moving them too.
    for (double x : {350.0, 528.0})                       // ears
        p.drawRect(QRectF(x, 180, 18, 44));
    p.drawRoundedRect(QRectF(368, 150, 160, 110), 16, 16); // head
    for (double side : {-1.0, 1.0}) {
        p.drawEllipse(QPointF(448 + side * 38, 192), 20, 20);
        dot(c, {448 + side * 38, 192}, 8);
    }
    p.drawRect(QRectF(408, 222, 80, 22));                 // mouth, and its teeth
    for (double x : {428.0, 448.0, 468.0})
        p.drawLine(QPointF(x, 222), QPointF(x, 244));
    p.drawRect(QRectF(428, 260, 40, 20));                 // neck
    // The arms span 318 to 350 and 546 to 578, which leaves a gap of 2 on each side of the body's
    // 352 to 544.
    for (double x : {318.0, 546.0}) {                     // arms and hands
        p.drawRoundedRect(QRectF(x, 292, 32, 110), 12, 12);
        p.drawEllipse(QPointF(x + 16, 418), 20, 18);
    }
    // Each foot starts 10 left of its leg and is 62 wide against 42, so it sticks out by 10 on
    // both sides. The legs start at y = 450, just where the body ends.
    for (double x : {388.0, 466.0}) {                     // legs and feet
        p.drawRect(QRectF(x, 450, 42, 70));
        p.drawRoundedRect(QRectF(x - 10, 520, 62, 26), 10, 10);
    }
    p.drawRoundedRect(QRectF(352, 280, 192, 170), 14, 14); // body
    p.drawRoundedRect(QRectF(388, 310, 120, 70), 10, 10);  // its panel
    for (double x : {415.0, 448.0, 481.0})
        p.drawEllipse(QPointF(x, 345), 12, 12);
    // Two curves that mirror each other about x = 448: the control points 410 and 420 on the left
    // answer to 486 and 476 on the right. The second ends where the first began, which closes the
    // outline.
    QPainterPath heart;
    heart.moveTo(448, 435);
    heart.cubicTo(410, 410, 420, 385, 448, 400);
    heart.cubicTo(476, 385, 486, 410, 448, 435);
    p.drawPath(heart);
}

void sun(Canvas& c) // солнце
{
    // The qualified name picks the shared shape with a centre and a size, not this function of the
    // same name. The face is then centred on the same x = 450, with the eyes 30 to either side.
    page_canvas::sun(c, {450, 300}, 95);
    dot(c, {420, 280}, 10);
    dot(c, {480, 280}, 10);
    smile(c, {450, 330}, 60);
}

void cake(Canvas& c) // торт
{
    auto& p = c.p;
    p.drawEllipse(QPointF(448, 505), 150, 26);            // the plate
    // Two tiers, each a cylinder with cream dripping over its top.
    const struct { double top, bottom, rx; } tiers[] = {{395, 495, 118}, {300, 395, 80}};
    // The lower tier has to come first, because the upper one's rounded base reaches 18 below y =
    // 395 and must lie over the lower one's top.
    for (const auto& t : tiers) {
        QPainterPath side;
        side.moveTo(448 - t.rx, t.top);
        side.lineTo(448 - t.rx, t.bottom);
        // Starting at 180 degrees, the left end, and sweeping 180 counterclockwise takes the arc
        // through the bottom to the right end, so the front of the base bulges downwards. Its box
        // is centred on t.bottom, so it begins just where the line before it stopped.
        side.arcTo(QRectF(448 - t.rx, t.bottom - 18, 2 * t.rx, 36), 180, 180);
        side.lineTo(448 + t.rx, t.top);
        over(c, side);
        QPainterPath cream;
        cream.moveTo(448 - t.rx, t.top);
        const int drips = 5;
        for (int i = 0; i < drips; ++i) {
            // The division is done in doubles, so the drips share the width exactly. For the lower
            // tier w = 236 / 5 = 47.2, and the last drip ends at 330 + 236 = 566, the tier's right
            // edge.
            const double x0 = 448 - t.rx + 2 * t.rx * i / drips, w = 2 * t.rx / drips;
            // Each drip starts where the last one ended, 18 below the top; just the first starts
            // at the top itself. The control points at 45 pull the curve down to about 38, not to
            // 45, since a cubic doesn't reach them.
            cream.cubicTo(x0 + w * 0.1, t.top + 45, x0 + w * 0.9, t.top + 45, x0 + w, t.top + 18);
        }
        p.drawPath(cream);
        ellipse(c, {448, t.top}, t.rx, 18);
    }
    // The candles end at y = 298, inside the top tier's upper ellipse, which spans 282 to 318, so
    // they seem to stand on its surface.
    for (double x : {408.0, 448.0, 488.0}) {              // candles and their flames
        p.drawRect(QRectF(x - 10, 230, 20, 68));
        drawLoop(p, {x, 185}, {x - 18, 205}, {x - 14, 222}, {x, 222}, {x + 14, 222}, {x + 18, 205});
    }
}

void snail(Canvas& c) // улитка
{
    auto& p = c.p;
    ground(c, 470, 300);
    QPainterPath body;                                    // from the head to the tail's tip
    body.moveTo(340, 468);
    body.cubicTo(318, 430, 328, 335, 372, 332);
    body.cubicTo(405, 332, 412, 380, 412, 420);
    body.lineTo(555, 425);
    body.cubicTo(585, 430, 595, 465, 580, 468);
    body.closeSubpath();
    p.drawPath(body);
    // The factor 2.5 spreads the feelers apart: they leave the head 24 apart, at x = 360 and 384,
    // and end 60 apart, at 330 and 390.
    for (double dx : {-12.0, 12.0}) {                     // feelers
        p.drawLine(QPointF(372 + dx, 334), QPointF(360 + 2.5 * dx, 270));
        dot(c, {360 + 2.5 * dx, 266}, 8);
    }
    dot(c, {362, 360}, 6);
    smile(c, {352, 395}, 24);
    const QPointF centre(482, 345);
    // The shell comes after the body so that it rests on the snail's back.
    ellipse(c, centre, 95, 95);                           // the shell, and its spiral
    QPainterPath spiral;
    const double turns = 2.25;
    for (int i = 0; i <= 200; ++i) {
        // The angle starts at the top, as y grows downwards, and makes 2.25 turns, so it ends
        // pointing right. The radius grows from 10 to 95, the shell's own radius, so the spiral's
        // end meets the shell's edge at (577, 345). Change the shell's size and the 85 must change
        // with it.
        const double t = i / 200.0, a = -M_PI / 2 + t * turns * 2 * M_PI, r = 10 + t * 85;
        const QPointF pt = centre + QPointF(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            spiral.moveTo(pt);
        else
            spiral.lineTo(pt);
    }
    p.drawPath(spiral);
}

void flamingo(Canvas& c) // фламинго, standing on one leg
{
    auto& p = c.p;
    waves(p, 555, 300, 75);
    // Both legs start at y = 345, inside the body's ellipse, which reaches down to 352. Being
    // drawn first, their upper ends are covered by the bird.
    p.drawLine(470, 345, 470, 540);                       // the leg it stands on
    p.drawPolygon(polygon({{470, 540}, {445, 552}, {495, 552}}));
    QPolygonF bent;                                       // the other, folded up
    bent << QPointF(485, 345) << QPointF(525, 420) << QPointF(470, 440);
    p.drawPolyline(bent);
    QPainterPath neck;
    neck.moveTo(400, 290);
    neck.cubicTo(330, 250, 420, 200, 400, 150);
    neck.cubicTo(390, 125, 370, 120, 360, 130);
    // Neck, body and head are united into one shape before drawing, so no outlines cross where
    // they overlap. This needs them to overlap: the neck's curve starts inside the body and ends
    // inside the head.
    QPainterPath bird = band(neck, 24);
    QPainterPath body;
    body.addEllipse(QPointF(470, 300), 90, 52);
    bird = bird.united(body);
    QPainterPath head;
    head.addEllipse(QPointF(362, 132), 26, 22);
    bird = bird.united(head);
    over(c, bird.simplified());
    drawLoop(p, {430, 285}, {470, 250}, {540, 260}, {570, 310}, {520, 320}, {470, 320}); // wing
    QPainterPath beak;
    beak.moveTo(340, 125);
    beak.cubicTo(320, 125, 312, 140, 318, 165);
    beak.cubicTo(325, 155, 335, 150, 345, 148);
    beak.closeSubpath();
    // The beak is kept out of the union so that it has its own outline, and it overlaps the head's
    // left edge at x = 336 to leave no gap.
    over(c, beak);
    dot(c, {364, 125}, 6);
}

void hamster(Canvas& c) // хомяк, with a seed in its paws
{
    auto& p = c.p;
    for (double side : {-1.0, 1.0}) {                     // ears and feet, under the body
        ellipse(c, {448 + side * 78, 228}, 30, 30);
        p.drawEllipse(QPointF(448 + side * 78, 228), 15, 15);
        ellipse(c, {448 + side * 55, 495}, 36, 18, false);
    }
    ellipse(c, {448, 360}, 120, 135);                     // body
    ellipse(c, {448, 432}, 70, 58, false);                // tummy
    for (double side : {-1.0, 1.0}) {
        p.drawEllipse(QPointF(448 + side * 72, 345), 32, 24); // full cheeks
        dot(c, {448 + side * 40, 298}, 10);
    }
    // The black fill is meant for the nose alone, so hollow() has to follow before anything else
    // is drawn.
    c.solid(Qt::black);
    p.drawPolygon(polygon({{438, 318}, {458, 318}, {448, 330}})); // nose
    c.hollow();
    // Qt takes arc angles in sixteenths of a degree, counterclockwise from three o'clock. From 200
    // through 140 degrees the arc runs by way of the bottom to 340, a small cup; two side by side
    // make the mouth.
    p.drawArc(QRectF(428, 322, 20, 18), 200 * 16, 140 * 16);
    p.drawArc(QRectF(448, 322, 20, 18), 200 * 16, 140 * 16);
    drawLoop(p, {448, 368}, {428, 380}, {428, 420}, {448, 428}, {468, 420}, {468, 380}); // the seed
    // The paws come after the seed so that they lie over its edges and seem to hold it.
    for (double side : {-1.0, 1.0})                       // paws round it
        ellipse(c, {448 + side * 26, 402}, 16, 13);
}

void chick(Canvas& c) // цыплёнок, just out of its egg
{
    auto& p = c.p;
    ground(c, 520, 300);
    ellipse(c, {448, 300}, 88, 85, false);                // head and body in one
    for (double side : {-1.0, 1.0})                       // tuft
        drawLoop(p, {448, 216}, {448 + side * 10, 180}, {448 + side * 30, 180}, {448 + side * 28, 195},
                 {448 + side * 25, 205}, {448 + side * 10, 212});
    dot(c, {420, 280}, 9);
    dot(c, {476, 280}, 9);
    p.drawPolygon(polygon({{430, 305}, {448, 292}, {466, 305}, {448, 322}})); // beak
    p.drawLine(430, 305, 466, 305);
    QPainterPath shell;                                   // the lower half of the shell, jagged
    shell.moveTo(340, 350);
    const int teeth = 7;
    // Each round adds a point and a return to y = 350, with odd points up at 322 and even ones
    // down at 378. With 7 teeth the first and last both point up, so the edge is symmetrical; an
    // even number would make it lopsided.
    for (int i = 1; i <= teeth; ++i) {
        shell.lineTo(340 + (i - 0.5) * 216 / teeth, i % 2 ? 322 : 378);
        // 216.0 keeps this from being an integer division: the first tooth ends 30.86 along, where
        // 216 / 7 in integers gives 30. The last lands on x = 556, where the shell's curve takes
        // over.
        shell.lineTo(340 + i * 216.0 / teeth, 350);
    }
    shell.cubicTo(556, 450, 500, 515, 448, 515);
    shell.cubicTo(396, 515, 340, 450, 340, 350);
    over(c, shell);
}

void teapot(Canvas& c) // чайник
{
    auto& p = c.p;
    // The path is left open at its right end, where the body drawn later covers it.
    QPainterPath spout;                                   // under the body
    spout.moveTo(380, 400);
    spout.cubicTo(340, 390, 330, 320, 315, 285);
    spout.lineTo(340, 275);
    spout.cubicTo(355, 310, 370, 340, 395, 345);
    p.drawPath(spout);
    QPainterPath handle;                                  // on the other side
    handle.moveTo(540, 320);
    handle.cubicTo(605, 305, 605, 440, 545, 430);
    over(c, band(handle, 20));
    // The foot spans y = 445 to 479 and the body ends at 460, so 19 of it stays in view.
    p.drawRoundedRect(QRectF(385, 445, 150, 34), 8, 8);  // the foot, under the body
    QPainterPath body;
    body.moveTo(370, 460);
    body.cubicTo(330, 400, 350, 300, 460, 290);
    body.cubicTo(570, 300, 590, 400, 550, 460);
    body.closeSubpath();
    over(c, body);
    QPainterPath lid;
    lid.moveTo(395, 295);
    lid.cubicTo(400, 235, 520, 235, 525, 295);
    lid.closeSubpath();
    over(c, lid);
    ellipse(c, {460, 235}, 18, 14);                       // knob
    for (QPointF d : {QPointF(420, 350), QPointF(500, 350), QPointF(460, 400), QPointF(400, 420), QPointF(520, 420)})
        p.drawEllipse(d, 15, 15);                         // spots
    for (double x : {310.0, 340.0}) {                     // steam
        QPainterPath steam;
        steam.moveTo(x, 250);
        steam.cubicTo(x - 20, 220, x + 20, 200, x, 170);
        p.drawPath(steam);
    }
}

void balloons(Canvas& c) // шарики
{
    auto& p = c.p;
    // Here knot is the x at which the string ends, at y = 570. The little triangle under the
    // balloon takes its place from centre alone.
    const struct { QPointF centre; double knot; } balloon[] = {
        {{390, 190}, 380}, {{510, 160}, 540}, {{455, 300}, 470}};
    for (const auto& b : balloon) {
        QPainterPath string;                              // strings hang apart: the sky stays one area
        string.moveTo(b.centre + QPointF(0, 96));
        string.cubicTo(b.centre.x() - 20, 420, b.knot + 20, 480, b.knot, 570);
        p.drawPath(string);
    }
    // A second loop, so that all the strings lie behind all the balloons. The order in the table
    // matters as well: the third balloon overlaps the first two and is drawn in front of them.
    for (const auto& b : balloon) {
        // The triangle's tip is at 82 and the balloon reaches 84 below its centre, so the two
        // join. The string starts at 96, within the triangle, which ends at 98.
        p.drawPolygon(polygon({b.centre + QPointF(0, 82), b.centre + QPointF(-12, 98), b.centre + QPointF(12, 98)}));
        ellipse(c, b.centre, 66, 84);
        p.drawArc(QRectF(b.centre.x() - 45, b.centre.y() - 60, 60, 80), 100 * 16, 70 * 16); // a shine
    }
}

void puppy(Canvas& c) // щенок
{
    auto& p = c.p;
    p.drawRoundedRect(QRectF(378, 380, 140, 32), 12, 12); // collar and its tag, under the head
    p.drawEllipse(QPointF(448, 432), 20, 20);
    ellipse(c, {448, 290}, 106, 102);                     // head
    over(c, turnedEllipse({338, 308}, 34, 78, 15));      // ears
    over(c, turnedEllipse({558, 308}, 34, 78, -15));
    // Patch, eye and pupil go from large to small, each over the last; in another order the patch
    // would cover the eye.
    ellipse(c, {484, 264}, 36, 34, false);                // a patch round one eye
    ellipse(c, {484, 264}, 15, 15);
    dot(c, {487, 266}, 7);
    dot(c, {412, 264}, 10);
    ellipse(c, {448, 338}, 58, 42);                       // muzzle
    // The tongue is open along the top, and the mouth's arcs are drawn after it, so they run
    // across its upper end.
    QPainterPath tongue;
    tongue.moveTo(432, 352);
    tongue.cubicTo(428, 398, 468, 398, 464, 352);
    over(c, tongue);
    p.drawLine(448, 358, 448, 378);
    c.solid(Qt::black);
    p.drawEllipse(QPointF(448, 318), 18, 12);             // nose
    c.hollow();
    p.drawArc(QRectF(418, 330, 30, 26), 200 * 16, 140 * 16);
    p.drawArc(QRectF(448, 330, 30, 26), 200 * 16, 140 * 16);
}

void appleCore(Canvas& c) // съел: what is left of an apple
{
    auto& p = c.p;
    QPainterPath core;
    // The outline runs clockwise from the stem, and its left half mirrors the right about x = 448,
    // as 366 does 530 and 371 does 525. Move a point on one side and its partner must move too.
    core.moveTo(448, 105);
    core.cubicTo(490, 85, 545, 100, 530, 150);            // the top, as the apple had it
    core.cubicTo(480, 190, 480, 290, 525, 340);           // a bitten side
    core.cubicTo(545, 380, 490, 400, 448, 390);
    core.cubicTo(406, 400, 351, 380, 371, 340);           // the bottom
    core.cubicTo(416, 290, 416, 190, 366, 150);           // the other bitten side
    core.cubicTo(351, 100, 406, 85, 448, 105);
    p.drawPath(core);
    p.drawLine(QPointF(448, 105), QPointF(460, 60));      // stem and leaf
    drawLoop(p, {458, 72}, {480, 40}, {520, 40}, {535, 45}, {515, 75}, {480, 82});
    // The points with side * 0 stay on x = 448 for both pips, so they lie back to back along the
    // middle.
    for (double side : {-1.0, 1.0})                       // pips
        drawLoop(p, {448 + side * 10, 220}, {448 + side * 22, 235}, {448 + side * 22, 255}, {448 + side * 10, 262},
                 {448 + side * 0, 255}, {448 + side * 0, 235});
}

void cheese(Canvas& c) // сыр, a wedge with holes
{
    auto& p = c.p;
    // Each low corner is 130 straight below its upper one, which gives the wedge the same
    // thickness throughout. The three faces use the same named corners, so their edges meet
    // wherever a corner is moved.
    const QPointF a(320, 250), b(540, 250), apex(560, 130), aLow(320, 380), bLow(540, 380), apexLow(560, 260);
    p.drawPolygon(polygon({a, b, bLow, aLow}));           // front
    p.drawPolygon(polygon({b, apex, apexLow, bLow}));     // side
    p.drawPolygon(polygon({a, apex, b}));                 // top
    for (QPointF h : {QPointF(370, 300), QPointF(450, 335), QPointF(500, 290), QPointF(400, 355)})
        p.drawEllipse(h, 22, 17);                         // holes in front
    // The second hole has little room: it reaches x = 549, and the edge from b to apex is at about
    // 551 at that height.
    for (QPointF h : {QPointF(490, 218), QPointF(535, 185)})
        p.drawEllipse(h, 14, 9);                          // and on top
}

void goose(Canvas& c) // гусь
{
    auto& p = c.p;
    // The legs begin at y = 330, above the body's lowest edge at 350, so the bird drawn later
    // hides where they start.
    for (double x : {455.0, 500.0}) {                     // legs and webbed feet
        p.drawLine(QPointF(x, 330), QPointF(x, 395));
        p.drawPolygon(polygon({{x, 390}, {x - 30, 410}, {x + 10, 410}}));
    }
    QPainterPath neck;
    neck.moveTo(420, 280);
    neck.cubicTo(380, 220, 390, 150, 380, 110);
    QPainterPath bird = band(neck, 34);
    QPainterPath body;
    body.moveTo(400, 290);
    body.cubicTo(400, 220, 500, 230, 590, 220);           // the back, up to the tail
    body.cubicTo(580, 300, 540, 350, 470, 350);
    body.cubicTo(420, 350, 400, 320, 400, 290);
    bird = bird.united(body);
    QPainterPath head;
    head.addEllipse(QPointF(378, 105), 32, 28);
    bird = bird.united(head);
    // The beak's back edge, at x = 355, lies inside the head, which begins at 346. It must be
    // drawn before the bird, or that edge would show as a line across the face.
    p.drawPolygon(polygon({{355, 95}, {312, 112}, {355, 122}})); // beak, under the head
    over(c, bird.simplified());
    dot(c, {372, 96}, 6);
    drawLoop(p, {450, 270}, {490, 240}, {560, 250}, {575, 255}, {540, 310}, {480, 315}); // wing
}

void excavator(Canvas& c) // экскаватор
{
    auto& p = c.p;
    ground(c, 520, 300);
    // The corner radius 31 is half the height of 62, which makes the ends half circles. The
    // wheels' centres are at 486, the middle of the track.
    p.drawRoundedRect(QRectF(315, 455, 210, 62), 31, 31); // the track
    for (double x : {350.0, 397.0, 443.0, 490.0})
        p.drawEllipse(QPointF(x, 486), 17, 17);
    p.drawRect(QRectF(330, 395, 185, 60));                // body
    p.drawRect(QRectF(345, 300, 95, 95));                 // cab and its window
    p.drawRect(QRectF(362, 317, 60, 50));
    // The boom's end and the stick's start are the same point, (530, 230). Uniting the two bands
    // removes the lines where they cross, and the pin is then drawn on that elbow.
    QPainterPath boom;                                    // the arm, in two parts
    boom.moveTo(470, 395);
    boom.lineTo(530, 230);
    QPainterPath stick;
    stick.moveTo(530, 230);
    stick.lineTo(570, 390);
    QPainterPath arm = band(boom, 28).united(band(stick, 24));
    over(c, arm.simplified());
    ellipse(c, {530, 230}, 12, 12);
    // The bucket starts at y = 385, 5 above the stick's end, and comes last so that it covers that
    // end.
    over(c, polygon({{548, 385}, {592, 385}, {592, 440}, {530, 440}})); // the bucket
}

void spinningTop(Canvas& c) // юла
{
    auto& p = c.p;
    ground(c, 520, 300);
    p.drawRoundedRect(QRectF(436, 160, 24, 90), 8, 8);    // the handle
    ellipse(c, {448, 152}, 20, 18);
    QPainterPath body;
    body.moveTo(330, 340);
    body.cubicTo(330, 220, 566, 220, 566, 340);
    body.cubicTo(566, 420, 480, 450, 448, 518);
    body.cubicTo(416, 450, 330, 420, 330, 340);
    over(c, body);
    // The stripes run from x = 300 to 596, well past the body's 330 to 566, and the clip trims
    // them to its curve, so they needn't be worked out for each height.
    p.setClipPath(body);                                  // stripes end at its edge
    for (double y : {300.0, 360.0, 420.0})
        p.drawArc(QRectF(300, y - 40, 296, 80), 180 * 16, 180 * 16);
    // The clip has to go before the marks of spinning are drawn: they start 128 from the middle
    // and the body reaches just 118, so they would vanish.
    p.setClipping(false);
    // The stripes may have run over the inner half of the outline. drawPath also fills with the
    // current brush, so the brush must be empty here or the stripes would be covered.
    p.drawPath(body);                                     // its outline again, whole
    for (double side : {-1.0, 1.0})                       // it spins
        for (double y : {300.0, 345.0})
            p.drawLine(QPointF(448 + side * 128, y), QPointF(448 + side * 148, y + 8));
}

void apple(Canvas& c) // яблоко
{
    // As with the sun, the qualified name means the shared shape, which takes a centre and a size.
    page_canvas::apple(c, {450, 330}, 110);
}

} // namespace alphabet
