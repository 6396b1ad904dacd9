#pragma once

#include "plane.h"

namespace lineart {

// Closes gaps of up to maxGap pixels in the outlines of an ink mask, so that a fill
// cannot leak through them: every loose end of a line (an end of its skeleton that
// is not a short spur) looks ahead along the line's own direction, fanned out a
// little, and is joined to the nearest ink it sees across at most maxGap pixels of
// paper. Ends with nothing that close ahead (whiskers, the mouth of a cup) stay open.
// Bridges are as thick as the line they continue.
// Cost: a thinning of the ink (a few passes over the ink pixels, as many as the
// thickest line is wide), one distance pass, and a short walk and a few rays per end.
void closeGaps(Plane& mask, int maxGap);

// The one-pixel skeleton of an ink mask (Zhang and Suen's thinning).
Plane skeletonOf(const Plane& mask);

} // namespace lineart
