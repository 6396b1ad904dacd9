#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace raster {

// One bit a pixel, rows of 64-pixel words. A zero word lies before and after every row
// and a zero row above and below the picture, so runs end there without bounds checks.
class BitRows {
public:
    BitRows(int width, int height);
    std::uint64_t* row(int y) { return bits_.data() + std::size_t(y + 1) * stride() + 1; } // y in [-1, height]
    const std::uint64_t* row(int y) const { return bits_.data() + std::size_t(y + 1) * stride() + 1; }
    int words() const { return int(words_); }
    std::size_t stride() const { return words_ + 1; }

private:
    std::size_t words_;
    std::vector<std::uint64_t> bits_;
};

// Claims a 4-connected region in bit rows of the pixels still open: the runs that meet
// the seeded rows and everything connected to them lose their bits. A 64-pixel word is
// claimed at a time, and each claim then looks at the same word of the rows above and
// below. The claims are taken in order from a queue, so consecutive ones rarely depend
// on each other and the processor overlaps them; there are few branches, since in a
// maze every one of them would be a coin toss.
class BitRegion {
public:
    explicit BitRegion(BitRows& open);

    // The runs that meet [left, right] of row y (in [-1, height]).
    void seed(int y, int left, int right);
    void claimAll();

private:
    struct Claim {
        std::uint64_t* word;
        std::uint64_t bits; // just claimed in that word
    };
    void claimAlone(std::uint64_t* word, std::uint64_t seeds);
    void claimAcross(std::uint64_t* word, std::uint64_t got);
    void push(const Claim& c);
    void grow();

    BitRows& open_;
    std::vector<Claim> queue_; // a ring, its size a power of two
    std::size_t head_ = 0, tail_ = 0;
    std::vector<Claim> edges_; // claims whose runs may go on in the next word
};

} // namespace raster
