// A file of more pages than one import makes unasked: the window makes the first 300
// and asks before it goes past them.
#include "controls/file_list.h"
#include "main/import_progress.h"
#include "support/pdf_sheets.h"
#include "window_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

using namespace window_testing;

namespace {

// Runs the import of `file` until it and every import it leads to are done, answering
// each question with `answer`; returns the questions' texts.
QStringList importAnswering(TfmMain& w, const QString& file, QMessageBox::StandardButton answer)
{
    QStringList questions;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->icon() == QMessageBox::Question) {
            questions << box->text();
            box->button(answer)->click();
        }
    });
    answerer.start(10);
    w.FormDragDrop({file});
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.findChild<ImportProgress*>() == nullptr; }, 120000));
    return questions;
}

TEST(PageCap, TheWindowAsksBeforeMakingMorePagesOfAFileThanItsFirst300)
{
    testing_support::TempDir elsewhere;
    const QString pdf = QString::fromStdString((elsewhere.path() / "book.pdf").string());
    testing_support::writeFile(elsewhere.path() / "book.pdf", [] {
        const QByteArray bytes = testing_support::sharedPagesPdf(302);
        return testing_support::Bytes(bytes.begin(), bytes.end());
    }());
    const QString question = QString::fromUtf8("В файле «book.pdf» страниц: 302. Готовы первые 300. Сделать страницы и из остальных?");
    struct Case {
        const char* name;
        QMessageBox::StandardButton answer;
        int pages;
    };
    for (const Case& c : {Case{"no", QMessageBox::No, 300}, Case{"yes", QMessageBox::Yes, 302}}) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        Program program(folder);
        TfmMain& w = *program.main;
        EXPECT_EQ(importAnswering(w, pdf, c.answer), QStringList{question}) << "asked once";
        EXPECT_EQ(w.fileslist->count(), c.pages);
        EXPECT_EQ(w.fileslist->item(c.pages - 1), QStringLiteral("book page %1.bmp").arg(c.pages));
    }
}

} // namespace
