#include "photo_scenes.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace testing_support {

namespace {

constexpr int kWidth = 640, kHeight = 480;

// Fine random texture of `strength` (grey levels) with grains about `grain` pixels long.
cv::Mat texture(cv::RNG& rng, double strength, double grain)
{
    cv::Mat noise(kHeight, kWidth, CV_32FC1);
    rng.fill(noise, cv::RNG::NORMAL, 0, strength);
    cv::GaussianBlur(noise, noise, {0, 0}, grain);
    cv::normalize(noise, noise, -strength, strength, cv::NORM_MINMAX);
    return noise;
}

// Blades of grass: short strokes, light and dark, all over.
void grass(cv::Mat& picture, cv::RNG& rng)
{
    picture.setTo(cv::Scalar(40, 120, 60));
    for (int i = 0; i < 9000; ++i) {
        const cv::Point root(rng.uniform(0, kWidth), rng.uniform(0, kHeight));
        const cv::Point tip = root + cv::Point(rng.uniform(-4, 5), -rng.uniform(6, 14));
        const int g = rng.uniform(80, 190);
        cv::line(picture, root, tip, cv::Scalar(rng.uniform(20, 70), g, rng.uniform(30, 90)), 1, cv::LINE_AA);
    }
}

// Pebbles of greys and browns, packed.
void gravel(cv::Mat& picture, cv::RNG& rng)
{
    picture.setTo(cv::Scalar(120, 125, 130));
    for (int i = 0; i < 7000; ++i) {
        const int v = rng.uniform(90, 200);
        const cv::Point centre(rng.uniform(0, kWidth), rng.uniform(0, kHeight));
        cv::ellipse(picture, centre, {rng.uniform(2, 5), rng.uniform(2, 4)}, rng.uniform(0, 180), 0, 360,
                    cv::Scalar(v - 10, v, v + rng.uniform(0, 20)), cv::FILLED, cv::LINE_AA);
    }
}

// An animal seen from the side: body, head, ears, four legs and a tail.
cv::Mat animalShape(cv::Point at, double size)
{
    cv::Mat shape(kHeight, kWidth, CV_8U, cv::Scalar(0));
    const auto p = [&](double x, double y) { return at + cv::Point(int(x * size), int(y * size)); };
    const auto s = [&](double w, double h) { return cv::Size(int(w * size), int(h * size)); };
    cv::ellipse(shape, p(0, 0), s(110, 60), 0, 0, 360, 255, cv::FILLED, cv::LINE_AA);
    cv::ellipse(shape, p(120, -60), s(45, 40), -20, 0, 360, 255, cv::FILLED, cv::LINE_AA);
    cv::ellipse(shape, p(105, -105), s(14, 24), -15, 0, 360, 255, cv::FILLED, cv::LINE_AA);
    cv::ellipse(shape, p(140, -100), s(14, 24), 15, 0, 360, 255, cv::FILLED, cv::LINE_AA);
    for (const double x : {-80.0, -45.0, 45.0, 80.0})
        cv::rectangle(shape, p(x - 12, 20), p(x + 12, 120), 255, cv::FILLED, cv::LINE_AA);
    cv::ellipse(shape, p(-120, -20), s(40, 10), 35, 0, 360, 255, cv::FILLED, cv::LINE_AA);
    return shape > 127;
}

// A toy: a round body on a box, with round ears and arms.
cv::Mat toyShape()
{
    cv::Mat shape(kHeight, kWidth, CV_8U, cv::Scalar(0));
    cv::circle(shape, {320, 190}, 80, 255, cv::FILLED, cv::LINE_AA);
    cv::circle(shape, {260, 115}, 30, 255, cv::FILLED, cv::LINE_AA);
    cv::circle(shape, {380, 115}, 30, 255, cv::FILLED, cv::LINE_AA);
    cv::rectangle(shape, cv::Point(240, 250), cv::Point(400, 400), 255, cv::FILLED, cv::LINE_AA);
    cv::ellipse(shape, {225, 300}, {25, 55}, 20, 0, 360, 255, cv::FILLED, cv::LINE_AA);
    cv::ellipse(shape, {415, 300}, {25, 55}, -20, 0, 360, 255, cv::FILLED, cv::LINE_AA);
    return shape > 127;
}

// Books on shelves behind: many narrow spines of every colour, the boards between.
void shelf(cv::Mat& picture, cv::RNG& rng)
{
    picture.setTo(cv::Scalar(60, 90, 120));
    for (int board = 0; board < 3; ++board) {
        const int top = 20 + board * 160, bottom = top + 130;
        for (int x = 0; x < kWidth;) {
            const int w = rng.uniform(10, 30), h = rng.uniform(80, 130);
            cv::rectangle(picture, cv::Point(x, bottom - h), cv::Point(x + w - 2, bottom),
                          cv::Scalar(rng.uniform(30, 230), rng.uniform(30, 230), rng.uniform(30, 230)), cv::FILLED);
            x += w;
        }
    }
}

// The subject laid over the background in `colour`, shaded from light (top left) to
// shadow, with fur or cloth texture of `fur` grey levels.
void paintSubject(cv::Mat& picture, const cv::Mat& subject, cv::Scalar colour, double fur, cv::RNG& rng)
{
    const cv::Mat grain = texture(rng, fur, 0.7);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!subject.at<std::uint8_t>(y, x))
                continue;
            const double light = 1.15 - 0.35 * (double(x) / kWidth + double(y) / kHeight);
            auto& pixel = picture.at<cv::Vec3b>(y, x);
            for (int c = 0; c < 3; ++c)
                pixel[c] = cv::saturate_cast<std::uint8_t>(colour[c] * light + grain.at<float>(y, x));
        }
}

