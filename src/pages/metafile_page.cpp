/*
 * Reads and renders a metafile once, at construction, and keeps the source bytes so that saving in
 * the same flavour reproduces them exactly.
 */
#include "metafile_page.h"

#include "metafile/metafile_io.h"
#include "raster/ascii.h"
#include "raster/file_io.h"


namespace pages {

// Members initialise in declaration order, which matters here: the reader needs bytes_ filled, and
// render() needs drawing_.
MetafilePage::MetafilePage(Flavour flavour, std::vector<std::uint8_t> bytes)
    : flavour_(flavour), bytes_(std::move(bytes)),
      drawing_(flavour == Flavour::Wmf ? metafile::readWmf(bytes_) : metafile::readEmf(bytes_)),
      image_(metafile::render(drawing_))
{
}

void MetafilePage::save(const std::string& path) const
{
    const std::string lower = raster::asciiLower(path);
    // The length test comes first, as the subtraction would wrap for names under four characters.
    const bool wantWmf = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".wmf") == 0;
    const Flavour wanted = wantWmf ? Flavour::Wmf : Flavour::Emf;
    if (wanted == flavour_) {
        raster::writeFileReplacing(path, bytes_);
        return;
    }
    const std::vector<std::uint8_t> converted = wantWmf ? metafile::writeWmf(drawing_) : metafile::writeEmf(drawing_);
    raster::writeFileReplacing(path, converted);
}

} // namespace pages
