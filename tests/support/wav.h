/*
 * Builds a small WAV file in memory and, in the other direction, walks a WAV file's chunks to sum
 * up its format, length and loudest sample. The reader takes the first 16-bit data chunk that
 * follows a format chunk, and gives nothing when there is none.
 */
#pragma once

#include "bytes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace testing_support {

// A mono 16-bit PCM WAV file of one constant sample value: easy to recognise in what
// the audio device plays.
inline Bytes constantWav(std::int16_t value, double seconds, int rate = 44100)
{
    const std::uint32_t samples = std::uint32_t(seconds * rate), dataBytes = samples * 2;
    Bytes b;
    auto text = [&](const char* s) { for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(s[i])); };
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i))); };
    auto u16 = [&](std::uint32_t v) { for (int i = 0; i < 2; ++i) b.push_back(std::uint8_t(v >> (8 * i))); };
    // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36. Half a second at 44100 has 22050 samples, so 36 + 44100.
    text("RIFF"); u32(36 + dataBytes); text("WAVE");
    text("fmt "); u32(16); u16(1); u16(1); u32(std::uint32_t(rate)); u32(std::uint32_t(rate) * 2); u16(2); u16(16);
    text("data"); u32(dataBytes);
    // The cast keeps the bits of negative values: -2 is stored as FE FF.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(std::uint16_t(value));
    return b;
}

// What a PCM WAV file holds, read from its chunks.
struct WavInfo {
    int channels = 0, rate = 0, bits = 0;
    double seconds = 0;
    // An int, because the absolute value of -32768 does not fit 16 bits.
    int peak = 0; // largest absolute 16-bit sample
};

inline std::optional<WavInfo> readWav(const Bytes& b)
{
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return std::nullopt;
    WavInfo info;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at) + 4);
        const std::uint32_t size = u32At(b, at + 4);
        const std::size_t body = at + 8;
        // A chunk that claims more bytes than are left ends the reading, which keeps the reads
        // below in range.
        if (body + size > b.size())
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            if (u16At(b, body) != 1)
                return std::nullopt; // PCM only
            info.channels = u16At(b, body + 2);
            info.rate = int(u32At(b, body + 4));
            info.bits = u16At(b, body + 14);
            haveFormat = true;
        } else if (id == "data" && haveFormat && info.bits == 16) {
            // 88200 bytes at 44100 in mono give 88200 / (44100 * 1 * 2) = 1 second.
            info.seconds = double(size) / (info.rate * info.channels * 2);
            for (std::size_t i = body; i + 1 < body + size; i += 2)
                info.peak = std::max(info.peak, std::abs(int(std::int16_t(u16At(b, i)))));
            return info;
        }
        // Chunks start at even offsets: a body of 5 bytes at 20 is followed by the next chunk at
        // 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace testing_support
