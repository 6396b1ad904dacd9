/*
 * Cuts the subject out of a shrunken photo, trying the start margins in their listed order and
 * keeping the first cut whose share of the picture is plausible. That cut is enlarged, cleaned and
 * reduced to one solid part; if no start succeeds, the mask is all 0.
 */
#include "subject.h"

#include "tuning.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace photoart {

cv::Mat largestSolidPart(const cv::Mat& mask)
{
    cv::Mat parts, stats, centroids;
    const int n = cv::connectedComponentsWithStats(mask, parts, stats, centroids, 8, CV_32S);
    cv::Mat solid = cv::Mat::zeros(mask.size(), CV_8U);
    // Label 0 is the background, so a count of 1 means the mask has no set pixel.
    if (n <= 1)
        return solid;
    int largest = 1;
    for (int i = 2; i < n; ++i)
        if (stats.at<int>(i, cv::CC_STAT_AREA) > stats.at<int>(largest, cv::CC_STAT_AREA))
            largest = i;
    solid = parts == largest;
    // Holes: what of the rest the border's paper cannot reach.
    std::vector<std::vector<cv::Point>> outline;
    cv::findContours(solid.clone(), outline, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    solid.setTo(0);
    cv::drawContours(solid, outline, -1, 255, cv::FILLED);
    return solid;
}

cv::Mat subjectMask(const cv::Mat& bgr)
{
    const double scale = std::min(1.0, double(kSubjectSide) / std::max(bgr.cols, bgr.rows));
    cv::Mat small;
    cv::resize(bgr, small, {std::max(1, int(std::lround(bgr.cols * scale))), std::max(1, int(std::lround(bgr.rows * scale)))},
               0, 0, cv::INTER_AREA);
    for (const double margin : kSubjectMargins) {
        const int mx = int(margin * small.cols), my = int(margin * small.rows);
        const cv::Rect start(mx, my, small.cols - 2 * mx, small.rows - 2 * my);
        if (start.width < 4 || start.height < 4)
            break;
        cv::Mat labels(small.size(), CV_8U, cv::Scalar(cv::GC_BGD)), background, foreground;
        cv::setRNGSeed(0); // grabCut's k-means starts from random centres: the same page every time
        try {
            cv::grabCut(small, labels, start, background, foreground, kSubjectIterations, cv::GC_INIT_WITH_RECT);
        } catch (const cv::Exception&) {
            continue; // too few distinct colours to model one side: no subject from this start
        }
        // Pixels inside the start rectangle begin as probable subject, never as certain, so the
        // probable label has to count too.
        const cv::Mat subject = (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
        const double share = cv::countNonZero(subject) / double(subject.total());
        if (share < kLeastSubject || share > kMostSubject)
            continue;
        cv::Mat full;
        // Linear enlargement leaves greys between 0 and 255 along the outline; cutting them at 127
        // gives a two-valued mask again with less of a staircase. The opening comes before the
        // largest part is chosen, so that pieces hanging on by a thread thinner than the 5-pixel
        // disc are dropped.
        cv::resize(subject, full, bgr.size(), 0, 0, cv::INTER_LINEAR);
        cv::morphologyEx(full > 127, full, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));
        return largestSolidPart(full);
    }
    return cv::Mat::zeros(bgr.size(), CV_8U);
}

} // namespace photoart
