/*
 * Writes a page's original file bytes to a path, without re-encoding the image.
 */
#include "byte_page.h"

#include "raster/file_io.h"

namespace pages {

void BytePage::save(const std::string& path) const
{
    raster::writeFileReplacing(path, *bytes_);
}

} // namespace pages
