#pragma once

#include "support/bytes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace testing_support {

// A test's own folder for the files to import, with an empty pages folder in it.
class ImportFolderTest : public ::testing::Test {
protected:
    TempDir dir;
    QString in(const QString& name) const { return QString::fromStdString((dir.path() / name.toStdString()).string()); }
    QString pages() const { return in(QStringLiteral("pages")); }
    void SetUp() override { QDir().mkpath(pages()); }

    // A file of `bytes` in the test's folder; its path.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(in(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
};

} // namespace testing_support
