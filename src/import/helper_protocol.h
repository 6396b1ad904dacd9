#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// What the import helper (the process that decodes pictures) tells the program over
// its pipe. The program trusts none of it: a message that breaks a rule below ends
// the helper as if it had crashed, and a page is only ever a mask of a bounded size,
// which the program turns into a page file itself.
namespace importer::protocol {

// The descriptors the helper is started with: the picture, opened by the program for
// reading, and the write end of the pipe back.
inline constexpr int kPictureFd = 3;
inline constexpr int kResultFd = 4;

// The helper's exit code when it could not shut itself in: it decoded nothing.
inline constexpr int kExitNotConfined = 3;

enum class Kind : std::uint32_t {
    Count = 1,   // a: the file's page count (first, and only when asked for)
    Page = 2,    // a: page index, b: width, c: height; then the mask, a bit a pixel
    Failure = 3, // a: page index, b: the reason (Reason), c and d: numbers the reason names
};

// Why a page could not be made: the program words each reason itself (messages.h), so
// no text from a decoder, or from a helper that was taken over, reaches the user.
enum class Reason : std::uint32_t {
    NotAPicture = 1,
    Damaged,
    TooLarge,            // c × d pixels
    NotASvg,
    SvgHasNoSize,
    NotAPdf,
    PdfLocked,
    PdfHasNoPages,
    PdfPageUnreadable,
    PdfPageHasNoSize,
    PdfPageNotDrawn,
    OutOfMemory,
    Refused,             // the helper was refused something a picture reader may not do
    Failed,              // anything else
    Last = Failed,
};

struct Header {
    std::uint32_t magic;
    Kind kind;
    std::uint32_t a, b, c, d;
    std::uint32_t payloadBytes;
};
inline constexpr std::uint32_t kMagic = 0x50494d42; // "PIMB"

// A page's mask: rows of (width + 7) / 8 bytes, the first pixel in the top bit.
std::size_t maskBytes(std::uint32_t width, std::uint32_t height);
std::vector<std::uint8_t> packMask(const std::uint8_t* pixels, int width, int height);
std::vector<std::uint8_t> unpackMask(const std::uint8_t* bits, int width, int height);

// A message as it arrives, checked against the rules: a known kind, a page within
// `side` pixels a side with exactly its mask's bytes, a known reason.
struct Message {
    Kind kind;
    std::uint32_t a = 0, b = 0, c = 0, d = 0;
    std::vector<std::uint8_t> payload;
};

// Takes what the pipe gave so far. `next` returns the next whole message, nothing
// while one is still incomplete; `broken` is set for good once the helper broke a rule.
class Reader {
public:
    explicit Reader(int side) : side_(side) {}
    void append(const std::uint8_t* bytes, std::size_t size);
    std::optional<Message> next();
    bool broken() const { return broken_; }
    bool midMessage() const { return !buffer_.empty(); }

private:
    int side_;
    std::vector<std::uint8_t> buffer_;
    bool broken_ = false;
};

// The helper's side: writes one message whole. False when the program is gone.
bool send(int fd, Kind kind, std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0, std::uint32_t d = 0,
          const std::vector<std::uint8_t>& payload = {});

} // namespace importer::protocol
