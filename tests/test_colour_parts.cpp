// The parts of a colour picture that become lines of its page: bands (areas thin
// throughout, in a colour of their own) and the white slivers left between lines.
// Small pictures drawn as text, one character a pixel.
#include "colourart/outlines.h"
#include "colourart/picture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Art = std::vector<std::string>;

// Rings drawn inward from the picture's edge: each character from the given depth on,
// until the next one's. The innermost fills the middle.
Art rings(const std::vector<std::pair<char, int>>& layers, int width, int height)
{
    // Every pixel starts as a blank, which stays wherever no layer reaches, so a list should begin
    // at depth 0: picture() finds no colour for a blank and throws.
    Art art(std::size_t(height), std::string(std::size_t(width), ' '));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Steps to the nearest edge, 0 on the border itself. In a 70 by 56 picture, a layer
            // from 15 covers columns 15 to 54 and rows 15 to 40, so 40 by 26 pixels.
            const int depth = std::min({x, y, width - 1 - x, height - 1 - y});
            // The last layer that fits wins, so layers have to be listed by rising depth; a
            // shallower one placed later would paint over the deeper ones.
            for (const auto& [c, from] : layers)
                if (depth >= from)
                    art[std::size_t(y)][std::size_t(x)] = c;
        }
    return art;
}

// An orange area ('o') on paper ('w') 12 pixels from the edge, crossed halfway down by
// a stripe ('b') `width` rows high.
Art stripe(int width, int height, int rows)
{
    Art art = rings({{'w', 0}, {'o', 12}}, width, height);
    // Both bounds round down alike, so the stripe keeps exactly `rows` rows even when it can't be
    // centred. For height 130 and 16 rows it covers rows 57 to 72. It runs the full width of the
    // orange, touching paper at both ends and cutting the orange into two halves.
    for (int y = (height - rows) / 2; y < (height + rows) / 2; ++y)
        for (int x = 12; x < width - 12; ++x)
            art[std::size_t(y)][std::size_t(x)] = 'b';
    return art;
}

// A drawn picture in the form the colour functions take: an area number for each pixel, the
// colours as labOf() gives them, and the way back from a drawn character to its area number.
struct Picture {
    cv::Mat labels, lab;
    // Also the next free number while picture() runs: the labels in use are 0 to count - 1.
    int count = 0;
    std::map<char, int> label;
};

// Each character an area of its own colour (BGR).
Picture picture(const Art& art, const std::map<char, cv::Vec3b>& colours)
{
    Picture p;
    // The first row sets the width, so a drawing needs at least one row, and rows of equal length.
    const int h = int(art.size()), w = int(art[0].size());
    cv::Mat bgr(h, w, CV_8UC3);
    p.labels = cv::Mat(h, w, CV_32S);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = art[std::size_t(y)][std::size_t(x)];
            // Numbers are given in reading order, so the character in the top left corner is 0. An
            // area is a character, not a connected patch: the two halves that stripe() leaves
            // share one label, while two characters of the same colour stay two areas.
            if (!p.label.count(c))
                p.label[c] = p.count++;
            p.labels.at<int>(y, x) = p.label[c];
            // at() throws for a character without a colour, so a case that forgets one fails
            // instead of being tested in black.
            bgr.at<cv::Vec3b>(y, x) = colours.at(c);
        }
    p.lab = colourart::labOf(bgr);
    return p;
}

