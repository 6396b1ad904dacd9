#pragma once

#include <QImage>

class QIODevice;

namespace importer {

// A PNG picture read a row at a time and shrunk to `target` as it goes, so that a
// picture of any size is read in little memory. Returns a null image when the file
// cannot be read that way (an interlaced PNG: its rows come in seven passes). Raises
// PictureError when the PNG data is damaged. Reads `file` from where it stands.
QImage readPngShrunk(QIODevice& file, QSize target);

} // namespace importer
