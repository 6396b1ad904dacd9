// The pictures for А to О.
#include "letter_pictures.h"
#include "page_shapes.h"

#include <cmath>

namespace alphabet {

using namespace page_canvas;

// Slice and rind both begin and end on y 250, so the slice's straight top edge closes the open
// rind curve too. At its lowest the outer curve reaches (250 + 3 * 500 + 3 * 500 + 250) / 8 =
// 437.5 and the inner one 407.5, which matches the 30 units between their ends.
void watermelon(Canvas& c) // арбуз, a slice of it
{
    auto& p = c.p;
    QPainterPath slice;
    slice.moveTo(305, 250);
    slice.cubicTo(315, 500, 585, 500, 595, 250);
    slice.closeSubpath();
    p.drawPath(slice);
    QPainterPath rind;
    rind.moveTo(335, 250);
    rind.cubicTo(345, 460, 555, 460, 565, 250);
    p.drawPath(rind);
    for (QPointF s : {QPointF(390, 300), QPointF(450, 350), QPointF(510, 300), QPointF(450, 280)})
        dot(c, s, 8);
}

void drum(Canvas& c) // барабан
{
    auto& p = c.p;
    // The hoops, cord, skin and sides are all worked out from these values, so the drum can be
    // resized here. The sticks have heights of their own and would need moving with the top.
    constexpr double cx = 448, rx = 118, ry = 34, top = 270, bottom = 470, rim = 24;
    // y of the front edge of an ellipse across the drum at height y0, at x.
    auto front = [&](double y0, double x) { return y0 + ry * std::sqrt(std::max(0.0, 1 - std::pow((x - cx) / rx, 2))); };
    // The sides and the front half of the bottom edge, left open at the top because the skin
    // closes it later. Qt counts angles anticlockwise, so 180 degrees on from 180 runs from the
    // left end through the lowest point to the right end.
    QPainterPath body;
    body.moveTo(cx - rx, top);
    body.lineTo(cx - rx, bottom);
    body.arcTo(QRectF(cx - rx, bottom - ry, 2 * rx, 2 * ry), 180, 180);
    body.lineTo(cx + rx, top);
    p.drawPath(body);
    for (double y0 : {top + rim, bottom - rim}) {         // the two hoops
        QPainterPath hoop;
        // Starts at the arc's own first point; from anywhere else arcTo would add a straight line
        // to reach it.
        hoop.moveTo(cx - rx, y0);
        hoop.arcTo(QRectF(cx - rx, y0 - ry, 2 * rx, 2 * ry), 180, 180);
        p.drawPath(hoop);
    }
    QPolygonF cord;                                       // the zigzag cord between the hoops
    for (int i = 0; i <= 6; ++i) {
        // Seven points from x 330 to 566, even ones on the upper hoop and odd ones on the lower.
        // The middle one, i = 3, is at x 448 and y 446 + 34 = 480. At the two ends the square root
        // in front() is of about zero, and its clamp stops rounding from making that negative.
        const double x = cx - rx + 2 * rx * i / 6;
        cord << QPointF(x, i % 2 ? front(bottom - rim, x) : front(top + rim, x));
    }
    p.drawPolyline(cord);
    // Drawn after the body and the cord, since it supplies the edge that closes the body's top.
    ellipse(c, {cx, top}, rx, ry);                        // the skin on top
    for (double side : {-1.0, 1.0}) {                     // the sticks, crossed over it
        QPainterPath stick;
        // Side -1 runs from x 558 to 408 and side 1 from 338 to 488, so the sticks cross at x 448.
        // Both end at y 255, on the skin, which spans 236 to 304.
        stick.moveTo(cx - side * 110, 110);
        stick.lineTo(cx + side * 40, 255);
        over(c, band(stick, 18));
        ellipse(c, {cx - side * 110, 110}, 20, 20);
    }
}

void grapes(Canvas& c) // виноград
{
    auto& p = c.p;
    QPainterPath stem;
    stem.moveTo(448, 210);
    stem.cubicTo(450, 170, 470, 140, 490, 120);
    over(c, band(stem, 16));
    drawLoop(p, {462, 170}, {480, 110}, {560, 100}, {585, 120}, {560, 180}, {500, 195}); // the leaf
    p.drawLine(QPointF(468, 168), QPointF(560, 130));
    const double r = 33;                                  // the berries, front rows last
    const int rows[] = {4, 3, 4, 3, 2, 1};
    for (int row = 0; row < 6; ++row)
        for (int i = 0; i < rows[row]; ++i) {
            // Centres the row on x 448: four berries stand at 361, 419, 477 and 535, three at 390,
            // 448 and 506, in the gaps between them. Dividing by 2.0 keeps the half step that
            // whole-number division would drop. Berries 66 across stand 58 apart in rows 50 apart,
            // so neighbours overlap.
            const double x = 448 + (i - (rows[row] - 1) / 2.0) * 58;
            ellipse(c, {x, 235 + row * 50.0}, r, r);
        }
}

void mushroom(Canvas& c) // гриб
{
    // The qualified name calls the shared shape, not this function. Its point and the ground line
    // below both use y 470, so move them together.
    page_canvas::mushroom(c, {440, 470}, 140);
    c.p.drawLine(300, 470, 590, 470);
}

void dolphin(Canvas& c) // дельфин, jumping over the waves
{
    auto& p = c.p;
    waves(p, 480, 300, 75);
    // Fin, flipper and tail come before the body, whose white shape then hides their roots. The
    // tail starts at y 325 and the body ends at y 340, so the join is covered; shortening the body
    // would bare it.
    QPainterPath fin;                                     // the fin on its back, under the body
    fin.moveTo(440, 185);
    fin.cubicTo(455, 145, 485, 125, 515, 118);
    fin.cubicTo(500, 145, 500, 170, 512, 200);
    fin.closeSubpath();
    p.drawPath(fin);
    drawLoop(p, {410, 238}, {405, 270}, {410, 295}, {440, 310}, {440, 280}, {445, 250}); // flipper
    QPainterPath tail;                                    // the tail's two blades
    tail.moveTo(552, 325);
    tail.cubicTo(535, 345, 515, 360, 505, 385);
    tail.cubicTo(530, 380, 550, 372, 563, 362);
    tail.cubicTo(572, 375, 582, 390, 590, 402);
    tail.cubicTo(592, 370, 585, 345, 575, 325);
    tail.closeSubpath();
    p.drawPath(tail);
    QPainterPath body;
    body.moveTo(318, 242);                                // the snout's tip
    body.cubicTo(325, 228, 345, 215, 365, 205);
    body.cubicTo(420, 160, 520, 165, 560, 260);           // head and back
    body.cubicTo(570, 290, 574, 315, 572, 340);           // down to the tail
    body.lineTo(554, 340);
    body.cubicTo(545, 290, 510, 250, 450, 240);           // the belly
    body.cubicTo(400, 235, 360, 250, 340, 252);
    body.cubicTo(330, 252, 322, 250, 318, 242);
    body.closeSubpath();
    over(c, body);
    p.drawLine(QPointF(320, 243), QPointF(348, 238));     // mouth
    dot(c, {378, 215}, 8);
    for (QPointF d : {QPointF(330, 420), QPointF(365, 400), QPointF(570, 440)}) // splashes
        p.drawEllipse(d, 12, 16);
}

// The face is symmetrical about x 448: a point at x on one side has its partner at 896 - x, as
// with 340 and 556 or 308 and 588. Change such points in pairs.
void raccoon(Canvas& c) // енот
{
    auto& p = c.p;
    for (double side : {-1.0, 1.0}) {                     // ears, under the head
        const double x = 448 + side * 78;
        p.drawPolygon(polygon({{x - 42, 240}, {x + side * 12, 150}, {x + 42, 240}}));
        p.drawPolygon(polygon({{x - 20, 232}, {x + side * 6, 185}, {x + 20, 232}}));
    }
    QPainterPath head;                                    // a round head with tufts of fur at the cheeks
    head.moveTo(340, 290);
    head.cubicTo(345, 195, 551, 195, 556, 290);
    head.lineTo(588, 330);
    head.lineTo(556, 335);
    head.lineTo(572, 362);
    head.cubicTo(540, 385, 495, 405, 448, 410);
    head.cubicTo(401, 405, 356, 385, 324, 362);
    head.lineTo(340, 335);
    head.lineTo(308, 330);
    head.closeSubpath();
    over(c, head);
    // The two ellipses reach 56 from centres 50 off the middle, so they overlap by 12 and unite
    // into one outline. Drawn separately, they would leave crossing lines between the eyes.
    QPainterPath mask;                                    // the dark band over the eyes
    for (double side : {-1.0, 1.0}) {
        QPainterPath half;
        half.addEllipse(QPointF(448 + side * 50, 295), 56, 42);
        mask = mask.united(half);
    }
    over(c, mask);
    p.drawLine(448, 222, 448, 258);                       // the stripe down the forehead
    for (double side : {-1.0, 1.0}) {
        ellipse(c, {448 + side * 52, 292}, 18, 18);
        dot(c, {448 + side * 52, 294}, 8);
    }
    ellipse(c, {448, 360}, 46, 34);                       // muzzle
    c.solid(Qt::black);
    p.drawEllipse(QPointF(448, 344), 16, 11);             // nose
    c.hollow();
    smile(c, {448, 370}, 32);
}

// The order builds the depth: feet, apple, coat, then face. The coat hides the lower part of the
// apple, and the face covers the coat's front edge.
void hedgehog(Canvas& c) // ёж, with an apple on its prickles
{
    auto& p = c.p;
    ground(c, 470, 300);
    for (double x : {395.0, 515.0})                       // feet, under the body
        ellipse(c, {x, 458}, 28, 13, false);
    QPolygonF coat;                                       // the prickly back
    const QPointF centre(462, 455);
    for (int i = 0; i <= 24; ++i) {
        // Goes from 194.4 degrees to 360, which is over the top because y grows downwards. Odd
        // points at 155 are the prickles and even ones at 125 the dips between them, so the 25
        // points give 12 prickles and end on a dip at both sides. The factor 0.8 below narrows the
        // arch.
        const double a = M_PI * (1.08 + 0.92 * i / 24.0), r = i % 2 ? 155 : 125;
        coat << QPointF(centre.x() + r * 0.8 * std::cos(a), centre.y() + r * std::sin(a));
    }
    // Carries the flat underside left along y 455; the polygon then closes itself up to the first
    // point.
    coat << QPointF(380, 455);
    page_canvas::apple(c, {470, 262}, 48);                // the apple first: the prickles hold it
    c.solid(Qt::white);
    p.drawPolygon(coat);
    c.hollow();
    QPainterPath face;
    face.moveTo(312, 412);                                // the nose's tip
    face.cubicTo(340, 360, 400, 330, 440, 345);
    face.cubicTo(480, 360, 480, 440, 440, 452);
    face.cubicTo(400, 460, 340, 440, 312, 412);
    over(c, face);
    dot(c, {316, 410}, 10);                               // nose
    dot(c, {385, 378}, 8);                                // eye
    // QPainter takes arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
    // ear is therefore an upper half, and the mouth's 200 to 320 degrees lie along the bottom.
    p.drawArc(QRectF(415, 330, 34, 30), 0, 180 * 16);    // ear
    p.drawArc(QRectF(335, 405, 40, 24), 200 * 16, 120 * 16); // mouth
}

void giraffe(Canvas& c) // жираф
{
    auto& p = c.p;
    ground(c, 565, 300);
    for (double x : {415.0, 515.0}) {                     // legs in pairs, under the body
        // The far leg spans x + 9 to x + 35 and the near one x - 13 to x + 13, so the near leg's
        // white fill hides the 4 units they share. The far leg also stops 5 higher, which sets it
        // further back.
        p.drawRoundedRect(QRectF(x + 9, 400, 26, 160), 10, 10); // the far leg
        c.solid(Qt::white);
        p.drawRoundedRect(QRectF(x - 13, 400, 26, 165), 10, 10);
        c.hollow();
    }
    QPainterPath tail;
    tail.moveTo(575, 370);
    tail.cubicTo(590, 400, 590, 430, 585, 460);
    p.drawPath(tail);
    dot(c, {585, 465}, 9);
    // Comes before the body and the head, which cover its lower and upper ends.
    over(c, polygon({{405, 385}, {360, 140}, {400, 140}, {460, 375}})); // neck
    ellipse(c, {490, 385}, 95, 50);                       // body
    for (double x : {365.0, 395.0}) {                     // horns, under the head
        p.drawLine(QPointF(x, 100), QPointF(x + 5, 60));
        dot(c, {x + 5, 58}, 9);
    }
    p.drawEllipse(QPointF(420, 112), 22, 12);             // ear
    over(c, turnedEllipse({365, 120}, 55, 32, -15));      // head
    dot(c, {372, 108}, 7);
    dot(c, {320, 130}, 5);                                // nostril
    for (QPointF s : {QPointF(395, 190), QPointF(410, 260), QPointF(428, 330), QPointF(460, 370),
                      QPointF(520, 400), QPointF(540, 355), QPointF(490, 360)}) // spots
        p.drawEllipse(s, 16, 13);
}

void star(Canvas& c) // звезда
{
    auto& p = c.p;
    QPolygonF big;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, with tips at 145 and inner corners at 62. The start at -90
        // degrees puts the first tip straight up, at (448, 175). The little stars are made the
        // same way at radii 30 and 13.
        const double r = i % 2 ? 62 : 145, a = -M_PI / 2 + i * M_PI / 5;
        big << QPointF(448 + r * std::cos(a), 320 + r * std::sin(a));
    }
    p.drawPolygon(big);
    dot(c, {425, 315}, 9);
    dot(c, {471, 315}, 9);
    smile(c, {448, 345}, 40);
    for (QPointF s : {QPointF(340, 110), QPointF(560, 140), QPointF(555, 520)}) { // little stars
        QPolygonF small;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 13 : 30, a = -M_PI / 2 + i * M_PI / 5;
            small << QPointF(s.x() + r * std::cos(a), s.y() + r * std::sin(a));
        }
        p.drawPolygon(small);
    }
}