TEST(ColourParts, AThinAreaInAColourOfItsOwnIsABandAndABlendOfItsSidesIsNot)
{
    const cv::Vec3b white(255, 255, 255), orange(40, 120, 220), brown(30, 60, 100), grey(165, 165, 165),
        light(225, 225, 225);
    // The blend in the second case is the mean of white and orange, rounded up: (255 + 40) / 2
    // gives 148, then 188 and 238. The two frames sixteen pixels wide differ only in what they
    // enclose: 40 by 24 pixels of orange in the first, 104 by 74 in the second.
    const struct {
        const char* what;
        Art art;
        std::map<char, cv::Vec3b> colours;
        // The characters whose areas have to be marked; any character of the drawing not named
        // here must not be marked at all.
        std::string bands;
    } cases[] = {
        {"a dark brown outline three pixels wide round an orange area",
         rings({{'w', 0}, {'b', 12}, {'o', 15}}, 70, 56), {{'w', white}, {'b', brown}, {'o', orange}}, "b"},
        {"an anti-aliased edge: halfway between the orange and the paper",
         rings({{'w', 0}, {'m', 12}, {'o', 15}}, 70, 56), {{'w', white}, {'m', cv::Vec3b(148, 188, 238)}, {'o', orange}}, ""},
        {"a rope: two grey lines with a light one between, round an orange area",
         rings({{'w', 0}, {'g', 12}, {'l', 15}, {'h', 17}, {'o', 20}}, 80, 64),
         {{'w', white}, {'g', grey}, {'l', light}, {'h', grey}, {'o', orange}}, "glh"},
        {"a stripe hardly darker than the orange inside it",
         rings({{'w', 0}, {'p', 12}, {'o', 15}}, 70, 56), {{'w', white}, {'p', cv::Vec3b(35, 112, 212)}, {'o', orange}}, ""},
        {"a brown frame sixteen pixels wide round an area hardly broader: an area, not a band",
         rings({{'w', 0}, {'b', 12}, {'o', 28}}, 96, 80), {{'w', white}, {'b', brown}, {'o', orange}}, ""},
        {"a dark brown outline sixteen pixels wide round a broad orange area",
         rings({{'w', 0}, {'b', 12}, {'o', 28}}, 160, 130), {{'w', white}, {'b', brown}, {'o', orange}}, "b"},
        {"a dark brown stripe sixteen pixels wide across an orange area: it outlines nothing",
         stripe(160, 130, 16), {{'w', white}, {'b', brown}, {'o', orange}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture p = picture(c.art, c.colours);
        const cv::Mat bands = colourart::bands(p.labels, p.count, p.lab);
        for (const auto& [name, label] : p.label) {
            // Comparing a matrix with a number gives a mask of 255 and 0, which can be combined
            // with the mask from bands() pixel by pixel.
            const cv::Mat area = p.labels == label;
            const int marked = cv::countNonZero(bands & area);
            // All or nothing: a band has to be marked to its last pixel and any other area in
            // none, so a half-marked outline fails either way.
            if (c.bands.find(name) != std::string::npos)
                EXPECT_EQ(marked, cv::countNonZero(area)) << "'" << name << "' is a band";
            else
                EXPECT_EQ(marked, 0) << "'" << name << "' is no band";
        }
    }
}

TEST(ColourParts, AWideRimInAShadeOfItsShapeJoinsItAndOtherWideDarkPartsStay)
{
    const cv::Vec3b white(255, 255, 255), lightBlue(225, 150, 80), darkBlue(170, 100, 40), orange(40, 120, 220),
        brown(30, 60, 100);
    // A rim 24 pixels wide, round one box or round two side by side.
    Art two = rings({{'w', 0}, {'r', 12}}, 300, 170);
    // The boxes take columns 36 to 139 and 160 to 263, which leaves 24 pixels of rim outside them
    // and a strip of 20 between them. They get different characters, though one colour, so that
    // each has its own label.
    for (int y = 36; y < 134; ++y)
        for (int x = 36; x < 264; ++x)
            if (x < 140 || x >= 160)
                two[std::size_t(y)][std::size_t(x)] = x < 140 ? 'a' : 'b';
    const struct {
        const char* what;
        Art art;
        std::map<char, cv::Vec3b> colours;
        // Whether the rim takes over its box's label; if not, the call must leave every label as
        // it was.
        bool joined;
    } cases[] = {
        {"a dark blue rim round a light blue box", rings({{'w', 0}, {'r', 12}, {'a', 36}}, 220, 180),
         {{'w', white}, {'r', darkBlue}, {'a', lightBlue}}, true},
        {"a dark blue rim round two light blue boxes", two, {{'w', white}, {'r', darkBlue}, {'a', lightBlue}, {'b', lightBlue}}, true},
        {"a dark brown rim round an orange box: plainly another colour", rings({{'w', 0}, {'r', 12}, {'a', 36}}, 220, 180),
         {{'w', white}, {'r', brown}, {'a', orange}}, false},
        {"a dark blue rim round a box hardly broader than itself", rings({{'w', 0}, {'r', 12}, {'a', 36}}, 110, 90),
         {{'w', white}, {'r', darkBlue}, {'a', lightBlue}}, false},
        {"a dark blue stripe across a light blue box", stripe(300, 260, 24), {{'w', white}, {'b', darkBlue}, {'o', lightBlue}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Picture p = picture(c.art, c.colours);
        // A real copy is needed: a cv::Mat assigned plainly shares its pixels, and
        // joinOutlineBands() writes into the labels, so the comparison below would be of the
        // result with itself.
        const cv::Mat before = p.labels.clone();
        colourart::joinOutlineBands(p.labels, p.count, p.lab);
        // The dark part is 'r' in the rims but 'b' in the picture from stripe(). Where both occur,
        // 'b' is the right-hand box, so 'r' has to be asked for first.
        const char band = p.label.count('r') ? 'r' : 'b';
        for (int y = 0; y < p.labels.rows; ++y)
            for (int x = 0; x < p.labels.cols; ++x) {
                const char was = c.art[std::size_t(y)][std::size_t(x)];
                // Paper and boxes are held to their old labels even in the joined cases. ASSERT
                // stops at the first wrong pixel, which spares a message for each of thousands.
                if (!c.joined || was != band) {
                    ASSERT_EQ(p.labels.at<int>(y, x), before.at<int>(y, x)) << "at " << x << ", " << y << ": only the rim changes";
                    continue;
                }
                // Each pixel of the rim goes to the closer box: the left one up to the middle.
                const char to = p.label.count('b') && x >= 150 ? 'b' : 'a';
                // The strip between the boxes is columns 140 to 159. Column 149 is 10 from the
                // left box and 11 from the right one, column 150 the reverse, so no pixel is
                // equally near to both.
                ASSERT_EQ(p.labels.at<int>(y, x), p.label.at(to)) << "at " << x << ", " << y << ": the rim is its box's";
            }
    }
}

TEST(ColourParts, ALineInADarkColourIsOneWhereItIsNarrowAndPlainlyDarkerThanItsSides)
{
    const cv::Vec3b white(255, 255, 255), orange(40, 120, 220), brown(30, 60, 100), midBrown(50, 90, 140);
    const struct {
        const char* what;
        Art art;
        std::map<char, cv::Vec3b> colours;
        bool line;
    } cases[] = {
        {"a dark brown outline six pixels wide round an orange area",
         rings({{'w', 0}, {'b', 12}, {'o', 18}}, 80, 64), {{'w', white}, {'b', brown}, {'o', orange}}, true},
        {"a dark brown band nineteen pixels wide, too thin for a shape: an area all the same",
         rings({{'w', 0}, {'b', 12}, {'o', 31}}, 110, 90), {{'w', white}, {'b', brown}, {'o', orange}}, false},
        {"dark brown hardly darker than the brown on either side, as a photo's feathers",
         rings({{'w', 0}, {'b', 12}, {'o', 18}}, 80, 64), {{'w', midBrown}, {'b', brown}, {'o', midBrown}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture p = picture(c.art, c.colours);
        // darkOutlines() sees the colours alone; the labels serve only to pick out the drawn band
        // afterwards. Pixels it marks outside the band are not looked at here.
        const cv::Mat band = p.labels == p.label.at('b');
        const int found = cv::countNonZero(colourart::darkOutlines(p.lab) & band);
        // Nine tenths in whole numbers, leaving room at edges and corners. The six-pixel outline
        // has 56 * 40 - 44 * 28 = 1008 pixels, so at least 908 must be found. A band that is no
        // line gets no such allowance.
        if (c.line)
            EXPECT_GE(found * 10, cv::countNonZero(band) * 9) << "the band is a line";
        else
            EXPECT_EQ(found, 0) << "the band is no line";
    }
}

TEST(ColourParts, AThinPartBetweenTwoColoursIsALineUnlessItIsTheirBlend)
{
    // Upright stripes 40 pixels long: red, a stripe four pixels wide, yellow.
    const cv::Vec3b red(40, 40, 220), yellow(40, 220, 250);
    // The blend is the mean of the two sides in each channel: (40 + 40) / 2 = 40, (40 + 220) / 2 =
    // 130 and (220 + 250) / 2 = 235.
    const struct {
        const char* what;
        cv::Vec3b stripe;
        bool line;
    } cases[] = {
        {"a blue strut between red and yellow", cv::Vec3b(200, 90, 40), true},
        {"the same in white", cv::Vec3b(255, 255, 255), true},
        {"their blend, as an anti-aliased edge between them", cv::Vec3b(40, 130, 235), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Art art(40, std::string(16, 'r') + "ssss" + std::string(16, 'y'));
        const Picture p = picture(art, {{'r', red}, {'s', c.stripe}, {'y', yellow}});
        const cv::Mat thin = colourart::thinParts(p.lab);
        const cv::Mat stripe = p.labels == p.label.at('s');
        const int found = cv::countNonZero(thin & stripe);
        // The stripe has 4 * 40 = 160 pixels, of which 80 are enough: what matters is that the
        // line is noticed, not its exact width.
        if (c.line)
            EXPECT_GE(found * 2, cv::countNonZero(stripe)) << "the stripe is a line";
        else
            EXPECT_EQ(found, 0);
        // Checked in all three cases, so for the blend nothing in the whole picture may be marked.
        EXPECT_EQ(cv::countNonZero(thin & ~stripe), 0) << "the areas either side are no lines";
    }
}

// Only '#' becomes ink; any other character, 'L' included, is left blank.
lineart::Plane ink(const Art& art)
{
    // A Plane takes width before height, the reverse of cv::Mat's rows and columns.
    lineart::Plane plane(int(art[0].size()), int(art.size()));
    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x)
            plane.at(x, y) = art[std::size_t(y)][std::size_t(x)] == '#';
    return plane;
}

// The way back from ink(), so that a whole page can be compared, and shown on failure, as a
// drawing. Any value but 0 is written as '#'.
Art text(const lineart::Plane& plane)
{
    Art art(std::size_t(plane.height), std::string(std::size_t(plane.width), '.'));
    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x)
            if (plane.at(x, y))
                art[std::size_t(y)][std::size_t(x)] = '#';
    return art;
}

TEST(ColourParts, WhiteRunsBetweenLinesAreFilledAndAreasAreNot)
{
    // Two lines two pixels apart close a sliver; the area under them, five rows high,
    // stays, and so does the paper round them.
    lineart::Plane page = ink({
        "........................",
        ".######################.",
        ".#....................#.",
        ".#....................#.",
        ".######################.",
        ".#....................#.",
        ".#....................#.",
        ".#....................#.",
        ".#....................#.",
        ".#....................#.",
        ".######################.",
        "........................",
    });
    colourart::fillSlivers(page);
    // Comparing the whole page catches ink added anywhere else as well as a sliver left open.
    EXPECT_EQ(text(page), (Art{
                              "........................",
                              ".######################.",
                              ".######################.",
                              ".######################.",
                              ".######################.",
                              ".#....................#.",
                              ".#....................#.",
                              ".#....................#.",
                              ".#....................#.",
                              ".#....................#.",
                              ".######################.",
                              "........................",
                          }));
}

TEST(ColourParts, AGapBesideALineDrawnInAColourIsClosedAndOtherGapsAreNot)
{
    // The line drawn in a colour (row 3) lies two pixels from the border below it, open
    // at both ends; two borders as close as that elsewhere (rows 8 and 11) are left.
    const Art art = {
        "..........................",
        "..........................",
        "..........................",
        "...LLLLLLLLLLLLLLLLLLLL...",
        "..........................",
        "..........................",
        "##########################",
        "..........................",
        "##########################",
        "..........................",
        "..........................",
        "##########################",
    };
    lineart::Plane page = ink(art);
    // Starts as all 0, since the loop below writes only the pixels of the coloured line.
    cv::Mat lines(int(art.size()), int(art[0].size()), CV_8U, cv::Scalar(0));
    for (int y = 0; y < lines.rows; ++y)
        for (int x = 0; x < lines.cols; ++x)
            if (art[std::size_t(y)][std::size_t(x)] == 'L') {
                // ink() passed over the 'L's, so the line is put on the page here as well as in
                // the mask: the page holds all the ink, the mask tells which of it was drawn in a
                // colour.
                page.at(x, y) = 1;
                lines.at<std::uint8_t>(y, x) = 255;
            }
    colourart::closeAlong(page, lines);
    const Art out = text(page);
    // The line covers columns 3 to 22. What happens below its outermost columns, 3, 4 and 22,
    // where the gap is open to the side, is left unchecked.
    for (int x = 5; x < 22; ++x) {
        EXPECT_EQ(out[4][std::size_t(x)], '#') << "column " << x << ", between the line and the border";
        EXPECT_EQ(out[5][std::size_t(x)], '#') << "column " << x << ", between the line and the border";
    }
    EXPECT_EQ(out[1], art[1]) << "above the line, nothing to close against";
    // Rows 9 and 10 form a gap two rows high, just like rows 4 and 5, but its nearest row is six
    // away from the coloured line. Closeness of two borders alone must therefore not be enough to
    // fill it.
    EXPECT_EQ(out[9], art[9]) << "between two borders away from the line";
    EXPECT_EQ(out[10], art[10]) << "between two borders away from the line";
}

} // namespace
