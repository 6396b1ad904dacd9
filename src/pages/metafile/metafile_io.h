#pragma once

#include "drawing.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The two metafile flavours: reading into a drawing, and writing one out.
namespace metafile {

enum class Flavour { Wmf, Emf };

// The flavour the bytes begin as, whatever the file is called: a placeable header or
// an enhanced metafile's header record; none when neither is there.
std::optional<Flavour> flavourOf(std::span<const std::uint8_t> bytes);

// The largest natural size we draw: 4096 x 4096 pixels already take 64 MiB.
inline constexpr int kMaxMetafileSide = 4096;

// A placeable Windows metafile. Raises "Metafile is not valid" without the placeable
// header, with a wrong header checksum, or when the records do not reach their end
// record; a record whose contents are damaged ends the drawing there.
Drawing readWmf(std::span<const std::uint8_t> bytes);
// An enhanced metafile. Raises "Metafile is not valid" without the " EMF" signature or
// when the records do not reach their end record.
Drawing readEmf(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> writeWmf(const Drawing& drawing);
std::vector<std::uint8_t> writeEmf(const Drawing& drawing);

} // namespace metafile
