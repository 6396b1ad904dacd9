#include "photo_page.h"

#include "areas.h"
#include "lineart/components.h"
#include "lineart/tuning.h"
#include "subject.h"
#include "tuning.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace photoart {

namespace {

// Each pixel takes the label most common round it, weighted by a Gaussian: the
// staircase of a label map grown from a smaller picture becomes smooth curves.
cv::Mat roundedOff(const Areas& areas)
{
    cv::Mat best(areas.labels.size(), CV_32S, cv::Scalar(0));
    cv::Mat bestWeight(areas.labels.size(), CV_32F, cv::Scalar(-1));
    cv::Mat weight;
    for (int label = 0; label < areas.count; ++label) {
        cv::Mat(areas.labels == label).convertTo(weight, CV_32F, 1.0 / 255);
        cv::GaussianBlur(weight, weight, {0, 0}, kBorderSmoothing);
        const cv::Mat better = weight > bestWeight;
        weight.copyTo(bestWeight, better);
        best.setTo(label, better);
    }
    return best;
}

// A line kLineWidth wide along every border between two labels.
lineart::Plane borders(const cv::Mat& labels)
{
    cv::Mat border(labels.size(), CV_8U, cv::Scalar(0));
    for (int y = 0; y < labels.rows; ++y) {
        const int* row = labels.ptr<int>(y);
        const int* below = y + 1 < labels.rows ? labels.ptr<int>(y + 1) : row;
        auto* out = border.ptr<std::uint8_t>(y);
        for (int x = 0; x < labels.cols; ++x)
            out[x] = (x + 1 < labels.cols && row[x] != row[x + 1]) || row[x] != below[x];
    }
    cv::dilate(border, border, cv::getStructuringElement(cv::MORPH_ELLIPSE, {kLineWidth, kLineWidth}));
    lineart::Plane ink(labels.cols, labels.rows);
    std::copy(border.datastart, border.dataend, ink.pixels.begin());
    return ink;
}

} // namespace

lineart::Plane photoPage(const cv::Mat& bgr)
{
    if (bgr.empty())
        return {};
    const cv::Mat subject = subjectMask(bgr);
    lineart::Plane ink = borders(roundedOff(photoAreas(bgr, subject)));
    const int crumb = std::max(lineart::kSpeckArea, int(kLargestCrumb * bgr.total()));
    lineart::fillPinholes(ink, crumb);
    lineart::removeSpecks(ink, kLargestSpeck);
    return ink;
}

} // namespace photoart
