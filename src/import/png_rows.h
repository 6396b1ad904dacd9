#pragma once

#include <QImage>
#include <QString>

#include <atomic>

namespace importer {

// A PNG picture read a row at a time and shrunk to `target` as it goes, so that a
// picture of any size is read in little memory. Returns a null image when the file
// cannot be read that way (an interlaced PNG: its rows come in seven passes) or when
// `cancelled` was set meanwhile. Raises raster::Error when the PNG data is damaged.
QImage readPngShrunk(const QString& path, QSize target, const std::atomic<bool>& cancelled);

} // namespace importer
