#pragma once

#include <QPageSize>
#include <QStringList>

// The colouring book: pages on paper as one PDF file.
namespace paper {

// The resolution the book's sheets are laid out at, a laser printer's.
inline constexpr int kBookDpi = 600;

// Writes each page file, read as the page view reads it and uncoloured, onto a sheet
// of its own, in order, as a PDF at `path`. Pages are read one at a time, so a long
// book needs the memory of one page. The file is written beside `path` under another
// name and renamed into place when complete: it is there whole or not at all, and a
// file already there stays as it was on any failure. Raises raster::Error naming the
// page or the file with the reason.
void writeBook(const QString& path, const QStringList& pageFiles, QPageSize::PageSizeId paper);

} // namespace paper
