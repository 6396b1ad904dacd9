#pragma once

#include "import/import_job.h"
#include "import/outcome.h"
#include "raster/bitmap.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

namespace importer {

// The colouring page made from a picture: pure black outlines on white, fitted into
// the page view, one bit a pixel.
raster::Bitmap colouringPage(const QImage& picture);

// An import of picture files (PNG, JPEG, BMP, GIF, WebP, TIFF, SVG, PDF: one page per
// PDF page) into colouring pages in `folder`, one page at a time. Each page is named
// after its file with ".bmp" ("FILE page 07.bmp" for a PDF's pages); a name already
// taken there or in one of `otherPageFolders` (whose pages the new one would hide)
// gets " 2", " 3", … appended; nothing existing is ever overwritten. A file or a PDF
// page that fails does not stop the others. Makes `folder` when it is missing; raises
// raster::Error with the system's reason when it cannot be made or written into.
std::unique_ptr<ImportJob> startImport(const QStringList& files, const QString& folder,
                                       const QStringList& otherPageFolders = {});

// The same import made to its end at once.
Outcome importFiles(const QStringList& files, const QString& folder, const QStringList& otherPageFolders = {});

} // namespace importer
