/*
 * Counts pixels to tell photos from drawn pictures: filtered copies give each pixel its 5 × 5
 * surroundings, one loop tallies them, and a large enough picture must then pass three limits at
 * once.
 */
#include "photo_test.h"

#include "tuning.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <bitset>

namespace photoart {

PhotoStatistics photoStatistics(const cv::Mat& bgr)
{
    PhotoStatistics statistics;
    if (bgr.empty())
        return statistics;
    // Dilation and erosion give each channel's highest and lowest value in the square, so their
    // difference is zero in all three channels only over one exact colour.
    const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, {5, 5});
    cv::Mat highest, lowest, range;
    cv::dilate(bgr, highest, square);
    cv::erode(bgr, lowest, square);
    cv::absdiff(highest, lowest, range);
    cv::Mat averaged; // the paper's tone without its noise
    cv::blur(bgr, averaged, {5, 5});
    const double pixels = double(bgr.total());
    int flat = 0, paper = 0;
    std::bitset<1 << 15> seen;
    for (int y = 0; y < bgr.rows; ++y) {
        const auto* colour = bgr.ptr<cv::Vec3b>(y);
        const auto* spread = range.ptr<cv::Vec3b>(y);
        const auto* tone = averaged.ptr<cv::Vec3b>(y);
        for (int x = 0; x < bgr.cols; ++x) {
            const cv::Vec3b c = colour[x];
            flat += spread[x] == cv::Vec3b(0, 0, 0);
            const cv::Vec3b t = tone[x];
            const int low = std::min({t[0], t[1], t[2]}), high = std::max({t[0], t[1], t[2]});
            paper += high >= kLeastPaperLight && high - low <= kMostPaperTint;
            // Three 5-bit values make a 15-bit index, which always fits the set: (255, 128, 8)
            // becomes 31, 16 and 1, bit 32257.
            seen.set((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | c[2] >> 3);
        }
    }
    statistics.flat = flat / pixels;
    statistics.paper = paper / pixels;
    statistics.colours = int(seen.count());
    return statistics;
}

bool isPhoto(const cv::Mat& bgr)
{
    if (std::min(bgr.cols, bgr.rows) < kSmallestPhotoSide)
        return false;
    const PhotoStatistics s = photoStatistics(bgr);
    return s.flat < kMostFlat && s.colours >= kFewestColours && s.paper < kMostPaper;
}

} // namespace photoart
