#pragma once

namespace importer {

// The pages one picture file gives unless more are asked for: a small PDF of two
// thousand pages that share one drawing would otherwise fill the disk unasked.
inline constexpr int kMostPagesPerFile = 300;

// Which pages of each file an import makes: from page `first` (counted from 0), at
// most `most` of them. A later import makes the rest of a file the cap stopped.
struct PageRange {
    int first = 0;
    int most = kMostPagesPerFile;
};

} // namespace importer
