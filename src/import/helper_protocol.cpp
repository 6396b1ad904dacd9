#include "helper_protocol.h"

#include "raster/file_io.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace importer::protocol {

namespace {

// A page count beyond this is no document a family has.
constexpr std::uint32_t kMostPages = 1000000;

bool valid(const Header& h, int side)
{
    if (h.magic != kMagic)
        return false;
    switch (h.kind) {
    case Kind::Count:
        return h.a >= 1 && h.a <= kMostPages && h.payloadBytes == 0;
    case Kind::Page:
        return h.b >= 1 && h.c >= 1 && h.b <= std::uint32_t(side) && h.c <= std::uint32_t(side)
               && h.payloadBytes == maskBytes(h.b, h.c);
    case Kind::Failure:
        return h.b >= 1 && h.b <= std::uint32_t(Reason::Last) && h.payloadBytes == 0;
    }
    return false;
}

} // namespace

std::size_t maskBytes(std::uint32_t width, std::uint32_t height)
{
    return (std::size_t(width) + 7) / 8 * height;
}

std::vector<std::uint8_t> packMask(const std::uint8_t* pixels, int width, int height)
{
    const std::size_t stride = (std::size_t(width) + 7) / 8;
    std::vector<std::uint8_t> bits(stride * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + std::size_t(y) * std::size_t(width);
        std::uint8_t* out = bits.data() + std::size_t(y) * stride;
        for (int x = 0; x < width; ++x)
            if (row[x])
                out[x / 8] |= std::uint8_t(0x80 >> (x % 8));
    }
    return bits;
}

std::vector<std::uint8_t> unpackMask(const std::uint8_t* bits, int width, int height)
{
    const std::size_t stride = (std::size_t(width) + 7) / 8;
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = bits + std::size_t(y) * stride;
        std::uint8_t* row = pixels.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            row[x] = (in[x / 8] >> (7 - x % 8)) & 1;
    }
    return pixels;
}

void Reader::append(const std::uint8_t* bytes, std::size_t size)
{
    if (!broken_)
        buffer_.insert(buffer_.end(), bytes, bytes + size);
}

std::optional<Message> Reader::next()
{
    if (broken_ || buffer_.size() < sizeof(Header))
        return std::nullopt;
    Header h;
    std::memcpy(&h, buffer_.data(), sizeof h);
    if (!valid(h, side_)) {
        broken_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    if (buffer_.size() < sizeof h + h.payloadBytes)
        return std::nullopt;
    Message m{h.kind, h.a, h.b, h.c, h.d, {}};
    const auto payload = buffer_.begin() + std::ptrdiff_t(sizeof h);
    m.payload.assign(payload, payload + std::ptrdiff_t(h.payloadBytes));
    buffer_.erase(buffer_.begin(), payload + std::ptrdiff_t(h.payloadBytes));
    return m;
}

bool send(int fd, Kind kind, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
          const std::vector<std::uint8_t>& payload)
{
    const Header h{kMagic, kind, a, b, c, d, std::uint32_t(payload.size())};
    std::vector<std::uint8_t> message(sizeof h + payload.size());
    std::memcpy(message.data(), &h, sizeof h);
    if (!payload.empty())
        std::memcpy(message.data() + sizeof h, payload.data(), payload.size());
    return raster::writeAll(fd, message);
}

} // namespace importer::protocol
