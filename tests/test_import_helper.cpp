// The import helper's cell and its ending: a picture that makes its decoder misbehave
// ends that picture only, and a cancelled import leaves no helper behind.
#include "import/helper_deadline.h"
#include "import/helper/unsplit_work.h"
#include "import/helper_location.h"
#include "import/importer.h"
#include "support/built_files.h"
#include "support/bytes.h"
#include "support/import_folder.h"
#include "support/import_helpers.h"
#include "support/line_drawing.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// CPU time of a process, in clock ticks; 0 once it is gone.
long cpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t afterName = text.rfind(')');
    if (afterName == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(afterName + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) // fields 14 and 15: user and system time
        if (i == 14)
            user = std::stol(field);
        else if (i == 15)
            system = std::stol(field);
    return user + system;
}
// A tenth of a second's drawing, at Linux's 100 ticks a second.
constexpr long kWellInsideTicks = 10;
// Two and a half seconds' drawing: more than twice the silence a test allows.
constexpr long kSeveralSilences = 250;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true; // the sanitizers' own reservations rule out a limit on address space
#else
constexpr bool kSanitized = false;
#endif

class ImportHelper : public testing_support::ImportFolderTest {
protected:
    void TearDown() override { importer::setHelperLimitsForTests({}); }

    QString drawing(const QString& name) const
    {
        EXPECT_TRUE(testing_support::spoiltPicture({.width = 600, .lineWidth = 4}).save(in(name), "PNG"));
        return in(name);
    }
};

// Each way a decoder taken over by a hostile picture could reach out: refused, or the
// helper ended on the spot; the picture is named with a clear reason, and the next one
// still becomes a page. The helper's test build reads the attempt from the picture.
TEST_F(ImportHelper, APictureThatMakesItsReaderMisbehaveFailsAloneWithAClearReason)
{
    importer::setHelperFolder(testing_support::builtHelperFolder(PIMBOLA_IMPORT_TEST_HELPER_DIR));
    const auto shippedHelper = qScopeGuard(
        [] { importer::setHelperFolder(testing_support::builtHelperFolder(PIMBOLA_IMPORT_HELPER_DIR)); });
    QDir().mkpath(in(QStringLiteral("home")));
    const QString privateFile = write(QStringLiteral("home/letter.txt"), "a family's own words");
    const QString planted = in(QStringLiteral("planted.txt"));
    const char* rule = "reading the picture tried something a picture reader may not do, and was stopped";
    const struct {
        std::string attempt;
        const char* reason;
        bool needsMemoryLimit = false;
    } cases[] = {
        {"read:" + privateFile.toStdString(), rule},
        {"write:" + planted.toStdString(), rule},
        {"socket", rule},
        {"exec", rule},
        {"signal", rule},
        {"allocate", "the picture needs more memory than a page may take", true},
        {"crash", "reading the picture failed (the picture may be damaged)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attempt);
        if (c.needsMemoryLimit && kSanitized)
            continue;
        QDir(pages()).removeRecursively();
        const QString evil = write(QStringLiteral("evil.misbehave"), QByteArray::fromStdString(c.attempt));
        const QString good = drawing(QStringLiteral("good.png"));
        const importer::Outcome outcome = importer::importFiles({evil, good}, pages());
        EXPECT_EQ(outcome.failures, QStringList{evil + QStringLiteral(": ") + QString::fromUtf8(c.reason)});
        EXPECT_EQ(outcome.written, QStringList{pages() + QStringLiteral("/good.bmp")});
        EXPECT_FALSE(QFile::exists(planted));
        EXPECT_TRUE(testing_support::importHelpers().empty());
    }
}

TEST_F(ImportHelper, ACancelEndsAHelperThatIsDrawingAtOnceAndKeepsWhatWasMade)
{
    const QString first = drawing(QStringLiteral("first.png"));
    const QString heavy = write(QStringLiteral("heavy.svg"), testing_support::heavySvg());
    const std::unique_ptr<importer::ImportJob> job = importer::startImport({first, heavy}, pages(), {}, 1);
    importer::Outcome outcome;
    ASSERT_TRUE(job->makeNextPage(outcome));
    const std::vector<pid_t> firstPicturesHelper = testing_support::importHelpers();
    std::thread making([&] {
        while (job->makeNextPage(outcome)) {
        }
    });
    // Well inside the drawing: the heavy picture's helper has spent a while at it.
    const auto drawingHelper = [&] {
        for (const pid_t pid : testing_support::importHelpers())
            if (std::find(firstPicturesHelper.begin(), firstPicturesHelper.end(), pid) == firstPicturesHelper.end())
                return pid;
        return pid_t(0);
    };
    pid_t heavyHelper = 0;
    while (!heavyHelper || cpuTicks(heavyHelper) < kWellInsideTicks) {
        std::this_thread::yield();
        heavyHelper = drawingHelper();
    }

    job->cancel();
    making.join();
    EXPECT_TRUE(testing_support::importHelpers().empty());
    EXPECT_EQ(outcome.written, QStringList{pages() + QStringLiteral("/first.bmp")});
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u'\n').toStdString();
    EXPECT_EQ(QDir(pages()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("first.bmp")});
}

// A helper busy drawing one long page sends nothing of the page for a long while, but
// tells the program it is at work: it is not ended as one that fell silent.
TEST_F(ImportHelper, AHelperAtWorkOnALongPageIsNotTakenForASilentOne)
{
    using namespace std::chrono_literals;
    importer::setHelperLimitsForTests({.silence = 1s});
    const QString heavy = write(QStringLiteral("heavy.svg"), testing_support::heavySvg());
    const std::unique_ptr<importer::ImportJob> job = importer::startImport({heavy}, pages(), {}, 1);
    importer::Outcome outcome;
    std::thread making([&] {
        while (job->makeNextPage(outcome)) {
        }
    });
    pid_t helper = 0;
    while (helper == 0) {
        const std::vector<pid_t> helpers = testing_support::importHelpers();
        helper = helpers.empty() ? 0 : helpers.front();
    }
    const auto stillThere = [&] {
        const std::vector<pid_t> helpers = testing_support::importHelpers();
        return std::find(helpers.begin(), helpers.end(), helper) != helpers.end();
    };
    while (stillThere() && cpuTicks(helper) < kSeveralSilences)
        std::this_thread::yield();
    EXPECT_TRUE(stillThere()) << "ended while at work";
    job->cancel();
    making.join();
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u'\n').toStdString();
}

// Qt splits a large picture's conversion and scaling across a thread per core; work
// that runs unsplit starts no thread but the pool's one it runs on, which is what keeps
// a helper on a machine of many cores inside its address space.
TEST(UnsplitWork, StartsNoThreadForALargePicturesConversionOrScaling)
{
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "one core: Qt splits nothing";
    const auto threads = [] { return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    const qsizetype before = threads();
    QImage shrunk;
    importer::runUnsplit([&] {
        QImage picture(3000, 3000, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        shrunk = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                     .scaled(1400, 1400, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });
    EXPECT_EQ(shrunk.size(), QSize(1400, 1400));
    EXPECT_EQ(shrunk.pixel(700, 700), QColor(Qt::darkCyan).rgb());
    EXPECT_LE(threads(), before + 1) << "the pool's one thread, and no other";
}

} // namespace
