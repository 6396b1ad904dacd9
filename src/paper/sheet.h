#pragma once

#include <QImage>
#include <QPageLayout>
#include <QRect>

class QPainter;

// A page on a sheet of paper, the same for a printed page and for the colouring
// book: as large as it goes inside a margin, centred, and crisp at print resolution.
// Page pixels become blocks of whole pixels of a picture at print resolution, by
// nearest neighbour, never smoothed: a 700-pixel page drawn smoothly onto a 600 dpi
// sheet would have blurred outlines.
namespace paper {

// Blank paper left around the page, from the sheet's edges.
inline constexpr double kMarginMm = 10;

// The resolutions the page is put on paper at. Black-and-white pages go at one bit a
// pixel and cost little even at a laser printer's 600 dpi; a coloured sheet at 600 dpi
// would take some 80 MB while it is written, so colour goes at 300 dpi. A device of a
// whole multiple of these draws each picture pixel as a block of its own pixels.
inline constexpr int kLineArtDpi = 600;
inline constexpr int kColourDpi = 300;

// Where a page of `page` pixels goes on a sheet of `dpi` dots per inch: inside both
// the sheet less the margin and the printable area, as large as fits with its
// proportions kept, centred there. Sheet, printable area and result are in pixels at
// `dpi` from the sheet's top-left corner. Empty when nothing fits.
QRect placeOnSheet(QSize page, const QRect& sheet, const QRect& printable, int dpi);

// The page scaled to `size` by nearest neighbour, transparent parts white: one bit a
// pixel when it holds only black and white, else 24 bits. Memory for it that cannot be
// had raises raster::Error ("Not enough memory for the picture ...").
QImage sheetPicture(const QImage& page, QSize size);

// A page ready for a sheet: its picture and where that goes.
struct PlacedPage {
    QImage picture; // at kLineArtDpi for black and white, else kColourDpi; never finer than the device
    QRectF target;  // in device pixels from the corner of the printable area, where the painter's origin is
};

// Lays a page out on a sheet of `layout` for a device of `dpi`. The placement is made
// at the picture's resolution, so that its pixels line up with that resolution's grid
// from the sheet's corner. An empty picture when nothing fits.
PlacedPage placePage(const QImage& page, const QPageLayout& layout, int dpi);

// Draws a page onto the painter's current sheet, laid out as placePage() says,
// without smoothing and without lossy compression.
void drawOnSheet(QPainter& painter, const QImage& page, const QPageLayout& layout, int dpi);

} // namespace paper