void turkey(Canvas& c) // индюк
{
    auto& p = c.p;
    ground(c, 540, 300);
    for (int i = 0; i < 7; ++i) {                         // the tail's feathers, a fan
        // Runs from 200 to 340 degrees. The middle feather, i = 3, gets 270, which points up as y
        // grows downwards, so its centre is (448, 390 - 95) = (448, 295).
        const double a = 200 + i * 140 / 6.0;             // degrees, across the top
        const QPointF along(std::cos(a * M_PI / 180), std::sin(a * M_PI / 180)), root(448, 390);
        // An unturned ellipse stands upright, 62 being its half height, so adding 90 degrees to
        // the direction points it away from the root: 270 + 90 is a full turn, and the middle
        // feather stays upright.
        over(c, turnedEllipse(root + 95 * along, 32, 62, a + 90));
        p.drawPath(turnedEllipse(root + 125 * along, 12, 20, a + 90)); // its eye
    }
    for (double x : {425.0, 471.0}) {                     // legs and toes
        p.drawLine(QPointF(x, 460), QPointF(x, 535));
        p.drawLine(QPointF(x, 535), QPointF(x - 18, 540));
        p.drawLine(QPointF(x, 535), QPointF(x + 18, 540));
    }
    // Follows the feathers and legs to cover the roots of the fan and the tops of the legs, which
    // start at y 460 while the body reaches 480.
    ellipse(c, {448, 400}, 78, 80);                       // body
    drawLoop(p, {400, 380}, {390, 430}, {420, 460}, {455, 455}, {440, 420}, {430, 390}); // wing
    ellipse(c, {448, 290}, 36, 36);                       // head
    dot(c, {436, 282}, 6);
    dot(c, {462, 282}, 6);
    p.drawPolygon(polygon({{435, 300}, {461, 300}, {448, 322}})); // beak
    drawLoop(p, {456, 312}, {475, 320}, {478, 355}, {466, 362}, {450, 352}, {452, 325}); // wattle
}

