#pragma once

#include <QImage>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// The conformance corpus in tests/corpus; Corpus.EveryListedFileIsThereAndUnchanged
// checks that it is complete.
std::filesystem::path corpusDir();

// One row of a corpus folder's MANIFEST.tsv, by column name.
using ManifestRow = std::map<std::string, std::string>;
std::vector<ManifestRow> readManifest(const std::filesystem::path& manifest);

// References may list alternatives joined by " | ".
std::vector<std::string> alternatives(const std::string& references);

// Mean and largest per-channel difference between two images of equal size, over
// pixels the reference shows (alpha > 0); alpha itself is compared where it is 0.
struct Difference {
    bool sameSize = false;
    int largest = 0;
    double mean = 0;
    int alphaMismatches = 0;
};
Difference compareImages(const QImage& actual, const QImage& reference);

} // namespace testing_support
