#pragma once

#include <string>

// The import helper's cell, entered before it reads a byte of the picture and never
// left: whatever a picture's bytes make its decoders do, they cannot reach the
// family's files, the network or other programs, on any kernel.
namespace importer::confinement {

struct Limits {
    unsigned long long addressSpace = 1ull << 30; // bytes: a decoder that asks for more is refused memory
    unsigned long cpuSeconds = 60;                // then the helper is ended
};

// The Landlock version the kernel has; 0 when it has none.
int kernelLandlockVersion();

// Whether files are walled in by Landlock at `landlockVersion`. Where they are not,
// no file can be opened once the cell is entered: the helper opens whatever it needs
// before (opened_first.h).
inline bool landlockWallsFiles(int landlockVersion)
{
    return landlockVersion >= 1;
}

// No new privileges; resource limits (address space, CPU time, no file to write, no
// core dump); Landlock as `landlockVersion` has it (at most the kernel's), reading only
// the library, font and font-configuration folders; and a seccomp filter that lets
// through only what decoding needs: no sockets, no new programs or processes, no
// tracing, no file opened for writing, no signal to another process by any road
// (kill, or a descriptor's owner and O_ASYNC), and no file opened at all where
// Landlock did not take. Returns false with the reason when any of it cannot be had:
// then nothing may be decoded.
bool enter(const Limits& limits, int landlockVersion, std::string& whyNot);

} // namespace importer::confinement
