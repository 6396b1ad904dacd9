/*
 * Turns raw pixels into the pictures and masks that the rest of the page building measures. Pixels
 * are first laid over white and resized to the page as BGR, then smoothed in one of two strengths,
 * then converted to packed L*a*b*, from which the gradient and the black mask are read. Each step
 * returns a new picture and leaves its input alone, so one page picture can feed both smoothings.
 * The only state kept between calls is the pair of lookup tables in the colour conversion,
 * constant once built.
 */
#include "picture.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace colourart {

namespace {

// Alpha is the top byte, so a pixel is fully opaque exactly when its value is at least 0xff000000.
// The scan stops at the first pixel below that. Padding beyond `width` in a row is not looked at.
bool hasTransparency(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow)
{
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = argb + std::size_t(y) * pixelsPerRow;
        for (int x = 0; x < width; ++x)
            if (row[x] < 0xff000000u)
                return true;
    }
    return false;
}

} // namespace

cv::Mat pagePicture(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow, cv::Size page)
{
    // 0xAARRGGBB in memory is B, G, R, A on every machine this runs on (little-endian).
    const cv::Mat wrapped(height, width, CV_8UC4, const_cast<std::uint32_t*>(argb), pixelsPerRow * 4); // only read
    // The width alone picks the filter, for both directions.
    const int interpolation = page.width < width ? cv::INTER_AREA : cv::INTER_LINEAR;
    cv::Mat fitted;
    if (!hasTransparency(argb, width, height, pixelsPerRow)) {
        cv::resize(wrapped, fitted, page, 0, 0, interpolation);
        cv::cvtColor(fitted, fitted, cv::COLOR_BGRA2BGR);
        return fitted;
    }
    // Laid over the paper a band of rows at a time and shrunk across at once, then down:
    // area averaging is separable, and no copy of the whole picture is ever made.
    constexpr int kBand = 64;
    // `across` has the page's width but still the picture's height; `band` is reused for each
    // group of rows, and the last group may fill only part of it.
    cv::Mat across(height, page.width, CV_8UC3), band(std::min(kBand, height), width, CV_8UC3);
    for (int top = 0; top < height; top += kBand) {
        const int rows = std::min(kBand, height - top);
        for (int y = 0; y < rows; ++y) {
            const std::uint32_t* in = argb + std::size_t(top + y) * pixelsPerRow;
            std::uint8_t* out = band.ptr<std::uint8_t>(y);
            for (int x = 0; x < width; ++x) {
                // Adding 127 before dividing by 255 rounds to nearest: a channel of 200 at alpha
                // 128 gives (25600 + 32385 + 127) / 255 = 227. Alpha 0 gives 255, plain paper.
                const std::uint32_t p = in[x], a = p >> 24, paper = 255 * (255 - a);
                for (int c = 0; c < 3; ++c)
                    out[3 * x + c] = std::uint8_t((((p >> (8 * c)) & 0xff) * a + paper + 127) / 255);
            }
        }
        // A view into `across`, not a copy: its size and type already match the result, so the
        // resize writes straight into those rows.
        cv::Mat target = across.rowRange(top, top + rows);
        cv::resize(band.rowRange(0, rows), target, {page.width, rows}, 0, 0, interpolation);
    }
    cv::resize(across, fitted, page, 0, 0, interpolation);
    return fitted;
}

cv::Mat flattened(const cv::Mat& bgr)
{
    cv::Mat flat;
    cv::pyrMeanShiftFiltering(bgr, flat, 5, 12, 1);
    return flat;
}

cv::Mat smoothed(const cv::Mat& bgr)
{
    cv::Mat smooth;
    cv::bilateralFilter(bgr, smooth, 5, 24, 3);
    return smooth;
}

