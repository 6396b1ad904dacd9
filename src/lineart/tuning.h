#pragma once

namespace lineart {

// What the line path and the colour path must agree on, so that a picture is judged
// the same way whichever path it takes.

// Paper is never darker than this (brightest channel, 0 … 255): a darker place is ink,
// or the picture itself is dark there, never a shadow on the paper.
inline constexpr int kDarkestPaper = 96;

// Ink specks and paper pockets of at most this many page pixels are noise: dust, JPEG
// blocks, crumbs between lines that no child could hit.
inline constexpr int kSpeckArea = 16;

} // namespace lineart
