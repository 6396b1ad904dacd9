#include "bit_region.h"

#include <algorithm>

namespace raster {

namespace {

// The runs of set bits in `open` that hold a bit of `seeds`, within one word: upwards
// by the carries of an addition, downwards from a run's first seed to the highest clear
// bit below it.
inline std::uint64_t runsHolding(std::uint64_t open, std::uint64_t seeds)
{
    const std::uint64_t s = open & seeds;
    const std::uint64_t up = (((open + s) ^ open ^ s) & open) | s;
    std::uint64_t firsts = s & ~(s << 1) & (open << 1); // seed runs that go on below
    std::uint64_t down = 0;
    do {
        const std::uint64_t below = (firsts & -firsts) - 1; // all bits when none is left
        const int start = 63 - __builtin_clzll(((~open & below) << 1) | 1);
        down |= below & (~std::uint64_t(0) << start) & -std::uint64_t(firsts != 0);
        firsts &= firsts - 1;
    } while (firsts); // once, but where two runs of a word reach down
    return up | down;
}

} // namespace

BitRows::BitRows(int width, int height)
    : words_(std::size_t(width + 63) / 64), bits_(stride() * std::size_t(height + 2) + 1)
{
}

BitRegion::BitRegion(BitRows& open) : open_(open), queue_(16) {} // it grows as the fill needs

void BitRegion::seed(int y, int left, int right)
{
    std::uint64_t* row = open_.row(y);
    for (int i = left >> 6; i <= right >> 6; ++i) {
        const int from = std::max(left - 64 * i, 0), to = std::min(right - 64 * i, 63);
        claimAlone(row + i, (~std::uint64_t(0) << from) & (~std::uint64_t(0) >> (63 - to)));
    }
}

void BitRegion::claimAll()
{
    while (head_ != tail_ || !edges_.empty()) {
        // Local copies: the stores into the bit rows could otherwise alias them.
        Claim* const queue = queue_.data();
        const std::size_t mask = queue_.size() - 1;
        const std::ptrdiff_t stride = std::ptrdiff_t(open_.stride());
        std::size_t head = head_, tail = tail_;
        auto claim = [&](std::uint64_t* at, std::uint64_t seeds) {
            const std::uint64_t open = *at, got = runsHolding(open, seeds);
            *at = open & ~got;
            queue[tail & mask] = {at, got};
            tail += got != 0;
            // A run that reaches the word's edge may go on in the next word.
            if (((got >> 63) & at[1]) | (got & (at[-1] >> 63)))
                edges_.push_back({at, got});
        };
        // Each claim takes one slot, used or not: two free ones are kept.
        while (head != tail && tail - head < queue_.size()) {
            const Claim c = queue[head++ & mask];
            claim(c.word - stride, c.bits);
            claim(c.word + stride, c.bits);
        }
        head_ = head;
        tail_ = tail;
        if (tail_ - head_ >= queue_.size())
            grow();
        for (; !edges_.empty(); edges_.pop_back())
            claimAcross(edges_.back().word, edges_.back().bits);
    }
}

void BitRegion::claimAlone(std::uint64_t* word, std::uint64_t seeds)
{
    const std::uint64_t got = runsHolding(*word, seeds);
    *word &= ~got;
    if (got)
        push({word, got});
    claimAcross(word, got);
}

void BitRegion::claimAcross(std::uint64_t* word, std::uint64_t got)
{
    std::uint64_t last = got;
    for (std::uint64_t* next = word + 1; (last >> 63) & *next & 1; ++next) {
        last = runsHolding(*next, 1);
        *next &= ~last;
        push({next, last});
    }
    last = got;
    for (std::uint64_t* next = word - 1; (last & 1) && (*next >> 63); --next) {
        last = runsHolding(*next, std::uint64_t(1) << 63);
        *next &= ~last;
        push({next, last});
    }
}

void BitRegion::push(const Claim& c)
{
    if (tail_ - head_ >= queue_.size())
        grow();
    queue_[tail_++ & (queue_.size() - 1)] = c;
}

void BitRegion::grow()
{
    std::vector<Claim> bigger(queue_.size() * 2);
    for (std::size_t k = head_; k != tail_; ++k)
        bigger[k - head_] = queue_[k & (queue_.size() - 1)];
    tail_ -= head_;
    head_ = 0;
    queue_.swap(bigger);
}

} // namespace raster
