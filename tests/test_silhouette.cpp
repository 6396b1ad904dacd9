// A silhouette, one solid black shape with little else drawn, becomes an outlined area;
// every other drawing keeps its black. The rule on ink masks drawn in page pixels, with
// shapes on either side of it.
#include "colourart/silhouette.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

// The page that inkOf draws on, 367,500 pixels in all. The coordinates in the cases below are
// pixels of this page, so a new size would move shapes nearer the edges and change the share of
// the page that each one fills.
constexpr int kWidth = 700, kHeight = 525;

// A cat in black, a fifth of the page, its outline about 1700 pixels long.
QPainterPath cat()
{
    // The parts overlap, so they are joined with united(). A path fills by the odd-even rule
    // unless told otherwise, and shapes merely added to one path would leave white holes where two
    // of them overlap.
    QPainterPath body, head, tail;
    body.addEllipse(QRectF(160, 210, 330, 180));
    head.addEllipse(QPointF(505, 205), 80, 80);
    QPainterPath shape = body.united(head);
    // Each leg starts at y = 330, where its rectangle still overlaps the belly, and ends at y =
    // 480. The overlap keeps the cat one connected piece of ink.
    for (const double x : {200.0, 270.0, 390.0, 450.0}) {
        QPainterPath leg;
        leg.addRect(QRectF(x, 330, 38, 150));
        shape = shape.united(leg);
    }
    // The tail starts inside the body, at (180, 280), and curves up and to the left. It is an open
    // curve, so the stroker first turns it into a band 28 pixels wide; filled as it is, it would
    // cover the area between the curve and its chord instead.
    tail.moveTo(180, 280);
    tail.quadTo(60, 230, 105, 90);
    QPainterPathStroker stroker;
    stroker.setWidth(28);
    return shape.united(stroker.createStroke(tail));
}

// Lets the callback paint on a white page, then keeps a pixel as ink where its grey is below 128.
// White paint laid over black therefore cuts paper back out of a shape, which the cases with eyes
// and stripes rely on.
lineart::Plane inkOf(const std::function<void(QPainter&)>& draw)
{
    QImage image(kWidth, kHeight, QImage::Format_Grayscale8);
    // A new QImage holds undefined pixels, so the paper has to be painted before anything is drawn
    // on it.
    image.fill(255);
    {
        // The inner block ends the painter before the pixels are read below.
        QPainter p(&image);
        // Without smoothing, black and white paint leave no grey edge pixels, so the threshold
        // below has nothing to decide at a shape's border.
        p.setRenderHint(QPainter::Antialiasing, false);
        draw(p);
    }
    lineart::Plane ink(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ink.at(x, y) = image.constScanLine(y)[x] < 128;
    return ink;
}

// Strokes the paths without filling them, so a closed one such as the sun or the frame adds only
// its line to the ink. The round caps lengthen an open line by half the pen's width at each end.
void lines(QPainter& p, const QColor& colour, double width, const std::vector<QPainterPath>& paths)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const QPainterPath& path : paths)
        p.drawPath(path);
}

QPainterPath segment(double x0, double y0, double x1, double y1)
{
    // A single line encloses no area: it shows when stroked by lines(), not when filled.
    QPainterPath p;
    p.moveTo(x0, y0);
    p.lineTo(x1, y1);
    return p;
}

QPainterPath circle(double x, double y, double r)
{
    QPainterPath p;
    p.addEllipse(QPointF(x, y), r, r);
    return p;
}

// Area alone does not settle the answer. The ring covers π × (200² − 130²), about 72,600 pixels or
// a fifth of the page, much like the cat, yet it must be refused. The small bird covers about
// 5,000 pixels, little more than one per cent.
TEST(Silhouettes, AreSolidBlackShapesWithLittleElseDrawn)
{
    const struct {
        const char* name;
        bool silhouette;
        std::function<void(QPainter&)> draw;
    } cases[] = {
        {"a black cat", true, [](QPainter& p) { p.fillPath(cat(), Qt::black); }},
        {"with white eyes, a mouth and a thigh drawn in white", true,
         [](QPainter& p) {
             // Black goes first, since the white details are cut out of it. They all lie inside
             // the cat, so its outer edge stays whole.
             p.fillPath(cat(), Qt::black);
             p.fillPath(circle(495, 190, 12).united(circle(545, 190, 12)), Qt::white);
             lines(p, Qt::white, 4, {segment(500, 235, 540, 235), segment(380, 260, 420, 330)});
         }},
        {"standing on a drawn line", true,
         [](QPainter& p) {
             // The feet end at y = 480 and this line is centred on y = 500, so it is a separate
             // piece of ink about 600 pixels long that must not change the answer.
             p.fillPath(cat(), Qt::black);
             lines(p, Qt::black, 3, {segment(60, 500, 660, 500)});
         }},
        {"with white stripes all over it", false,
         [](QPainter& p) {
             p.fillPath(cat(), Qt::black);
             // Eight lines of about 100 pixels each, 25 apart, all within the body. That is some
             // 800 pixels of white line, against about 120 for the mouth and thigh in the accepted
             // case above.
             for (int i = 0; i < 8; ++i)
                 lines(p, Qt::white, 4, {segment(240 + 25 * i, 250, 230 + 25 * i, 350)});
         }},
        {"beside a drawn house and sun", false,
         [](QPainter& p) {
             p.fillPath(cat(), Qt::black);
             QPainterPath house;
             house.addRect(QRectF(560, 330, 110, 140));
             house.moveTo(550, 330);
             house.lineTo(615, 270);
             house.lineTo(680, 330);
             // House, roof and sun come to roughly 960 pixels of line, none of it touching the
             // cat, where the single line of 600 above is still accepted.
             lines(p, Qt::black, 3, {house, circle(640, 70, 45)});
         }},
        {"inside a drawn frame", false,
         [](QPainter& p) {
             p.fillPath(cat(), Qt::black);
             QPainterPath frame;
             frame.addRect(QRectF(20, 20, 660, 485));
             // The frame is 2 × (660 + 485) = 2290 pixels long, more than the cat's own outline.
             lines(p, Qt::black, 3, {frame});
         }},
        {"a black bird too small for a page of its own", false,
         [](QPainter& p) { p.fillPath(QPainterPath(circle(350, 260, 40)), Qt::black); }},
        {"a thick black ring", false,
         [](QPainter& p) { p.fillPath(circle(350, 260, 200).subtracted(circle(350, 260, 130)), Qt::black); }},
        {"outlines twenty pixels thick", false,
         [](QPainter& p) { lines(p, Qt::black, 20, {circle(200, 260, 150), circle(520, 260, 120)}); }},
    };
    // A wrong answer is reported under the case's name and the remaining cases still run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colourart::isSilhouette(inkOf(c.draw)), c.silhouette);
    }
}

