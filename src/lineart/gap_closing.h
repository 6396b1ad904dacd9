#pragma once

#include "plane.h"

namespace lineart {

// Closes gaps in the outlines of an ink mask, so that a fill cannot leak through
// them. Every loose end of a line (an end of its skeleton that is not a short spur)
// looks ahead along the line's own direction, fanned out a little, and is joined to
// the nearest ink it sees across the gap; the page's border counts as ink. Two ends
// that point at each other within 70 degrees (the strokes of a corner where the pen
// lifted) are joined end to end when neither sees anything nearer. A gap closes
// when it is at most three times as wide as the drawing's typical line and at most
// maxGap pixels; ends with nothing that close (whiskers, the mouth of a cup, hatching
// side by side) stay open. Bridges are as thick as the line they continue.
// Cost: a thinning of the ink (a look at the ink's outline for each pixel of the
// thickest line's half width, and at each ink pixel once), one distance pass, and a
// short walk and a few rays per end; ends are paired among those a few rows apart.
void closeGaps(Plane& mask, int maxGap);

// The one-pixel skeleton of an ink mask (Guo and Hall's thinning, which unlike Zhang
// and Suen's keeps lines two pixels thick on the diagonal whole).
Plane skeletonOf(const Plane& mask);

} // namespace lineart
