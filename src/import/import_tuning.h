#pragma once

#include <chrono>

// The import's tuning values, in one place.
namespace importer::tuning {

using namespace std::chrono_literals;

// Helpers at most, however many cores: each holds its decoders and a picture at twice
// the page's size, some tens of MiB.
inline constexpr int kMostHelpers = 4;
// Pages of a PDF one helper makes before it ends, at most: few enough that the other
// helpers share a short PDF's pages, and a page's wait for the ones before it is short.
inline constexpr int kMostPagesPerHelper = 8;
// Pages made ahead of the one to be published next, at most: what waits is a mask
// of 61 KiB each.
inline constexpr int kLookAhead = 32;
// CPU time a helper may take before it is ended: a 40000 × 40000 PNG takes about 12 s.
inline constexpr unsigned long kCpuSeconds = 60, kCpuSecondsPerPage = 20;
// How long a helper whose pipe closed may take to end on its own.
inline constexpr int kEndingGraceMs = 1000;
// Longer names are cut: a file name has at most 255 bytes.
inline constexpr long kMaxBaseBytes = 200;

// When a helper is ended as taking too long (HelperDeadline). A helper at work tells
// the program so four times a second (its CPU time grew; helper/heartbeat.h), so silence means it waits on
// something that will not come; the whole-file limit is twice the CPU limit, for a
// machine busy with other work.
struct HelperLimits {
    std::chrono::milliseconds silence = 20s;
    std::chrono::milliseconds file = 120s, filePerPage = 40s;
};

} // namespace importer::tuning
