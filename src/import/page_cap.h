#pragma once

namespace importer {

// The pages one picture file gives unless more are asked for: a small PDF of two
// thousand pages that share one drawing would otherwise fill the disk unasked.
inline constexpr int kMostPagesPerFile = 300;

} // namespace importer
