#pragma once

#include "import/outcome.h"
#include "raster/bitmap.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace importer {

// The colouring page made from a picture: pure black outlines on white, fitted into
// the page view, one bit a pixel.
raster::Bitmap colouringPage(const QImage& picture);

// Makes colouring pages of picture files (PNG, JPEG, BMP, GIF, WebP, TIFF, SVG, PDF:
// one page per PDF page) in `folder` (made when missing), each named after its file
// with ".bmp". A name already taken there or in one of `otherPageFolders` (whose
// pages the new one would hide) gets " 2", " 3", … appended; nothing existing is
// ever overwritten. A file that fails does not stop the others.
Outcome importFiles(const QStringList& files, const QString& folder, const QStringList& otherPageFolders = {});

} // namespace importer
