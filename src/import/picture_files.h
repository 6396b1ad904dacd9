#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace importer {

// Reads a picture file into one image per page: one for a picture, one per page for
// a PDF. Vector pictures (SVG, PDF) are rendered with their longer side `side`
// pixels long; pixel pictures come at their own size. Raises raster::Error with the
// reason when the file cannot be read.
std::vector<QImage> readPictures(const QString& path, int side);

} // namespace importer