void yoghurt(Canvas& c) // йогурт
{
    auto& p = c.p;
    QPainterPath cup;
    cup.moveTo(360, 250);
    cup.lineTo(536, 250);
    cup.lineTo(512, 500);
    cup.quadTo(510, 512, 495, 512);
    cup.lineTo(401, 512);
    cup.quadTo(386, 512, 384, 500);
    cup.closeSubpath();
    p.drawPath(cup);
    // The tab comes before the lid, which covers its inner end. The lid also spans y 222 to 252
    // and so hides the cup's top edge at 250.
    drawLoop(p, {530, 230}, {565, 200}, {585, 170}, {580, 158}, {560, 165}, {525, 200}); // the lid's tab
    QPainterPath lid;
    lid.addRoundedRect(QRectF(345, 222, 206, 30), 8, 8);
    over(c, lid);
    p.drawLine(371, 320, 525, 320);                       // the label
    p.drawLine(363, 440, 533, 440);
    QPainterPath berry;                                   // a strawberry on it
    berry.moveTo(448, 430);
    berry.cubicTo(400, 405, 400, 350, 430, 345);
    berry.lineTo(466, 345);
    berry.cubicTo(496, 350, 496, 405, 448, 430);
    p.drawPath(berry);
    p.drawPolygon(polygon({{422, 345}, {435, 328}, {448, 340}, {461, 328}, {474, 345}}));
    for (QPointF s : {QPointF(430, 370), QPointF(460, 370), QPointF(445, 395), QPointF(470, 395), QPointF(425, 395)})
        dot(c, s, 3);
}

