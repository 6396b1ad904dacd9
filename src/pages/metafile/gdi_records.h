#pragma once

#include <cstdint>

// The numbers GDI metafiles are made of, named once for the readers, the writers and
// the tests.
namespace metafile {

// A placeable Windows metafile starts with this key; an enhanced one has its header
// record first, with " EMF" at byte 40.
inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
inline constexpr std::uint32_t kEmfSignature = 0x464D4520;

} // namespace metafile
