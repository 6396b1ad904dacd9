// A stand-in for the import helper that misbehaves on purpose. It is started as the
// helper is, and the "picture" it is handed (descriptor 3) names what it does:
//   good        a page of 8 × 8 pixels, as a helper should
//   truncated   half a message's header, then its end
//   too-long    a header whose length is far beyond any page
//   wrong-size  a page whose mask has one byte too many
//   more-pages  the page asked for, then one more
//   garbage     bytes that are no message
//   after-end   the page asked for, then a failure for it
//   cut-page    a page's header and half its mask, then its end
//   nothing     an end with nothing sent
//   silent      nothing, for ever
//   endless     "still at work", for ever
// and a PDF, "%PDF N K": a count of N pages when asked, then the pages asked for, but
// at page K (from 0) nothing more, for ever.
#include "import/helper_protocol.h"
#include "lineart/line_art.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace importer::protocol;

constexpr int kSide = 8;

int option(int argc, char** argv, const char* name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return 0;
}

bool asked(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

std::string script()
{
    char bytes[64] = {};
    const ssize_t n = ::pread(kPictureFd, bytes, sizeof bytes - 1, 0);
    std::string word(bytes, std::size_t(n > 0 ? n : 0));
    while (!word.empty() && (word.back() == '\n' || word.back() == ' '))
        word.pop_back();
    return word;
}

Message page(int index)
{
    lineart::Plane mask(kSide, kSide);
    for (int i = 0; i < kSide; ++i)
        mask.at(i, i) = 1; // a line across
    return {.kind = Kind::Page, .page = std::uint32_t(index), .width = kSide, .height = kSide, .mask = lineart::packMask(mask)};
}

std::vector<std::uint8_t> wire(const Message& m, std::uint32_t payloadBytes)
{
    const Header h{kMagic, m.kind, m.page, m.pageCount, m.width, m.height, m.reason, payloadBytes};
    std::vector<std::uint8_t> bytes(sizeof h + m.mask.size());
    std::memcpy(bytes.data(), &h, sizeof h);
    std::copy(m.mask.begin(), m.mask.end(), bytes.begin() + std::ptrdiff_t(sizeof h));
    return bytes;
}

// Until the program has read all that was sent: what comes next arrives apart.
void waitUntilRead()
{
    int unread = 1;
    while (::ioctl(kResultFd, FIONREAD, &unread) == 0 && unread > 0)
        ::sched_yield();
}

void write(const std::vector<std::uint8_t>& bytes, std::size_t size)
{
    [[maybe_unused]] const ssize_t n = ::write(kResultFd, bytes.data(), size);
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    const int first = option(argc, argv, "--first");
    const std::string what = script();
    if (what.rfind("%PDF ", 0) == 0) {
        int pages = 0, stall = -1;
        std::sscanf(what.c_str() + 5, "%d %d", &pages, &stall);
        if (asked(argc, argv, "--count"))
            send(kResultFd, {.kind = Kind::Count, .pageCount = std::uint32_t(pages)});
        for (int p = first; p < first + option(argc, argv, "--pages"); ++p) {
            while (p == stall)
                ::pause();
            send(kResultFd, page(p));
        }
        return 0;
    }
    const std::vector<std::uint8_t> good = wire(page(first), std::uint32_t(page(first).mask.size()));
    if (what == "good") {
        send(kResultFd, page(first));
    } else if (what == "truncated") {
        write(good, sizeof(Header) / 2);
    } else if (what == "too-long") {
        write(wire({.kind = Kind::Page, .page = std::uint32_t(first), .width = kSide, .height = kSide}, 0xfffffff0u),
              sizeof(Header));
    } else if (what == "wrong-size") {
        Message m = page(first);
        m.mask.push_back(0);
        send(kResultFd, m);
    } else if (what == "more-pages") {
        send(kResultFd, page(first));
        waitUntilRead();
        send(kResultFd, page(first + 1));
    } else if (what == "garbage") {
        std::vector<std::uint8_t> bytes(200);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = std::uint8_t(i * 37 + 11);
        write(bytes, bytes.size());
    } else if (what == "after-end") {
        send(kResultFd, page(first));
        waitUntilRead();
        send(kResultFd, {.kind = Kind::Failure, .page = std::uint32_t(first), .reason = Reason::Damaged});
    } else if (what == "cut-page") {
        write(good, sizeof(Header) + page(first).mask.size() / 2);
    } else if (what == "silent") {
        for (;;)
            ::pause();
    } else if (what == "endless") {
        for (;;) {
            if (!send(kResultFd, {.kind = Kind::Progress}))
                return 0;
            ::usleep(1000);
        }
    }
    return 0;
}
