#pragma once

#include "support/built_files.h"
#include "support/bytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace testing_support {

struct CommandOutcome { // what a run of the command gave
    int exitCode = -1;
    QStringList out;
    QString err;
};

// The real executable as a command, in a portable program folder of its own: the
// executable beside Images/ and its import helper.
class ProgramCommand : public ::testing::Test {
protected:
    TempDir dir;
    QString folder() const { return QString::fromStdString(dir.path().string()); }
    QString images() const { return folder() + QStringLiteral("/Images"); }
    QString helper() const { return folder() + QStringLiteral("/pimbola-import"); }

    // What the command runs with: no display at all.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    void SetUp() override
    {
        QDir().mkpath(images());
        ASSERT_TRUE(QFile::copy(builtFile(PIMBOLA_EXECUTABLE), folder() + QStringLiteral("/pimbola")));
        ASSERT_TRUE(QFile::copy(builtFile(PIMBOLA_IMPORT_HELPER), helper()));
        env.remove(QStringLiteral("DISPLAY")); // a command needs no display
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder()); // keeps Qt quiet on stderr
    }

    // The program started as a command. `inChild` runs in the child process before the
    // program starts: limits are set there.
    void start(QProcess& p, const QStringList& arguments, const std::function<void()>& inChild = {},
               const QProcessEnvironment& extra = {}) const
    {
        QProcessEnvironment all = env;
        all.insert(extra);
        p.setProcessEnvironment(all);
        p.setWorkingDirectory(folder());
        if (inChild)
            p.setChildProcessModifier(inChild);
        p.start(folder() + QStringLiteral("/pimbola"), arguments);
    }
    static CommandOutcome finish(QProcess& p)
    {
        EXPECT_TRUE(p.waitForFinished(120000));
        CommandOutcome r;
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    CommandOutcome run(const QStringList& arguments, const std::function<void()>& inChild = {},
                       const QProcessEnvironment& extra = {}) const
    {
        QProcess p;
        start(p, arguments, inChild, extra);
        return finish(p);
    }

    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace testing_support
