// The program as a command: pimbola --add-page FILE... and its answers.
#include "support/bytes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }

namespace {

struct Outcome { // what a run of the command gave
    int exitCode = -1;
    QStringList out;
    QString err;
};

// A portable program folder of its own: the executable beside Images/.
class AddPageCommand : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    QString folder() const { return QString::fromStdString(dir.path().string()); }
    QString images() const { return folder() + QStringLiteral("/Images"); }

    void SetUp() override
    {
        QDir().mkpath(images());
        ASSERT_TRUE(QFile::copy(QStringLiteral(PIMBOLA_EXECUTABLE), folder() + QStringLiteral("/pimbola")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PIMBOLA_IMPORT_MODULE), module()));
    }
    QString module() const { return folder() + QStringLiteral("/pimbola-import.so"); }

    Outcome run(const QStringList& arguments) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY")); // a command needs no display
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder()); // keeps Qt quiet on stderr
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder());
        p.start(folder() + QStringLiteral("/pimbola"), arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
        Outcome r;
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QString picture(const QString& name) const
    {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 3));
        p.drawEllipse(QPointF(200, 150), 100, 80);
        p.end();
        const QString path = folder() + u'/' + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST_F(AddPageCommand, PrintsOnePathPerPageAndNumbersTakenNames)
{
    const QString cat = picture(QStringLiteral("cat.png")), dog = picture(QStringLiteral("dog.jpg"));
    const Outcome first = run({QStringLiteral("--add-page"), cat, dog});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, (QStringList{images() + QStringLiteral("/cat.bmp"), images() + QStringLiteral("/dog.bmp")}));

    const QByteArray before = [&] {
        QFile f(images() + QStringLiteral("/cat.bmp"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const Outcome again = run({QStringLiteral("--add-page"), cat, cat});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, (QStringList{images() + QStringLiteral("/cat 2.bmp"), images() + QStringLiteral("/cat 3.bmp")}));
    QFile kept(images() + QStringLiteral("/cat.bmp"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before) << "nothing is overwritten";
    EXPECT_EQ(QDir(images()).entryList(QDir::Files).size(), 4);
}

TEST_F(AddPageCommand, AnUnreadableFileIsNamedWithItsReasonTheOthersStillComeAndTheCodeIsOne)
{
    const QString cat = picture(QStringLiteral("cat.png"));
    const QString missing = folder() + QStringLiteral("/missing.png");
    const Outcome r = run({QStringLiteral("--add-page"), missing, cat});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringList{images() + QStringLiteral("/cat.bmp")});
    EXPECT_TRUE(r.err.contains(missing + QStringLiteral(": No such file or directory"))) << r.err.toStdString();
}

// The import lives in a module beside the executable; a folder without it (or with a
// broken one) must say so and make nothing, not crash or report success.
TEST_F(AddPageCommand, WithoutItsImportModuleItSaysWhyAndMakesNothing)
{
    const QString cat = picture(QStringLiteral("cat.png"));
    const struct {
        const char* state;
        QByteArray contents; // empty: no module at all
        const char* inErr;
    } cases[] = {
        {"missing", {}, "pimbola-import.so is missing"},
        {"not a library", "not a library", "Pictures cannot be made into pages: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        QFile::remove(module());
        if (!c.contents.isEmpty()) {
            QFile file(module());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        const Outcome r = run({QStringLiteral("--add-page"), cat});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.inErr))) << r.err.toStdString();
        EXPECT_TRUE(QDir(images()).isEmpty());
    }
}

TEST_F(AddPageCommand, AnswersLikeACommandLineProgram)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* inOut;
        const char* inErr;
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, "--add-page", ""},
        {{QStringLiteral("--version")}, 0, "pimbola 1.0", ""},
        {{QStringLiteral("--add-page")}, 1, "", "needs at least one FILE"},
        {{QStringLiteral("--colour-everything")}, 1, "", "Unknown option"},
        {{QStringLiteral("cat.png")}, 1, "", "nothing to do"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.out.join(u'\n').contains(QString::fromUtf8(c.inOut))) << r.out.join(u'\n').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.inErr))) << r.err.toStdString();
    }
    EXPECT_TRUE(QDir(images()).entryList(QDir::Files).isEmpty());
}

} // namespace
