/*
 * Supplies reference data and judges results against it: tab-separated manifests become maps keyed
 * by their header line, a references string is split into its alternatives, and two images are
 * compared pixel by pixel. The functions share no state.
 */
#include "corpus.h"

#include <fstream>
#include <stdexcept>
#include <sstream>

namespace testing_support {

std::filesystem::path corpusDir()
{
    return std::filesystem::path(PIMBOLA_CORPUS_DIR);
}

std::vector<ManifestRow> readManifest(const std::filesystem::path& manifest)
{
    std::ifstream in(manifest);
    if (!in)
        throw std::runtime_error("no manifest at " + manifest.string());
    std::vector<std::string> header;
    std::vector<ManifestRow> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');)
            cells.push_back(cell);
        if (header.empty()) {
            header = cells;
            continue;
        }
        ManifestRow row;
        // A short line leaves its last columns out of the map rather than empty, and cells beyond
        // the header are dropped.
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i)
            row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> alternatives(const std::string& references)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // With <= an empty string still gives one empty alternative. For "a | b" the first turn takes
    // "a" and moves start from 0 to 4.
    while (start <= references.size()) {
        std::size_t bar = references.find(" | ", start);
        out.push_back(references.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 3;
    }
    return out;
}

Difference compareImages(const QImage& actualIn, const QImage& referenceIn)
{
    Difference d;
    const QImage actual = actualIn.convertToFormat(QImage::Format_ARGB32);
    const QImage reference = referenceIn.convertToFormat(QImage::Format_ARGB32);
    // On a size mismatch the other fields stay zero, so look at sameSize before reading them.
    d.sameSize = actual.size() == reference.size();
    if (!d.sameSize)
        return d;
    double total = 0;
    long long counted = 0;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb a = actual.pixel(x, y), r = reference.pixel(x, y);
            if (qAlpha(r) == 0) {
                d.alphaMismatches += qAlpha(a) != 0;
                continue;
            }
            for (int diff : {std::abs(qRed(a) - qRed(r)), std::abs(qGreen(a) - qGreen(r)), std::abs(qBlue(a) - qBlue(r))}) {
                d.largest = std::max(d.largest, diff);
                total += diff;
            }
            ++counted;
        }
    // One counted pixel that is off by 3 in red alone gives 3 / 3 = 1.
    d.mean = counted ? total / (3.0 * double(counted)) : 0;
    return d;
}

} // namespace testing_support