// Soft light, a lens's slight blur and a camera's noise over the whole picture.
cv::Mat photographed(const cv::Mat& scene, cv::RNG& rng)
{
    cv::Mat picture;
    cv::GaussianBlur(scene, picture, {0, 0}, 1.0);
    cv::Mat light(kHeight, kWidth, CV_32FC3), noise(kHeight, kWidth, CV_32FC3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double dx = (x - kWidth / 2.0) / kWidth, dy = (y - kHeight / 2.0) / kHeight;
            const float f = float(1.05 - 0.5 * (dx * dx + dy * dy));
            light.at<cv::Vec3f>(y, x) = {f, f, f};
        }
    rng.fill(noise, cv::RNG::NORMAL, 0, 3.0);
    picture.convertTo(picture, CV_32FC3);
    cv::multiply(picture, light, picture);
    picture += noise;
    picture.convertTo(picture, CV_8UC3);
    return picture;
}

// Body and head, four legs, two ears and a tail.
constexpr int kAnimalParts = 8;
// One round body: its ears and arms are as wide as its limbs are long.
constexpr int kToyParts = 1;

PhotoScene scene(std::string name, cv::Mat background, const cv::Mat& subject, int parts, cv::Scalar colour, double fur,
                 cv::RNG& rng)
{
    paintSubject(background, subject, colour, fur, rng);
    return {std::move(name), photographed(background, rng), subject, parts};
}

} // namespace

std::vector<PhotoScene> photoScenes()
{
    cv::RNG rng(7);
    std::vector<PhotoScene> scenes;
    cv::Mat ground(kHeight, kWidth, CV_8UC3);

    grass(ground, rng);
    scenes.push_back(scene("a light furry animal on grass", ground.clone(), animalShape({300, 250}, 1.2), kAnimalParts, {150, 200, 225}, 30, rng));

    gravel(ground, rng);
    scenes.push_back(scene("a brown animal on gravel", ground.clone(), animalShape({320, 240}, 1.1), kAnimalParts, {50, 90, 160}, 20, rng));

    // A floor of light oak boards, grain along them.
    const cv::Mat floorGrain = texture(rng, 12, 2.0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double v = 205 + floorGrain.at<float>(y, x / 8) + ((y / 60) % 2 ? 6 : -6);
            ground.at<cv::Vec3b>(y, x) = {cv::saturate_cast<std::uint8_t>(v - 90), cv::saturate_cast<std::uint8_t>(v - 40),
                                          cv::saturate_cast<std::uint8_t>(v)};
        }
    scenes.push_back(scene("a dark animal on a light floor", ground.clone(), animalShape({310, 260}, 1.3), kAnimalParts, {30, 28, 32}, 10, rng));

    shelf(ground, rng);
    cv::GaussianBlur(ground, ground, {0, 0}, 3.0); // behind the toy, out of focus
    scenes.push_back(scene("a toy in front of a busy shelf", ground.clone(), toyShape(), kToyParts, {40, 60, 200}, 12, rng));
    return scenes;
}

} // namespace testing_support
