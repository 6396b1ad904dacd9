#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// PDF files read back as pictures, the way a printer's software draws them: by
// pdftoppm (poppler-utils), in colour.
namespace testing_support {

// Whether pdftoppm is there to draw with.
bool canDrawPdf();

// Every sheet of a PDF drawn at `dpi`; empty when it cannot be drawn.
QList<QImage> pdfSheets(const QString& pdf, int dpi);

// A region of one sheet (from 1) drawn at `dpi`, in that resolution's pixels.
QImage pdfSheetRegion(const QString& pdf, int sheet, int dpi, const QRect& region);

// The smallest rectangle holding every pixel that is not white paper.
QRect inkBounds(const QImage& sheet);

// How many pixels of `page` do not show at their place when the page was put on the
// sheet into `placed`: every page pixel whose eight neighbours share its colour is
// looked up under its centre on the sheet, where its colour must be (within a few
// steps). Pixels at colour edges are left out, since drawing at another resolution
// may blend them.
int pixelsOffThePage(const QImage& sheet, const QImage& page, const QRect& placed);

// A PDF of `pages` pages that all draw one shared content stream (a rectangle's
// outline): a few dozen bytes a page.
QByteArray sharedPagesPdf(int pages);

} // namespace testing_support
