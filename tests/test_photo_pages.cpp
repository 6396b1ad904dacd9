// Photos into colouring pages: which pictures are photos, and what a photo's page holds,
// checked on generated photo-like scenes whose subject is known.
#include "support/photo_scenes.h"

#include "colourart/page_mask.h"
#include "colourart/picture.h"
#include "lineart/line_art.h"
#include "photoart/photo_page.h"
#include "photoart/photo_test.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

namespace {

using testing_support::PhotoScene;

// The drawn pictures below use fixed coordinates that fit inside 640 × 480, so a smaller size
// would cut their shapes off.
constexpr int kWidth = 640, kHeight = 480;

cv::Mat paper(cv::Scalar colour = {255, 255, 255})
{
    return cv::Mat(kHeight, kWidth, CV_8UC3, colour);
}

cv::Mat lineDrawing()
{
    cv::Mat picture = paper();
    cv::circle(picture, {320, 200}, 120, {0, 0, 0}, 3, cv::LINE_AA);
    cv::ellipse(picture, {320, 380}, {180, 60}, 0, 0, 360, {0, 0, 0}, 3, cv::LINE_AA);
    cv::line(picture, {100, 60}, {540, 420}, {0, 0, 0}, 2, cv::LINE_AA);
    return picture;
}

cv::Mat flatClipArt()
{
    cv::Mat picture = paper();
    cv::circle(picture, {220, 240}, 140, {40, 160, 240}, cv::FILLED, cv::LINE_AA);
    cv::circle(picture, {220, 240}, 140, {0, 0, 0}, 4, cv::LINE_AA);
    cv::rectangle(picture, cv::Point(360, 100), cv::Point(600, 400), {200, 80, 60}, cv::FILLED);
    cv::rectangle(picture, cv::Point(400, 150), cv::Point(560, 350), {60, 200, 90}, cv::FILLED);
    return picture;
}

// Clip art shaded with gradients, on white: its shading has many colours, its
// background none.
cv::Mat shadedClipArt()
{
    cv::Mat picture = paper();
    cv::Mat shape(kHeight, kWidth, CV_8U, cv::Scalar(0));
    cv::ellipse(shape, {320, 240}, {200, 150}, 0, 0, 360, 255, cv::FILLED, cv::LINE_AA);
    // A mask pixel above 0 takes the full colour, so even the antialiased rim is not blended into
    // the white. The ramps stay within a byte: at x = 639, x / 3 is 213 and 255 - x / 4 is 96; at
    // y = 479, 60 + y / 3 is 219.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (shape.at<std::uint8_t>(y, x))
                picture.at<cv::Vec3b>(y, x) = {std::uint8_t(x / 3), std::uint8_t(60 + y / 3), std::uint8_t(255 - x / 4)};
    return picture;
}

// A drawing photographed: greyish paper unevenly lit, camera noise, the drawing's lines.
cv::Mat photographedSheet()
{
    cv::Mat picture = lineDrawing(), noise(kHeight, kWidth, CV_32FC3);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    cv::RNG(3).fill(noise, cv::RNG::NORMAL, 0, 4);
    // In floats the light and the noise add up without clipping, and the conversion back to bytes
    // saturates once at the end. White 255 falls to 242 at the left edge and about 217 at the
    // right; the noise comes after the light, so it is equally strong across the sheet.
    picture.convertTo(picture, CV_32FC3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture.at<cv::Vec3f>(y, x) *= float(0.95 - 0.1 * x / kWidth);
    picture += noise;
    picture.convertTo(picture, CV_8UC3);
    return picture;
}

TEST(PhotoTest, PhotosAreTakenForPhotosAndDrawnPicturesNever)
{
    struct Case {
        std::string name;
        cv::Mat picture;
        bool photo;
    };
    std::vector<Case> cases = {
        {"a line drawing", lineDrawing(), false},
        {"flat clip art", flatClipArt(), false},
        {"clip art shaded with gradients", shadedClipArt(), false},
        {"a photographed sheet of paper with a drawing", photographedSheet(), false},
        {"an empty page", paper(), false},
    };
    for (PhotoScene& scene : testing_support::photoScenes()) {
        // A corner of the same scene cut down to 48 × 36 must not count as a photo: at that size
        // the content no longer decides.
        cases.push_back({"icon-sized: " + scene.name, scene.bgr(cv::Rect(0, 0, 48, 36)).clone(), false});
        cases.push_back({scene.name, scene.bgr, true});
    }
    for (const Case& c : cases) {
        // The statistics serve the failure message, to show which measure went astray; the verdict
        // comes from isPhoto.
        const photoart::PhotoStatistics s = photoart::photoStatistics(c.picture);
        EXPECT_EQ(photoart::isPhoto(c.picture), c.photo)
            << c.name << ": flat " << s.flat << ", colours " << s.colours << ", paper " << s.paper;
    }
}

cv::Mat matOf(const lineart::Plane& ink)
{
    // The Mat header borrows the plane's pixels, but the comparison writes a new matrix of 0 and
    // 255. The result therefore outlives the plane, which callers may pass as a temporary, and can
    // be inverted with ~ to give the white.
    return cv::Mat(ink.height, ink.width, CV_8U, const_cast<std::uint8_t*>(ink.pixels.data())) > 0;
}

// The subject's edge: its pixels with a pixel of the surroundings beside them.
cv::Mat edgeOf(const cv::Mat& subject)
{
    cv::Mat inner;
    // The 3 × 3 square looks at all eight neighbours, so what erosion takes away is a ring one
    // pixel wide just inside the subject. By default erosion ignores what lies beyond the picture,
    // so a subject cut by the frame has no edge there.
    cv::erode(subject, inner, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    return subject & ~inner;
}

struct WhiteAreas {
    int crumbs = 0;     // smaller than a child can hit
    int inside = 0;     // mostly in the subject
    int outside = 0;    // mostly in the surroundings
    int straddling = 0; // with much of both: the outline is open there
};

WhiteAreas whiteAreas(const cv::Mat& black, const cv::Mat& subject)
{
    cv::Mat parts, stats, centroids;
    // White is joined by sides alone and black, in blackSpecks, by corners too, so a thin diagonal
    // line still parts two areas. Label 0 is the black itself, which is why the loop over areas
    // starts at 1.
    const int n = cv::connectedComponentsWithStats(~black, parts, stats, centroids, 4, CV_32S);
    std::vector<int> inSubject(n, 0);
    for (int y = 0; y < parts.rows; ++y)
        for (int x = 0; x < parts.cols; ++x)
            inSubject[parts.at<int>(y, x)] += subject.at<std::uint8_t>(y, x) > 0;
    WhiteAreas areas;
    // The limit grows with the page: 640 × 480 has 307200 pixels, so areas below 61 pixels are
    // crumbs. Size is asked first, so a crumb is not counted as inside, outside or straddling as
    // well.
    const int crumb = int(0.0002 * double(black.total()));
    for (int i = 1; i < n; ++i) {
        const int area = stats.at<int>(i, cv::CC_STAT_AREA);
        const double share = double(inSubject[i]) / area;
        if (area < crumb)
            ++areas.crumbs;
        else if (share > 0.9)
            ++areas.inside;
        else if (share < 0.1)
            ++areas.outside;
        else
            ++areas.straddling;
    }
    return areas;
}

int blackSpecks(const cv::Mat& black)
{
    cv::Mat parts, stats, centroids;
    const int n = cv::connectedComponentsWithStats(black, parts, stats, centroids, 8, CV_32S);
    int specks = 0;
    for (int i = 1; i < n; ++i)
        specks += stats.at<int>(i, cv::CC_STAT_AREA) < 20;
    return specks;
}

// Share of the page that is black more than 4 px from any white: a blot, not a line.
double blotShare(const cv::Mat& black)
{
    cv::Mat distance;
    cv::distanceTransform(black, distance, cv::DIST_L2, 3);
    return cv::countNonZero(distance > 4) / double(black.total());
}

// Share of `where` within `reach` pixels of a black pixel.
double shareNear(const cv::Mat& where, const cv::Mat& black, int reach)
{
    cv::Mat near;
    cv::dilate(black, near, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * reach + 1, 2 * reach + 1}));
    // An empty `where` gives 0 instead of a division by zero, so a scene without a subject edge
    // fails the check for 0.9.
    return cv::countNonZero(where & near) / double(std::max(1, cv::countNonZero(where)));
}

TEST(PhotoPage, TheSubjectIsOutlinedClosedInItsMainPartsWithoutCrumbsOrBlots)
{
    for (const PhotoScene& scene : testing_support::photoScenes()) {
        SCOPED_TRACE(scene.name);
        const cv::Mat black = matOf(photoart::photoPage(scene.bgr));
        // The masks are combined pixel by pixel from here on, which needs equal sizes, so a
        // mismatch ends the test.
        ASSERT_EQ(black.size(), scene.bgr.size());

        EXPECT_GE(shareNear(edgeOf(scene.subject), black, 3), 0.9) << "the outline follows the subject's edge";
        // A gap in the outline joins body and surroundings into one white area, which then
        // straddles. A small limb open to a large background can instead fall below a tenth and
        // count as outside: 5000 pixels joined to 200000 are a share of 0.024. The count of inside
        // areas below is what notices that.
        const WhiteAreas areas = whiteAreas(black, scene.subject);
        EXPECT_EQ(areas.straddling, 0) << "the outline is closed";
        EXPECT_GE(areas.inside, 1);
        // Each subject is one colour, shaded: its areas are its body and limbs, and
        // shading draws no borders.
        EXPECT_NEAR(areas.inside, scene.parts, 1) << "the subject's main parts are areas of their own";
        EXPECT_LE(areas.outside, 4) << "the background is its few largest shapes";
        EXPECT_EQ(areas.crumbs, 0);
        EXPECT_EQ(blackSpecks(black), 0);
        EXPECT_LT(blotShare(black), 0.001) << "dark parts are outlined, not black";

        // Texture gives no lines: away from the subject, hardly any ink.
        cv::Mat farOut;
        // The 15 × 15 ellipse reaches 7 px past the subject, which keeps the ink of its own
        // outline out of the measure. The background's few shapes may still have lines, hence a
        // small limit and not zero.
        cv::dilate(scene.subject, farOut, cv::getStructuringElement(cv::MORPH_ELLIPSE, {15, 15}));
        farOut = ~farOut;
        EXPECT_LT(cv::countNonZero(farOut & black) / double(cv::countNonZero(farOut)), 0.005);
    }
}

TEST(PhotoPage, APhotoTakesThePhotoPathWhateverItsSize)
{
    const PhotoScene scene = testing_support::photoScenes().front();
    cv::Mat argb;
    cv::cvtColor(scene.bgr, argb, cv::COLOR_BGR2BGRA); // bytes B G R A: 0xAARRGGBB words
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(argb.data);
    for (const int side : {700, 320}) {
        const lineart::Size fit = lineart::fittedSize(argb.cols, argb.rows, side);
        const lineart::Plane page = colourart::pageMask(pixels, argb.cols, argb.rows, std::size_t(argb.cols), side);
        // The expected page is made by hand in two steps, scaling first and then the photo page.
        // Equal pixels show that pageMask chose the photo path and did so on the picture at page
        // size, even at 320, where little detail is left.
        const lineart::Plane expected = photoart::photoPage(
            colourart::pagePicture(pixels, argb.cols, argb.rows, std::size_t(argb.cols), {fit.width, fit.height}));
        EXPECT_EQ(page.width, fit.width);
        EXPECT_TRUE(page.pixels == expected.pixels) << "side " << side;
    }
}

TEST(PhotoPage, PicturesOfAnySizeOrNoSubjectGivePagesOfTheirSize)
{
    EXPECT_TRUE(photoart::photoPage(cv::Mat()).pixels.empty());
    cv::RNG rng(11);
    // Both noise pictures draw on one generator, so the second depends on the first: reordering or
    // adding noise cases changes the pictures after them. The upper bound 256 is exclusive.
    const auto noise = [&](int width, int height) {
        cv::Mat picture(height, width, CV_8UC3);
        rng.fill(picture, cv::RNG::UNIFORM, 0, 256);
        return picture;
    };
    const cv::Mat scene = testing_support::photoScenes().front().bgr;
    const struct {
        const char* name;
        cv::Mat picture;
    } cases[] = {
        {"noise, no subject", noise(300, 200)},
        {"one grey, no edge at all", cv::Mat(200, 300, CV_8UC3, cv::Scalar(128, 128, 128))},
        {"a narrow strip", scene(cv::Rect(0, 200, 640, 8)).clone()},
        {"a tall strip", scene(cv::Rect(300, 0, 6, 480)).clone()},
        {"a few pixels", scene(cv::Rect(300, 200, 3, 2)).clone()},
        {"too small to leave a margin", noise(20, 20)},
    };
    for (const auto& c : cases) {
        // No claim is made about what is drawn on these pages, just that they come back in the
        // size of the picture.
        const lineart::Plane page = photoart::photoPage(c.picture);
        EXPECT_EQ(page.width, c.picture.cols) << c.name;
        EXPECT_EQ(page.height, c.picture.rows) << c.name;
    }
}

} // namespace
