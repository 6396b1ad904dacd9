#pragma once

#include "plane.h"

namespace lineart {

// Ink specks of at most maxArea pixels (8-connected, as ink holds a 4-connected
// fill) become paper: dust, JPEG noise, the dots of a halftone.
void removeSpecks(Plane& mask, int maxArea);

// Paper pockets of at most maxArea pixels (4-connected, as the fill spreads) that do
// not reach the border become ink: pinholes in black areas and crumbs between lines
// that no child could hit.
void fillPinholes(Plane& mask, int maxArea);

} // namespace lineart
