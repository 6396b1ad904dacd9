// The conformance corpus is part of the project: every file its checksum list and its
// manifests name must be there, with the bytes it was checked in with. The decoder
// tests can then trust that a file they do not find is a fault, not a smaller corpus.
#include "support/corpus.h"

#include <QCryptographicHash>
#include <QFile>

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

using namespace testing_support;

namespace {

std::string sha256Of(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return "missing";
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex().toStdString();
}

TEST(Corpus, EveryListedFileIsThereAndUnchanged)
{
    const std::filesystem::path corpus = corpusDir();
    std::ifstream sums(corpus / "SHA256SUMS");
    ASSERT_TRUE(sums) << "no " << (corpus / "SHA256SUMS");
    std::set<std::string> listed;
    for (std::string line; std::getline(sums, line);) {
        const std::string sum = line.substr(0, 64), file = line.substr(66); // "<sum>  <file>"
        listed.insert(file);
        EXPECT_EQ(sha256Of(corpus / file), sum) << file;
    }
    EXPECT_GE(listed.size(), 262u);

    // What the manifests name: each test file, and the first reference of each row
    // (the column also holds notes and ranges, such as "ref/a.0.png .. ref/a.4.png").
    for (const char* folder : {"bmpsuite", "jpeg", "icons", "metafiles"}) {
        const std::vector<ManifestRow> rows = readManifest(corpus / folder / "MANIFEST.tsv");
        EXPECT_FALSE(rows.empty()) << folder;
        for (const ManifestRow& row : rows) {
            std::vector<std::string> files = {row.at("file")};
            for (const std::string& reference : alternatives(row.at("reference")))
                if (reference.rfind("ref/", 0) == 0)
                    files.push_back(reference.substr(0, reference.find(' ')));
            for (const std::string& file : files)
                EXPECT_TRUE(listed.count(std::string(folder) + "/" + file)) << folder << "/" << file << " is not listed";
        }
    }
}

} // namespace
