// Page files of any name: listed, shown, saved and put in the book, whatever bytes
// their names are made of. Old family archives hold Windows-1251 names, which are
// not UTF-8, and Qt reads every name as UTF-8.
#include "controls/file_list.h"
#include "controls/file_name_label.h"
#include "folders/native_names.h"
#include "main/import_progress.h"
#include "paper/book.h"
#include "raster/bmp_codec.h"
#include "window_fixture.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace window_testing;
namespace fs = std::filesystem;

namespace {

struct Name {
    const char* what;
    std::string bytes; // as the file system holds it
    QString shown;     // as the page list and the window show it
};

const Name kNames[] = {
    {"plain", "cat.bmp", "cat.bmp"},
    {"spaces and a dash", "my cat - 2.bmp", "my cat - 2.bmp"},
    {"Cyrillic in UTF-8", "\xd0\xba\xd0\xbe\xd1\x82.bmp", QString::fromUtf8("кот.bmp")},
    {"Cyrillic in Windows-1251", "\xea\xee\xf2.bmp", QString::fromUtf8("кот.bmp")},
    {"Windows-1251 capitals and a space", "\xc5\xe6 \xe8 \xdf.bmp", QString::fromUtf8("Еж и Я.bmp")},
    {"a lone UTF-8 lead byte", "a\xd0.bmp", QString::fromUtf8("aР.bmp")},
};

TEST(PageNames, AnyNameIsListedShownSavedAndPutInTheBook)
{
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.what);
        ProgramFolder folder;
        folder.addPage(n.bytes);
        std::unique_ptr<Program> program;
        EXPECT_EQ(messagesDuring([&] { program = std::make_unique<Program>(folder); }), QStringList{})
            << "shown without a word";
        TfmMain& w = *program->main;
        ASSERT_EQ(w.fileslist->count(), 1) << "the page is listed";
        EXPECT_EQ(w.fileslist->item(0), n.shown);
        EXPECT_EQ(w.lFileName->text(), n.shown);
        EXPECT_EQ(native_names::toBytes(w.fileslist->path(0)).toStdString(), (folder / "Images" / n.bytes).string())
            << "the path keeps the name's bytes";
        const QPoint origin = w.imgRuvaruzor->pictureOrigin();
        EXPECT_EQ(pagePixel(w, origin.x() + 1, origin.y() + 1), raster::kWhite) << "the page is shown";
        EXPECT_EQ(pagePixel(w, origin.x(), origin.y()), raster::kBlack);

        const QStringList shown = messagesDuring([&] { saveWith(w, "saved.bmp"); });
        EXPECT_EQ(shown, QStringList{}) << "saved without a word";
        EXPECT_EQ(raster::readBmpFile((folder / "Save/saved.bmp").string()).pixel(0, 0), raster::kBlack);

        const QString book = QString::fromStdString((folder / "Save/book.pdf").string());
        EXPECT_NO_THROW(paper::writeBook(book, {w.fileslist->path(0)}, QPageSize::A4));
        EXPECT_TRUE(fs::exists(folder / "Save/book.pdf"));
    }
}

TEST(PageNames, EveryNameGoesToAStringAndBackUnchanged)
{
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.what);
        const QByteArray bytes = QByteArray::fromStdString(n.bytes);
        EXPECT_EQ(native_names::toBytes(native_names::fromBytes(bytes)), bytes);
    }
    // Qt 6 reads a name that is not UTF-8 with replacement characters, and writes
    // those back: the name is lost, which is why names go through native_names.
    const QByteArray cp1251("\xea\xee\xf2.bmp");
    EXPECT_NE(QFile::encodeName(QFile::decodeName(cp1251)), cp1251);
    EXPECT_EQ(native_names::toBytes(native_names::fromBytes(cp1251)), cp1251);
    // Qt's own conversions where the name is UTF-8: the same strings.
    const QByteArray utf8("\xd0\xba\xd0\xbe\xd1\x82 \xf0\x9f\x90\x88.bmp");
    EXPECT_EQ(native_names::fromBytes(utf8), QString::fromUtf8(utf8));
    EXPECT_EQ(native_names::toBytes(QString::fromUtf8(utf8)), utf8);
    // Bytes that look like UTF-8 but are not: a surrogate and an overlong slash, by the byte.
    for (const QByteArray& bad : {QByteArray("\xed\xa0\x80"), QByteArray("\xc0\xaf"), QByteArray("\xf4\x90\x80\x80")})
        EXPECT_EQ(native_names::toBytes(native_names::fromBytes(bad)), bad);
}

// A file manager hands a dropped file over as a URL of its name's bytes, percent-encoded.
TEST(PageNames, APictureNamedInWindows1251IsDroppedAndBecomesAPageOfThatName)
{
    ProgramFolder folder;
    testing_support::TempDir elsewhere;
    const std::string cp1251 = "\xea\xee\xf2.png"; // "кот.png"
    ringPicture(elsewhere, "picture.png");
    fs::rename(elsewhere.path() / "picture.png", elsewhere.path() / cp1251);

    Program program(folder);
    TfmMain& w = *program.main;
    QMimeData mime;
    mime.setUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(elsewhere.path().string()) + "/%EA%EE%F2.png")});
    const QPoint over = w.imgRuvaruzor->geometry().center();
    QDragEnterEvent enter(over, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QDropEvent drop(over, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QStringList shown;
    shown = messagesDuring([&] {
        QApplication::sendEvent(&w, &drop);
        QApplication::processEvents(); // the import starts once the drop is over
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.findChild<ImportProgress*>() == nullptr; }, 120000));
    });
    EXPECT_EQ(shown, QStringList{}) << "made without a word";
    EXPECT_EQ(w.lFileName->text(), QString::fromUtf8("кот.bmp"));
    EXPECT_TRUE(fs::exists(folder / "Images" / "\xea\xee\xf2.bmp")) << "the page keeps the picture's bytes";
}

} // namespace