void whale(Canvas& c) // кит
{
    auto& p = c.p;
    // The last curve returns to the starting point, so the outline is closed and can be coloured
    // as one area.
    QPainterPath body;
    body.moveTo(310, 340);
    body.cubicTo(310, 220, 500, 220, 530, 330);
    body.lineTo(580, 290);
    body.lineTo(570, 380);
    body.lineTo(530, 360);
    body.cubicTo(480, 420, 320, 420, 310, 340);
    p.drawPath(body);
    dot(c, {360, 310}, 8);
    smile(c, {350, 350}, 40);
    p.drawLine(410, 240, 410, 190);                       // the spout
    p.drawArc(QRectF(370, 150, 40, 50), 0, 180 * 16);
    p.drawArc(QRectF(410, 150, 40, 50), 0, 180 * 16);
    waves(p, 470, 300, 75);
}

void lion(Canvas& c) // лев
{
    auto& p = c.p;
    // The head is placed by offsets from this point, so changing it moves mane, ears and face
    // together.
    const QPointF centre(442, 300);
    for (int i = 0; i < 14; ++i) {                        // the mane, curl by curl
        // Fourteen centres on a circle of radius 106 lie about 47 apart, less than the curls'
        // width of 80, so they form an unbroken ring. Their inner sides reach in to 66, and the
        // face, about 90 in radius, covers them.
        const double a = i * 2 * M_PI / 14;
        ellipse(c, centre + QPointF(106 * std::cos(a), 106 * std::sin(a)), 40, 40);
    }
    for (double side : {-1.0, 1.0}) {                     // ears
        ellipse(c, centre + QPointF(side * 62, -70), 26, 26);
        p.drawEllipse(centre + QPointF(side * 62, -70), 12, 12);
    }
    ellipse(c, centre, 92, 90);                           // face
    dot(c, centre + QPointF(-34, -22), 10);
    dot(c, centre + QPointF(34, -22), 10);
    ellipse(c, centre + QPointF(-20, 35), 24, 18);        // muzzle
    ellipse(c, centre + QPointF(20, 35), 24, 18);
    c.solid(Qt::black);
    p.drawPolygon(polygon({centre + QPointF(-16, 8), centre + QPointF(16, 8), centre + QPointF(0, 24)})); // nose
    c.hollow();
    p.drawArc(QRectF(centre.x() - 18, centre.y() + 50, 36, 22), 200 * 16, 140 * 16);
}

