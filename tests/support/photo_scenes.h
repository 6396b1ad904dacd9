#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace testing_support {

// A photo-like picture whose subject is known: shaded, textured, softly lit, with
// camera noise and a little blur, so that no pixel lies in a flat fill.
struct PhotoScene {
    std::string name;
    cv::Mat bgr;     // 8-bit BGR at page scale
    cv::Mat subject; // 255 where the subject is, else 0
    int parts = 1;   // areas its page gives the subject: the body, and each leg, ear and tail
};

// A light, furry animal on grass; a shaded animal on gravel; a dark animal on a light
// floor; a toy in front of a busy shelf. Made anew on every call, the same every time.
std::vector<PhotoScene> photoScenes();

} // namespace testing_support
