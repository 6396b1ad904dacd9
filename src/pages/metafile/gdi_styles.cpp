/*
 * Translates between the numeric style words of metafile records and the drawing's Pen and Brush.
 * The two tables serve both ways: decoding indexes them and encoding searches them for the index,
 * so their order is the file format's and cannot change. Unknown values fall back to a default
 * instead of failing.
 */
#include "gdi_styles.h"

namespace metafile {

namespace {

// Hatch indices 0 to 5, in their order.
constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,  Qt::VerPattern,   Qt::FDiagPattern,
                                       Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
// Line styles 0 to 4; 5 is the null pen.
constexpr Qt::PenStyle kLines[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};

} // namespace

QColor colourRef(std::uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Pen penFromStyle(int style, double width, QColor colour)
{
    Pen pen;
    pen.colour = colour;
    // Width 0 is the hairline; logical widths up to 1 are treated the same.
    pen.width = width <= 1 ? 0 : width;
    const int line = style & 0x0F;
    pen.visible = line != 5;
    pen.style = line < 5 ? kLines[line] : Qt::SolidLine; // inside-frame and user styles: solid
    pen.cap = (style & 0x0F00) == 0x100 ? Qt::SquareCap : (style & 0x0F00) == 0x200 ? Qt::FlatCap : Qt::RoundCap;
    pen.join = (style & 0xF000) == 0x1000 ? Qt::BevelJoin : (style & 0xF000) == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin;
    return pen;
}

int penStyleBits(const Pen& pen)
{
    if (!pen.visible)
        return 5;
    // Round caps and joins are the zero bits and so set nothing. A dashed pen with a flat cap and
    // a miter join gives 1 | 0x200 | 0x2000 = 0x2201.
    int style = 0;
    for (int i = 0; i < 5; ++i)
        if (kLines[i] == pen.style)
            style = i;
    if (pen.cap == Qt::SquareCap)
        style |= 0x100;
    if (pen.cap == Qt::FlatCap)
        style |= 0x200;
    if (pen.join == Qt::BevelJoin)
        style |= 0x1000;
    if (pen.join == Qt::MiterJoin)
        style |= 0x2000;
    return style;
}

Brush brushFromStyle(int style, QColor colour, int hatch)
{
    Brush brush;
    brush.colour = colour;
    if (style == 1) {
        brush.kind = Brush::Kind::Null;
    } else if (style == 2) {
        brush.kind = Brush::Kind::Hatch;
        // A hatch out of range becomes the diagonal cross, as in hatchIndex().
        brush.hatch = kHatches[hatch >= 0 && hatch < 6 ? hatch : 5];
    }
    return brush;
}

int hatchIndex(Qt::BrushStyle style)
{
    for (int i = 0; i < 6; ++i)
        if (kHatches[i] == style)
            return i;
    return 5;
}

} // namespace metafile
