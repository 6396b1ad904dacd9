/*
 * Holds only compile-time constants: record numbers for both metafile formats, mapping modes,
 * stock object indices and raster operations. The values are fixed by the file formats and go into
 * or come out of files as they stand, so none may be renumbered. The two record sets live in
 * separate namespaces because their names overlap with different values: kLineTo is 0x0213 in one
 * and 54 in the other. The order matters as well, since the player accepts mapping modes by range,
 * from MM_TEXT to MM_ANISOTROPIC.
 */
#pragma once

#include <cstdint>

// The numbers GDI metafiles are made of, named once for the readers, the writers and
// the tests.
namespace metafile {

// A placeable Windows metafile starts with this key; an enhanced one has its header
// record first, with " EMF" at byte 40.
inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
// Read as a little-endian word: the bytes 20 45 4D 46, which are a space, E, M and F, give
// 0x464D4520.
inline constexpr std::uint32_t kEmfSignature = 0x464D4520;

// Windows metafile record functions (the word after each record's size).
namespace wmf {
inline constexpr std::uint16_t kEof = 0x0000;
inline constexpr std::uint16_t kSaveDc = 0x001E;
// In a Windows metafile, creation records name no slot: the new object goes into the lowest free
// one. Palettes, regions and bitmap brushes take slots too, so a reader must count even the kinds
// it does not draw, or later selects hit the wrong object.
inline constexpr std::uint16_t kCreatePalette = 0x00F7;
// For plain calls the high byte is the number of 16-bit parameters: one for kSetBkMode, four for
// kEllipse, eight for kArc.
inline constexpr std::uint16_t kSetBkMode = 0x0102;
inline constexpr std::uint16_t kSetMapMode = 0x0103;
inline constexpr std::uint16_t kSetPolyFillMode = 0x0106;
inline constexpr std::uint16_t kRestoreDc = 0x0127;
inline constexpr std::uint16_t kSelectClipRegion = 0x012C;
inline constexpr std::uint16_t kSelectObject = 0x012D;
inline constexpr std::uint16_t kSetTextAlign = 0x012E;
inline constexpr std::uint16_t kDibCreatePatternBrush = 0x0142;
inline constexpr std::uint16_t kDeleteObject = 0x01F0;
inline constexpr std::uint16_t kCreatePatternBrush = 0x01F9;
inline constexpr std::uint16_t kSetBkColor = 0x0201;
inline constexpr std::uint16_t kSetTextColor = 0x0209;
// Windows metafiles store the parameters of a call last first, so y comes before x here and in
// records such as kMoveTo and kLineTo.
inline constexpr std::uint16_t kSetWindowOrg = 0x020B;
inline constexpr std::uint16_t kSetWindowExt = 0x020C;
inline constexpr std::uint16_t kOffsetWindowOrg = 0x020F;
inline constexpr std::uint16_t kLineTo = 0x0213;
inline constexpr std::uint16_t kMoveTo = 0x0214;
inline constexpr std::uint16_t kOffsetClipRgn = 0x0220;
inline constexpr std::uint16_t kCreatePenIndirect = 0x02FA;
inline constexpr std::uint16_t kCreateFontIndirect = 0x02FB;
inline constexpr std::uint16_t kCreateBrushIndirect = 0x02FC;
inline constexpr std::uint16_t kPolygon = 0x0324;
inline constexpr std::uint16_t kPolyline = 0x0325;
inline constexpr std::uint16_t kScaleWindowExt = 0x0410;
inline constexpr std::uint16_t kExcludeClipRect = 0x0415;
inline constexpr std::uint16_t kIntersectClipRect = 0x0416;
inline constexpr std::uint16_t kEllipse = 0x0418;
inline constexpr std::uint16_t kRectangle = 0x041B;
inline constexpr std::uint16_t kTextOut = 0x0521;
inline constexpr std::uint16_t kPolyPolygon = 0x0538;
inline constexpr std::uint16_t kRoundRect = 0x061C;
inline constexpr std::uint16_t kPatBlt = 0x061D;
inline constexpr std::uint16_t kCreateRegion = 0x06FF;
inline constexpr std::uint16_t kArc = 0x0817;
inline constexpr std::uint16_t kPie = 0x081A;
inline constexpr std::uint16_t kChord = 0x0830;
inline constexpr std::uint16_t kDibBitBlt = 0x0940;
inline constexpr std::uint16_t kExtTextOut = 0x0A32;
inline constexpr std::uint16_t kDibStretchBlt = 0x0B41;
inline constexpr std::uint16_t kSetDibToDev = 0x0D33;
inline constexpr std::uint16_t kStretchDib = 0x0F43;
} // namespace wmf

// Enhanced metafile record types (each record's first 32-bit word).
namespace emf {
inline constexpr std::uint32_t kHeader = 1;
inline constexpr std::uint32_t kPolyBezier = 2;
inline constexpr std::uint32_t kPolygon = 3;
inline constexpr std::uint32_t kPolyline = 4;
// The "To" forms start at the current position and move it, so a single curve needs three points
// instead of four.
inline constexpr std::uint32_t kPolyBezierTo = 5;
inline constexpr std::uint32_t kPolylineTo = 6;
inline constexpr std::uint32_t kPolyPolyline = 7;
inline constexpr std::uint32_t kPolyPolygon = 8;
inline constexpr std::uint32_t kSetWindowExtEx = 9;
inline constexpr std::uint32_t kSetWindowOrgEx = 10;
inline constexpr std::uint32_t kSetViewportExtEx = 11;
inline constexpr std::uint32_t kSetViewportOrgEx = 12;
inline constexpr std::uint32_t kEof = 14;
inline constexpr std::uint32_t kSetMapMode = 17;
inline constexpr std::uint32_t kSetBkMode = 18;
inline constexpr std::uint32_t kSetPolyFillMode = 19;
inline constexpr std::uint32_t kSetTextAlign = 22;
inline constexpr std::uint32_t kSetTextColor = 24;
inline constexpr std::uint32_t kSetBkColor = 25;
inline constexpr std::uint32_t kOffsetClipRgn = 26;
inline constexpr std::uint32_t kMoveToEx = 27;
inline constexpr std::uint32_t kExcludeClipRect = 29;
inline constexpr std::uint32_t kIntersectClipRect = 30;
inline constexpr std::uint32_t kScaleViewportExtEx = 31;
inline constexpr std::uint32_t kScaleWindowExtEx = 32;
inline constexpr std::uint32_t kSaveDc = 33;
inline constexpr std::uint32_t kRestoreDc = 34;
inline constexpr std::uint32_t kSetWorldTransform = 35;
// Carries a mode besides the matrix: 1 resets the transform, 2 and 3 multiply from the left or the
// right, and 4 sets it.
inline constexpr std::uint32_t kModifyWorldTransform = 36;
inline constexpr std::uint32_t kSelectObject = 37;
inline constexpr std::uint32_t kCreatePen = 38;
// Creation records here name their slot themselves, unlike those of a Windows metafile; slot 0
// stands for the metafile itself, so usable slots start at 1.
inline constexpr std::uint32_t kCreateBrushIndirect = 39;
inline constexpr std::uint32_t kDeleteObject = 40;
inline constexpr std::uint32_t kEllipse = 42;
inline constexpr std::uint32_t kRectangle = 43;
inline constexpr std::uint32_t kRoundRect = 44;
inline constexpr std::uint32_t kArc = 45;
inline constexpr std::uint32_t kChord = 46;
inline constexpr std::uint32_t kPie = 47;
inline constexpr std::uint32_t kLineTo = 54;
inline constexpr std::uint32_t kArcTo = 55;
inline constexpr std::uint32_t kSetArcDirection = 57;
// Between these two records, line and curve calls add to a path instead of painting; the fill,
// stroke and clip records below then use it up.
inline constexpr std::uint32_t kBeginPath = 59;
inline constexpr std::uint32_t kEndPath = 60;
inline constexpr std::uint32_t kCloseFigure = 61;
// The EMF writer emits 62, 63 and 64 as plain numbers, so a search for these three names does not
// lead to it.
inline constexpr std::uint32_t kFillPath = 62;
inline constexpr std::uint32_t kStrokeAndFillPath = 63;
inline constexpr std::uint32_t kStrokePath = 64;
inline constexpr std::uint32_t kSelectClipPath = 67;
inline constexpr std::uint32_t kAbortPath = 68;
inline constexpr std::uint32_t kFillRgn = 71;
inline constexpr std::uint32_t kExtSelectClipRgn = 75;
inline constexpr std::uint32_t kBitBlt = 76;
inline constexpr std::uint32_t kStretchBlt = 77;
inline constexpr std::uint32_t kSetDiBitsToDevice = 80;
inline constexpr std::uint32_t kStretchDiBits = 81;
inline constexpr std::uint32_t kExtCreateFontIndirectW = 82;
inline constexpr std::uint32_t kExtTextOutA = 83;
inline constexpr std::uint32_t kExtTextOutW = 84;
// The forms ending in 16 hold each coordinate in 16 bits instead of 32 and otherwise mean the
// same.
inline constexpr std::uint32_t kPolyBezier16 = 85;
inline constexpr std::uint32_t kPolygon16 = 86;
inline constexpr std::uint32_t kPolyline16 = 87;
inline constexpr std::uint32_t kPolyBezierTo16 = 88;
inline constexpr std::uint32_t kPolylineTo16 = 89;
inline constexpr std::uint32_t kPolyPolyline16 = 90;
inline constexpr std::uint32_t kPolyPolygon16 = 91;
inline constexpr std::uint32_t kCreateMonoBrush = 93;
inline constexpr std::uint32_t kCreateDibPatternBrushPt = 94;
inline constexpr std::uint32_t kExtCreatePen = 95;
} // namespace emf

// Mapping modes: how logical units become device pixels.
enum MapMode { MM_TEXT = 1, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS, MM_ISOTROPIC, MM_ANISOTROPIC };

// Text alignment: the reference point on the text's baseline, at its left.
inline constexpr std::uint32_t kTextAlignBaselineLeft = 24;

// Stock objects. An enhanced metafile selects one by its index with the top bit set,
// in place of a slot of its object table.
namespace stock {
// Selecting the null pen thus takes 0x80000000 + 8 = 0x80000008, far above the slots of a real
// table.
inline constexpr std::uint32_t kFlag = 0x80000000;
inline constexpr std::uint32_t kWhiteBrush = 0, kLightGrayBrush = 1, kGrayBrush = 2, kDarkGrayBrush = 3,
                               kBlackBrush = 4, kNullBrush = 5;
inline constexpr std::uint32_t kWhitePen = 6, kBlackPen = 7, kNullPen = 8;
// Index 15 is the default palette, which is why the fonts skip it.
inline constexpr std::uint32_t kOemFixedFont = 10, kAnsiFixedFont = 11, kAnsiVarFont = 12, kSystemFont = 13,
                               kDeviceDefaultFont = 14, kSystemFixedFont = 16, kDefaultGuiFont = 17;
} // namespace stock

// Raster operations of the blits that are read or written.
namespace rop {
// Bits 16 to 23 are the truth table over brush, source and destination: 0xCC yields the source,
// 0xF0 the brush, 0x00 all zero bits and 0xFF all ones.
inline constexpr std::uint32_t kSrcCopy = 0x00CC0020;  // the source as it is
inline constexpr std::uint32_t kPatCopy = 0x00F00021;  // the brush
inline constexpr std::uint32_t kBlackness = 0x00000042;
inline constexpr std::uint32_t kWhiteness = 0x00FF0062;
} // namespace rop

} // namespace metafile
