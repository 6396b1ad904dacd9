// What the import helper writes on stderr is the program's to read: it never reaches
// the program's own stderr as it was written, and a library's warning there never ends
// an import, wherever the program's stderr goes.
#include "support/program_command.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using Outcome = testing_support::CommandOutcome;

class HelperOutput : public testing_support::ProgramCommand {
protected:
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(folder() + u'/' + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
};

// An old font configuration makes fontconfig warn in the helper as it starts drawing an
// SVG's text; with the program's stderr a file (a desktop session's log), a helper that
// shared it would be ended by its limit on file size before it made the page.
TEST_F(HelperOutput, ALibrarysWarningLeavesThePageMadeWhenTheProgramsStderrIsAFile)
{
    const QString fontsConf = write(QStringLiteral("fonts.conf"),
                                    "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                                    "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                                    "<config><blank><int>32</int></blank></config>\n</fontconfig>\n");
    const QString svg = write(QStringLiteral("sign.svg"),
                              R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">)"
                              R"(<rect x="10" y="10" width="380" height="280" fill="none" stroke="black" stroke-width="4"/>)"
                              R"(<text x="40" y="160" font-family="serif" font-size="64">Кот</text></svg>)");
    const QString log = folder() + QStringLiteral("/session-errors");
    QProcessEnvironment fonts;
    fonts.insert(QStringLiteral("FONTCONFIG_FILE"), fontsConf);

    QProcess p;
    p.setStandardErrorFile(log);
    start(p, {QStringLiteral("--add-page"), svg}, {}, fonts);
    const Outcome made = finish(p);
    EXPECT_EQ(made.exitCode, 0) << readAll(log).toStdString();
    EXPECT_EQ(made.out, QStringList{images() + QStringLiteral("/sign.bmp")});
    EXPECT_TRUE(QFile::exists(images() + QStringLiteral("/sign.bmp")));
}

// A helper taken over could write escape sequences meant for the user's terminal: of
// what it says, the program passes on one line of plain text at most.
TEST_F(HelperOutput, WhatAHelperSaysReachesTheProgramsStderrOnlyAsPlainText)
{
    QFile::remove(helper());
    write(QStringLiteral("pimbola-import"), "#!/bin/sh\n"
                                            "printf '\\033]0;owned\\007\\033[31mred words\\033[0m\\001 here\\n' >&2\n"
                                            "printf 'and a second line\\n' >&2\n"
                                            "exit 1\n");
    ASSERT_TRUE(QFile::setPermissions(helper(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString picture = write(QStringLiteral("cat.png"), "not read by the stand-in");

    const Outcome failed = run({QStringLiteral("--add-page"), picture});
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("pimbola-import: red words here\n"))) << failed.err.toStdString();
    EXPECT_FALSE(failed.err.contains(QStringLiteral("owned")));
    EXPECT_FALSE(failed.err.contains(QStringLiteral("second line")));
    for (const QChar c : failed.err)
        EXPECT_TRUE(c == u'\n' || c.isPrint()) << "U+" << std::hex << int(c.unicode());
}

} // namespace