cv::Mat labOf(const cv::Mat& bgr)
{
    // sRGB to linear light, and the cube root of L*a*b* on a fine grid, interpolated.
    struct Tables {
        float linear[256];
        // One entry more than the 1024 steps, so that root[i + 1] exists for the last step.
        float root[1025];
        Tables()
        {
            for (int i = 0; i < 256; ++i) {
                const double c = i / 255.0;
                linear[i] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
            }
            for (int i = 0; i <= 1024; ++i) {
                const double t = i / 1024.0;
                root[i] = float(t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116);
            }
        }
        float f(float t) const
        {
            const float at = std::clamp(t, 0.0f, 1.0f) * 1024;
            // At t = 1, `at` is 1024; holding i at 1023 leaves a fraction of 1, which yields
            // root[1024] exactly.
            const int i = std::min(int(at), 1023);
            return root[i] + (root[i + 1] - root[i]) * (at - i);
        }
    };
    // Built once, on the first call, and only read afterwards.
    static const Tables tables;
    cv::Mat lab(bgr.size(), CV_8UC3);
    for (int y = 0; y < bgr.rows; ++y) {
        const cv::Vec3b* in = bgr.ptr<cv::Vec3b>(y);
        cv::Vec3b* out = lab.ptr<cv::Vec3b>(y);
        for (int x = 0; x < bgr.cols; ++x) {
            const float b = tables.linear[in[x][0]], g = tables.linear[in[x][1]], r = tables.linear[in[x][2]];
            // Dividing by the sum of each row's weights makes white come out as fx = fy = fz = 1,
            // packed as 255, 128, 128.
            const float fx = tables.f((0.412453f * r + 0.357580f * g + 0.180423f * b) / 0.950456f);
            const float fy = tables.f(0.212671f * r + 0.715160f * g + 0.072169f * b);
            const float fz = tables.f((0.019334f * r + 0.119193f * g + 0.950227f * b) / 1.088754f);
            out[x] = {cv::saturate_cast<std::uint8_t>((116 * fy - 16) * 2.55f),
                      cv::saturate_cast<std::uint8_t>(500 * (fx - fy) + 128),
                      cv::saturate_cast<std::uint8_t>(200 * (fy - fz) + 128)};
        }
    }
    return lab;
}

cv::Mat colourGradient(const cv::Mat& lab, float grow)
{
    cv::Mat gradient(lab.size(), CV_32F);
    // The 100 / 255 undoes the packing of L*. An upright edge of 51 packed steps (20 L*) gives gx
    // = 204 and so a gradient of 10 on both pixels beside it, at grow 1.
    const float weight[3] = {grow * 100 / 255 / 8, grow / 8, grow / 8}; // Sobel's taps add up to 8
    for (int y = 0; y < lab.rows; ++y) {
        // Rows and columns beyond the border repeat the outermost ones, so the gradient keeps the
        // picture's size.
        const cv::Vec3b* up = lab.ptr<cv::Vec3b>(std::max(0, y - 1));
        const cv::Vec3b* mid = lab.ptr<cv::Vec3b>(y);
        const cv::Vec3b* down = lab.ptr<cv::Vec3b>(std::min(lab.rows - 1, y + 1));
        float* out = gradient.ptr<float>(y);
        for (int x = 0; x < lab.cols; ++x) {
            const int l = std::max(0, x - 1), r = std::min(lab.cols - 1, x + 1);
            float sum = 0;
            for (int c = 0; c < 3; ++c) {
                const int gx = up[r][c] + 2 * mid[r][c] + down[r][c] - up[l][c] - 2 * mid[l][c] - down[l][c];
                const int gy = down[l][c] + 2 * down[x][c] + down[r][c] - up[l][c] - 2 * up[x][c] - up[r][c];
                sum += weight[c] * weight[c] * float(gx * gx + gy * gy);
            }
            out[x] = std::sqrt(sum);
        }
    }
    return gradient;
}

cv::Mat blackPixels(const cv::Mat& lab, float lightest)
{
    constexpr int kMostColour = 20;
    // The limit in packed units, cut to a whole number: 25 becomes 63, and only bytes below 63
    // pass.
    const int darkest = int(lightest * 2.55f);
    cv::Mat black(lab.size(), CV_8U);
    for (int y = 0; y < lab.rows; ++y) {
        const cv::Vec3b* in = lab.ptr<cv::Vec3b>(y);
        std::uint8_t* out = black.ptr<std::uint8_t>(y);
        for (int x = 0; x < lab.cols; ++x) {
            const int a = in[x][1] - 128, b = in[x][2] - 128;
            out[x] = in[x][0] < darkest && a * a + b * b < kMostColour * kMostColour ? 255 : 0;
        }
    }
    return black;
}

cv::Mat partsMask(const cv::Mat& labels, const std::vector<char>& chosen)
{
    cv::Mat mask(labels.size(), CV_8U);
    for (int y = 0; y < labels.rows; ++y) {
        // Labels index `chosen` unchecked, so each must lie from 0 to its size less one; label 0
        // is looked up like the others.
        const int* label = labels.ptr<int>(y);
        std::uint8_t* out = mask.ptr<std::uint8_t>(y);
        for (int x = 0; x < labels.cols; ++x)
            out[x] = chosen[std::size_t(label[x])] ? 255 : 0;
    }
    return mask;
}

} // namespace colourart
