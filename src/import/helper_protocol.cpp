/*
 * Frames messages as a fixed header and its payload, and rebuilds them from a stream cut at any
 * byte. The receiver appends what it has read, then calls next() until it yields nothing. After
 * one bad header the Reader ignores further bytes, as it can no longer tell where a message
 * starts.
 */
#include "helper_protocol.h"

#include "lineart/line_art.h"
#include "raster/file_io.h"

#include <cstring>

namespace importer::protocol {

namespace {

bool valid(const Header& h, int side)
{
    if (h.magic != kMagic)
        return false;
    switch (h.kind) {
    case Kind::Count:
        return h.pageCount >= 1 && h.pageCount <= kMostPages && h.payloadBytes == 0;
    case Kind::Page:
        // Both sides are bounded before the mask's size is worked out from them.
        return h.width >= 1 && h.height >= 1 && h.width <= std::uint32_t(side) && h.height <= std::uint32_t(side)
               && h.payloadBytes == lineart::packedMaskBytes(h.width, h.height);
    case Kind::Failure:
        return h.reason >= Reason::NotAPicture && h.reason <= Reason::Last && h.payloadBytes == 0;
    case Kind::Progress:
        return h.payloadBytes == 0;
    }
    // Reached by a kind outside the enum, which raw bytes can hold.
    return false;
}

} // namespace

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
    // Copied out, as the buffer need not be aligned for a Header.
    std::memcpy(&h, buffer_.data(), sizeof h);
    if (!valid(h, side_)) {
        broken_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    // The header stays buffered until its whole payload is there, and is checked again next time.
    if (buffer_.size() < sizeof h + h.payloadBytes)
        return std::nullopt;
    Message m{h.kind, h.page, h.pageCount, h.width, h.height, h.reason, {}};
    const auto payload = buffer_.begin() + std::ptrdiff_t(sizeof h);
    m.mask.assign(payload, payload + std::ptrdiff_t(h.payloadBytes));
    buffer_.erase(buffer_.begin(), payload + std::ptrdiff_t(h.payloadBytes));
    return m;
}

bool send(int fd, const Message& m)
{
    const Header h{kMagic, m.kind, m.page, m.pageCount, m.width, m.height, m.reason, std::uint32_t(m.mask.size())};
    std::vector<std::uint8_t> bytes(sizeof h + m.mask.size());
    std::memcpy(bytes.data(), &h, sizeof h);
    if (!m.mask.empty())
        std::memcpy(bytes.data() + sizeof h, m.mask.data(), m.mask.size());
    return raster::writeAll(fd, bytes);
}

} // namespace importer::protocol
