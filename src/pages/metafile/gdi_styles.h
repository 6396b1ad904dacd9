#pragma once

#include "drawing.h"

#include <cstdint>

// How the metafile records spell colours, pens and brushes, both ways.
namespace metafile {

// A COLORREF: 0x00BBGGRR.
QColor colourRef(std::uint32_t c);

// A logical pen's style word (line style, end caps, joins) and width in logical units.
Pen penFromStyle(int style, double width, QColor colour);
int penStyleBits(const Pen& pen);

// A logical brush: solid, null or hatched.
Brush brushFromStyle(int style, QColor colour, int hatch);
int hatchIndex(Qt::BrushStyle style);

} // namespace metafile
