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
    Count = 1,    // pageCount: the file's page count (first, and only when asked for)
    Page = 2,     // page, width, height; then the mask (lineart::packMask)
    Failure = 3,  // page, reason; width and height when the reason names a size
    Progress = 4, // nothing: the helper is still at work on the page it is making
};

// Why a page could not be made: the program words each reason itself (messages.h), so
// no text from a decoder, or from a helper that was taken over, reaches the user.
enum class Reason : std::uint32_t {
    NotAPicture = 1,
    Damaged,
    TooLarge,            // width × height pixels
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

// A message: the fields its kind names, the others 0.
struct Message {
    Kind kind = Kind::Failure;
    std::uint32_t page = 0;
    std::uint32_t pageCount = 0;
    std::uint32_t width = 0, height = 0;
    Reason reason = Reason::Failed;
    std::vector<std::uint8_t> mask = {};
};

// On the wire: a header, then `payloadBytes` of mask.
struct Header {
    std::uint32_t magic;
    Kind kind;
    std::uint32_t page, pageCount, width, height;
    Reason reason;
    std::uint32_t payloadBytes;
};
inline constexpr std::uint32_t kMagic = 0x50494d42; // "PIMB"

// A page count beyond this is no document a family has.
inline constexpr std::uint32_t kMostPages = 1000000;

// Takes what the pipe gave so far. `next` returns the next whole message, nothing
// while one is still incomplete; `broken` is set for good once the helper broke a
// rule: a known kind, a page within `side` pixels a side with exactly its mask's
// bytes, a known reason, a count within kMostPages.
class Reader {
public:
    explicit Reader(int side) : side_(side) {}
    void append(const std::uint8_t* bytes, std::size_t size);
    std::optional<Message> next();
    bool broken() const { return broken_; }
    // Whether a message has begun and not ended: at the pipe's end, a broken rule.
    bool midMessage() const { return !buffer_.empty(); }

private:
    int side_;
    std::vector<std::uint8_t> buffer_;
    bool broken_ = false;
};

// The helper's side: writes one message whole. False when the program is gone.
bool send(int fd, const Message& message);

} // namespace importer::protocol