void ball(Canvas& c) // мяч
{
    // As with the mushroom, the qualified name picks the shared shape.
    page_canvas::ball(c, {450, 320}, 125);
    c.p.drawLine(300, 455, 590, 455);
}

void rolyPoly(Canvas& c) // неваляшка
{
    auto& p = c.p;
    // Body, head and face go from back to front. The head reaches down to y 320 and the body up to
    // 295, so the head overlaps it, and the knot drawn later sits on the join.
    ellipse(c, {448, 410}, 120, 115);                     // the body
    ellipse(c, {448, 240}, 82, 80);                       // the head in its scarf
    ellipse(c, {448, 248}, 56, 52);                       // the face
    dot(c, {428, 240}, 7);
    dot(c, {468, 240}, 7);
    for (double side : {-1.0, 1.0})                       // cheeks
        p.drawEllipse(QPointF(448 + side * 30, 265), 12, 9);
    smile(c, {448, 275}, 26);
    // The ends at y 240 meet the face's outline and the parting at y 197 meets its top, so the
    // face's edge closes the hair into two areas. Moving the face means moving these points as
    // well.
    QPainterPath hair;                                    // parted in the middle, under the scarf
    hair.moveTo(391, 240);
    hair.cubicTo(405, 225, 440, 228, 448, 197);
    hair.cubicTo(456, 228, 491, 225, 505, 240);
    p.drawPath(hair);
    drawLoop(p, {448, 322}, {420, 300}, {395, 320}, {400, 345}, {420, 350}, {440, 330}); // the knot's bows
    drawLoop(p, {448, 322}, {476, 300}, {501, 320}, {496, 345}, {476, 350}, {456, 330});
    // Covers the point (448, 322) where both bows begin.
    ellipse(c, {448, 325}, 12, 12);
    const QPointF flower(448, 430);                       // a flower on the apron
    ellipse(c, {448, 425}, 72, 70, false);
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        // The turn of i * 60 degrees equals the angle a, so a petal's long axis points away from
        // the middle. Petals span 12 to 48 from the centre, and the circle of 14 drawn last covers
        // their inner tips.
        p.drawPath(turnedEllipse(flower + QPointF(30 * std::cos(a), 30 * std::sin(a)), 18, 12, i * 60));
    }
    ellipse(c, flower, 14, 14);
}

