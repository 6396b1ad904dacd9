#pragma once

#include "byte_source.h"

#include <cstdint>
#include <span>
#include <string>

namespace raster {

// Writes a whole file so that a failure never costs the file it replaces: the bytes go
// to a temporary file beside the target, are flushed, then renamed over it.
// Raises "Cannot create file ..." when the target cannot be written (a read-only file
// counts, also for root) and "Stream write error" when writing fails part-way; either
// way the old file stays as it was and no temporary file is left.
// Once renamed, the folder is flushed too: a saved file is there after a power cut.
// A full disk raises "На диске не осталось места: файл не записан".
void writeFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);
// The same with the bytes of a source, copied a chunk at a time.
void writeFileReplacing(const std::string& path, const ByteSource& bytes);

// Flushes a folder's names to the disk; false, with errno set, when that fails.
bool syncFolder(int folderFd);
bool syncFolderOf(const std::string& path); // the folder a path is in

// Writes all the bytes to a descriptor, however many calls it takes. False, with errno
// set, when a write fails.
bool writeAll(int fd, std::span<const std::uint8_t> bytes);

} // namespace raster
