// Printing the page shown: Ctrl+P, Qt's print dialog, one sheet. Printed to a PDF
// file here (no print system runs); through a real CUPS server in tests/e2e.
#include "controls/file_name_label.h"
#include "support/pdf_sheets.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace window_testing;

// Presses Ctrl+P as a user does and answers the print dialog once it shows:
// `whileOpen` runs first, then it prints to the PDF file `pdf`, or cancels when that
// is empty. Returns whether the dialog showed.
bool printWith(TfmMain& w, const QString& pdf, const std::function<void()>& whileOpen = {})
{
    bool shown = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        shown = true;
        if (whileOpen)
            whileOpen();
        if (pdf.isEmpty()) {
            dialog->reject();
            return;
        }
        // The file entry comes after the printers.
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->count() - 1);
        dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(pdf);
        dialog->accept();
    });
    answer.start(10);
    QTest::keyClick(w.windowHandle(), Qt::Key_P, Qt::ControlModifier);
    return shown;
}

void paintRedAt(TfmMain& w, QPoint pagePixel)
{
    clickAt(w.imgCol2, {30, 30});
    clickAt(w.imgRuvaruzor, w.imgRuvaruzor->pictureOrigin() + pagePixel);
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::canDrawPdf())
            GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    }
    QString pdf() const { return folder.path() + QStringLiteral("printed.pdf"); }

    // The printed file must be one sheet showing `page`: centred, its colours in their places.
    void expectPrinted(const QImage& page) const
    {
        const QList<QImage> sheets = testing_support::pdfSheets(pdf(), 100);
        ASSERT_EQ(sheets.size(), 1);
        const QRect ink = testing_support::inkBounds(sheets[0]);
        EXPECT_LE(std::abs(ink.left() - (sheets[0].width() - 1 - ink.right())), 2) << "centred";
        EXPECT_GT(ink.width(), sheets[0].width() / 2) << "as large as it goes";
        EXPECT_EQ(testing_support::pixelsOffThePage(sheets[0], page, ink), 0);
    }

    ProgramFolder folder;
};

TEST_F(Printing, CtrlPPrintsThePageAsShownWithItsColouring)
{
    folder.addPage("cat.bmp", 60, 40);
    Program program(folder);
    TfmMain& w = *program.main;
    paintRedAt(w, {3, 3});
    ASSERT_TRUE(printWith(w, pdf()));
    expectPrinted(w.imgRuvaruzor->picture()->image());
    EXPECT_EQ(pagePixel(w, w.imgRuvaruzor->pictureOrigin().x() + 3, w.imgRuvaruzor->pictureOrigin().y() + 3),
              raster::rgb(254, 1, 1))
        << "printing changes nothing in the window";
}

TEST_F(Printing, TheDialogHoldsTheWindowAndCancellingPrintsNothing)
{
    folder.addPage("a.bmp");
    folder.addPage("b.bmp");
    Program program(folder);
    TfmMain& w = *program.main;
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ASSERT_TRUE(printWith(w, QString(), [&] {
        // Through the window system, as a user's click comes, so that modality applies.
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.btnNext->geometry().center());
    }));
    EXPECT_EQ(w.lFileName->text(), QStringLiteral("a.bmp")) << "the page turned under the print dialog";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// An import that ends while the dialog is open shows its first new page, and the page
// that was shown goes: what prints is still the page as it was when Ctrl+P came.
TEST_F(Printing, WhatPrintsIsThePageShownWhenPrintingWasAskedFor)
{
    folder.addPage("a.bmp", 60, 40);
    folder.addPage("b.bmp", 30, 50);
    Program program(folder);
    TfmMain& w = *program.main;
    paintRedAt(w, {3, 3});
    const QImage asked = w.imgRuvaruzor->picture()->image().copy();
    ASSERT_TRUE(printWith(w, pdf(), [&] { w.btnNextClick(w.btnNext); }));
    EXPECT_EQ(w.lFileName->text(), QStringLiteral("b.bmp"));
    expectPrinted(asked);
}

TEST_F(Printing, WithNoPageShownThereIsNothingToPrint)
{
    Program program(folder);
    EXPECT_FALSE(printWith(*program.main, pdf()));
    EXPECT_FALSE(QFile::exists(pdf()));
}

} // namespace
