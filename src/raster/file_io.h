#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace raster {

// Writes a whole file so that a failure never costs the file it replaces: the bytes go
// to a temporary file beside the target, are flushed, then renamed over it.
// Raises "Cannot create file ..." when the target cannot be written (a read-only file
// counts, also for root) and "Stream write error" when writing fails part-way; either
// way the old file stays as it was and no temporary file is left.
void writeFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes all the bytes to a descriptor, however many calls it takes. False, with errno
// set, when a write fails.
bool writeAll(int fd, std::span<const std::uint8_t> bytes);

} // namespace raster
