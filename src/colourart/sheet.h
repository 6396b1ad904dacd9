#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace colourart {

// A sheet of paper found in a photo: its corners in the photo's pixels (top left, top
// right, bottom right, bottom left, as the sheet lies in the photo), and its own size
// at the photo's scale, its perspective undone.
struct Sheet {
    struct Corner {
        double x = 0, y = 0;
    };
    std::array<Corner, 4> corners;
    int width = 0, height = 0;
};

// The strip along the sheet's edge, as a share of each side, that its page leaves out:
// the edge's own shadow and the table blurred into it.
inline constexpr double kSheetEdgeCut = 0.012;

// The sheet of paper in a photo of 0xAARRGGBB pixels (not premultiplied, laid over
// white), rows pixelsPerRow apart: the largest bright, colourless four-sided shape,
// a fifth of the photo or more, with straight edges and near right angles at its
// corners, lying wholly inside the frame with a darker table or floor in view all round
// it, the step down to it sharp at its edge. None for a photo whose paper fills the
// frame or reaches its edge, for a scan darkened towards its edges, and for every
// picture with no such sheet in it (a drawing, a colour picture, clip art, an animal):
// those are made as they are. Its sides are fitted through its outline, to about a
// pixel of the copy it is looked for in (some 480 pixels across).
// Cost: a shrinking of the picture to that copy and a few passes over it (a few ms).
std::optional<Sheet> findSheet(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow);

// A picture of packed 0xAARRGGBB pixels, rows `width` apart.
struct SheetPicture {
    std::vector<std::uint32_t> argb;
    int width = 0, height = 0;
};

// The sheet alone, its perspective undone, without its edge strip (kSheetEdgeCut), in
// its own proportions with its longer side `longestSide` long: the size pages are
// measured at, however little of the photo the sheet took (grown smoothly, by cubic
// interpolation). Cost: a shrinking of the photo where it is much larger, and one pass
// over the result.
SheetPicture sheetAlone(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow, const Sheet& sheet,
                        int longestSide);

} // namespace colourart
