#pragma once

#include <string>

// The import helper's cell, entered before it reads a byte of the picture and never
// left: whatever a picture's bytes make its decoders do, they cannot reach the
// family's files, the network or other programs.
namespace importer::confinement {

struct Limits {
    unsigned long long addressSpace = 1ull << 30; // bytes: a decoder that asks for more is refused memory
    unsigned long cpuSeconds = 60;                // then the helper is ended
};

// No new privileges; resource limits (address space, CPU time, no file to write, no
// core dump); Landlock where the kernel has it, reading only the library, font and
// font-configuration folders; and a seccomp filter that lets through only what
// decoding needs: no sockets, no new programs or processes, no tracing, no signals to
// other processes, no file opened for writing. Returns false with the reason when the
// seccomp filter cannot be installed: then nothing may be decoded.
bool enter(const Limits& limits, std::string& whyNot);

// Whether the kernel confines reading files to the allowed folders (Landlock).
bool restrictsReading();

} // namespace importer::confinement