// Masks as text, a row a line: '#' ink, '.' paper.
lineart::Plane planeOf(const std::string& art)
{
    std::vector<std::string> rows;
    std::istringstream in(art);
    // Lines of nothing but spaces are dropped and the indentation is cut off, so a mask can be
    // indented with the code around it. Paper at the start of a row must therefore be written as
    // '.', not as a space.
    for (std::string line; std::getline(in, line);)
        if (const auto first = line.find_first_not_of(' '); first != std::string::npos)
            rows.push_back(line.substr(first));
    // The first row sets the width, so the text needs at least one row and the others must be as
    // wide as the first.
    lineart::Plane plane(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x)
            plane.at(x, y) = rows[std::size_t(y)][std::size_t(x)] == '#';
    return plane;
}

// The reverse of planeOf, with a line break after each row, so that two masks compare as text and
// a failed test shows the rows that differ.
std::string textOf(const lineart::Plane& plane)
{
    std::string text;
    for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < plane.width; ++x)
            text += plane.at(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// Counting from 0, row 16 shows the rule: the white pair at columns 10 and 11 comes out black, and
// the black at columns 7 to 9 beside it becomes paper. The tail at columns 40 to 49 is too thin to
// hollow out and stays solid, as does the separate line at column 47. The whole mask is compared,
// so a change to the outline's width or corners means redrawing the expected picture.
TEST(Silhouettes, BecomeTheirOutlineWithWhiteLinesInThemBlack)
{
    // A shape with a white eye, a white line two pixels wide and a tail two pixels
    // thick, and a line apart from it that is no shape.
    const lineart::Plane ink = planeOf(R"(
        ......................................................
        ......................................................
        ......................................................
        ......................................................
        ....####################################..............
        ....####################################..............
        ....####################################.......#......
        ....####################################.......#......
        ....######################........######.......#......
        ....######################........######.......#......
        ....######################........######.......#......
        ....######################........######.......#......
        ....######################........######.......#......
        ....######################........######.......#......
        ....######################........######.......#......
        ....####################################.......#......
        ....######..############################.......#......
        ....#######..###########################..............
        ....########..##########################..............
        ....#########..#########################..............
        ....##########..########################..............
        ....###########..#######################..............
        ....############..######################..............
        ....#############..#####################..............
        ....##############################################....
        ....##############################################....
        ....####################################..............
        ....####################################..............
        ....####################################..............
        ....####################################..............
        ......................................................
        ......................................................
        ......................................................
        ......................................................
        ......................................................
        ......................................................
    )");
    // The shape's outline three pixels wide, thicker where the kernel rounds a corner
    // or fills a notch; the eye outlined too; the white line black; the rest as it was.
    EXPECT_EQ(textOf(colourart::outlinedSilhouette(ink)), textOf(planeOf(R"(
        ......................................................
        ......................................................
        ......................................................
        ......................................................
        ....####################################..............
        ....####################################..............
        ....####################################.......#......
        ....###..................##########..###.......#......
        ....###.................#####..#####.###.......#......
        ....###................####......#######.......#......
        ....###................###........######.......#......
        ....###................###........######.......#......
        ....###................###........######.......#......
        ....###................####......#######.......#......
        ....###.................#####..#####.###.......#......
        ....###..................##########..###.......#......
        ....###...##...............######....###.......#......
        ....###....##................##......###..............
        ....###.....##.......................###..............
        ....###......##......................###..............
        ....###.......##.....................###..............
        ....###........##....................###..............
        ....###.........##...................####.............
        ....###..........##...................#####...........
        ....###................................###########....
        ....###................................###########....
        ....###...............................#####...........
        ....#####################################.............
        ....####################################..............
        ....####################################..............
        ......................................................
        ......................................................
        ......................................................
        ......................................................
        ......................................................
        ......................................................
    )")));
}

} // namespace