void octopus(Canvas& c) // осьминог
{
    auto& p = c.p;
    for (int i = 0; i < 6; ++i) {                         // legs, under the head, their tips curled
        // Runs from -2.5 to 2.5 in whole steps and is never zero, so there are three legs on
        // either side of the middle and side is always right.
        const double k = i - 2.5, side = k < 0 ? -1 : 1;
        // Outer legs spread wider and end higher: i = 0 goes from (373, 300) to (348, 405), while
        // i = 2 ends at (428, 465). The outermost bases lie just inside the head's outline, which
        // leaves almost no room to set them wider.
        const QPointF base(448 + k * 30, 300), end(448 + k * 40, 480 - std::abs(k) * 30);
        QPainterPath leg;
        leg.moveTo(base);
        leg.cubicTo(base + QPointF(k * 8, 60), end + QPointF(-side * 25, -40), end);
        // Side turns the curl outwards, so the tip rises again 36 units beyond the leg's end.
        leg.cubicTo(end + QPointF(side * 12, 28), end + QPointF(side * 40, 24), end + QPointF(side * 36, -4));
        over(c, band(leg, 28));
    }
    ellipse(c, {448, 225}, 105, 108);                     // head
    for (double side : {-1.0, 1.0}) {                     // eyes
        ellipse(c, {448 + side * 40, 245}, 24, 26);
        // The pupil sits 36 from the middle and the eye 40, so both eyes look slightly inwards.
        dot(c, {448 + side * 36, 250}, 10);
    }
    smile(c, {448, 295}, 44);
    for (QPointF b : {QPointF(560, 110), QPointF(580, 60), QPointF(340, 100)}) // bubbles
        p.drawEllipse(b, 14, 14);
}

} // namespace alphabet
