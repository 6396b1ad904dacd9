#pragma once

#include "lineart/plane.h"

namespace colourart {

// Whether a line drawing's ink mask is a silhouette: solid black shapes (black over at
// least four fifths of what their outlines enclose, and thick, not lines) covering at
// least a fiftieth of the page, with little else drawn: no other line closes an area of its own, and the
// outlines of the white details inside the shapes and all other lines together are
// shorter than half the shapes' own outline. A crow, a fawn or a cat in black is such
// a picture, even with white eyes and a few white lines in it or a line to stand on;
// a drawing whose black fills are large but that has lines of its own is not.
// Cost: a labelling of the ink and a tracing of its outlines.
bool isSilhouette(const lineart::Plane& ink);

// A silhouette's page: each solid shape becomes its outline, three pixels wide, around
// the shape and around the white details inside it; a white line in it (up to six
// pixels wide) becomes a black one. Ink that is no solid shape stays as it is.
// Cost: that of isSilhouette, a closing and an erosion.
lineart::Plane outlinedSilhouette(const lineart::Plane& ink);

} // namespace colourart
