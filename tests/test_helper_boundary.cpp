// The program's side of the import helper's pipe, played against a stand-in helper
// that breaks the protocol on purpose (support/fake_import_helper.cpp), and against
// the real one where only it shows the fault: each broken helper costs its own file
// alone, with a clear reason, and leaves neither a half-made page nor a helper behind.
#include "import/helper_deadline.h"
#include "import/helper_location.h"
#include "import/importer.h"
#include "support/import_folder.h"
#include "support/import_helpers.h"
#include "support/line_drawing.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr const char* kFailed = "reading the picture failed (the picture may be damaged)";
constexpr const char* kTooLong = "reading the picture took too long, and was stopped";

class HelperBoundary : public testing_support::ImportFolderTest {
protected:
    void SetUp() override
    {
        ImportFolderTest::SetUp();
        QDir().mkpath(in(QStringLiteral("fake")));
        ASSERT_TRUE(QFile::link(QStringLiteral(PIMBOLA_FAKE_IMPORT_HELPER), in(QStringLiteral("fake/pimbola-import"))));
        importer::setHelperFolder(in(QStringLiteral("fake")));
        // Short enough that no test waits long for a deadline; long enough for a busy machine
        // to start a stand-in that answers at once.
        importer::setHelperLimitsForTests({.silence = 2s, .file = 4s, .filePerPage = 0s});
    }
    void TearDown() override
    {
        importer::setHelperFolder(QStringLiteral(PIMBOLA_IMPORT_HELPER_DIR));
        importer::setHelperLimitsForTests({});
    }

    // A file whose bytes tell the stand-in what to do.
    QString picture(const QString& name, const QByteArray& script) const { return write(name, script); }
    QStringList inPagesFolder() const
    {
        return QDir(pages()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

TEST_F(HelperBoundary, AHelperThatBreaksTheProtocolFailsItsFileAloneAndTheNextFileGoesOn)
{
    const struct {
        const char* script;
        const char* reason;
    } cases[] = {
        {"truncated", kFailed},  {"too-long", kFailed},  {"wrong-size", kFailed}, {"more-pages", kFailed},
        {"garbage", kFailed},    {"after-end", kFailed}, {"cut-page", kFailed},   {"nothing", kFailed},
        {"silent", kTooLong},    {"endless", kTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        QDir(pages()).removeRecursively();
        const QString broken = picture(QStringLiteral("broken.png"), c.script);
        const QString good = picture(QStringLiteral("good.png"), "good");
        const importer::Outcome outcome = importer::importFiles({broken, good}, pages());
        EXPECT_EQ(outcome.failures, QStringList{broken + QStringLiteral(": ") + QString::fromUtf8(c.reason)});
        EXPECT_EQ(outcome.written, QStringList{pages() + QStringLiteral("/good.bmp")});
        EXPECT_EQ(inPagesFolder(), QStringList{QStringLiteral("good.bmp")}) << "no half-made page";
        EXPECT_TRUE(testing_support::importHelpers().empty());
    }
}

// A helper that stops in the middle of a PDF: the pages it sent are kept, the page it
// stopped at is named, and the rest of the file goes on in another helper.
TEST_F(HelperBoundary, AHelperThatStallsInAPdfKeepsItsPagesAndTheRestGoOn)
{
    const QString book = picture(QStringLiteral("book.pdf"), "%PDF 4 1");
    const QString after = picture(QStringLiteral("after.png"), "good");
    std::unique_ptr<importer::ImportJob> job = importer::startImport({book, after}, pages(), {}, 1);
    EXPECT_EQ(job->pageCount(), 5);
    importer::Outcome outcome;
    while (job->makeNextPage(outcome)) {
    }
    job.reset(); // the last helper may still be ending
    EXPECT_EQ(outcome.failures, QStringList{book + QStringLiteral(": ") + QString::fromUtf8(kTooLong)});
    EXPECT_EQ(inPagesFolder(), (QStringList{QStringLiteral("after.bmp"), QStringLiteral("book page 1.bmp"),
                                            QStringLiteral("book page 3.bmp"), QStringLiteral("book page 4.bmp")}));
    EXPECT_TRUE(testing_support::importHelpers().empty());
}

// The real helper, many side by side on a long PDF: a cancel from another thread ends
// them all, and the import with them.
TEST_F(HelperBoundary, ACancelledImportOfALongPdfLeavesNoHelper)
{
    importer::setHelperFolder(QStringLiteral(PIMBOLA_IMPORT_HELPER_DIR));
    importer::setHelperLimitsForTests({}); // the real helper's pages take their time under the sanitizers
    const QString book = in(QStringLiteral("book.pdf"));
    ASSERT_TRUE(testing_support::writePdf(book, QSizeF(1000, 750), 200, [](QPainter& p, int) {
        testing_support::paintDrawing(p, {.lineWidth = 4});
    }));
    const std::unique_ptr<importer::ImportJob> job = importer::startImport({book}, pages(), {}, 4);
    ASSERT_EQ(job->pageCount(), 200);
    importer::Outcome outcome;
    ASSERT_TRUE(job->makeNextPage(outcome));
    std::thread making([&] {
        while (job->makeNextPage(outcome)) {
        }
    });
    while (testing_support::importHelpers().empty()) // the next helpers are at work
        std::this_thread::yield();
    job->cancel();
    making.join();
    EXPECT_TRUE(testing_support::importHelpers().empty());
    EXPECT_LT(outcome.written.size(), 200);
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u'\n').toStdString();
}

// The real helper outlives the thread that started it: it ends with the program, not
// with that thread.
TEST_F(HelperBoundary, AHelperGoesOnAfterTheThreadThatStartedItEnded)
{
    importer::setHelperFolder(QStringLiteral(PIMBOLA_IMPORT_HELPER_DIR));
    importer::setHelperLimitsForTests({});
    const QString book = in(QStringLiteral("book.pdf"));
    ASSERT_TRUE(testing_support::writePdf(book, QSizeF(1000, 750), 10, [](QPainter& p, int) {
        testing_support::paintDrawing(p, {.lineWidth = 4});
    }));
    const std::unique_ptr<importer::ImportJob> job = importer::startImport({book}, pages(), {}, 1);
    importer::Outcome outcome;
    std::thread([&] { EXPECT_TRUE(job->makeNextPage(outcome)); }).join(); // its helper makes pages 1 to 5
    while (job->makeNextPage(outcome)) {
    }
    EXPECT_EQ(outcome.written.size(), 10);
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u'\n').toStdString();
}

} // namespace
