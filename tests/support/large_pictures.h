#pragma once

namespace testing_support {

// Pictures larger than memory would hold whole, written a row at a time: white paper,
// a frame and three rings in dark grey lines, sized by the shorter side (the rings
// stretched along the longer one). False when the file could not be written.
bool writeLargePng(const char* path, int width, int height);
bool writeLargeJpeg(const char* path, int side); // grey, square

} // namespace testing_support
