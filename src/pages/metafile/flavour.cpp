/*
 * Tells the flavour from the leading magic numbers alone, checking the length before it reads, so
 * short or foreign input yields none instead of a failure.
 */
#include "gdi_records.h"
#include "metafile_io.h"
#include "raster/endian.h"

namespace metafile {

std::optional<Flavour> flavourOf(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() >= 4 && raster::le32(bytes.data()) == kPlaceableKey)
        return Flavour::Wmf;
    if (bytes.size() >= 44 && raster::le32(bytes.data()) == emf::kHeader && raster::le32(bytes.data() + 40) == kEmfSignature)
        return Flavour::Emf;
    return std::nullopt;
}

} // namespace metafile
