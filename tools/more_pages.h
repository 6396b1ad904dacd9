#pragma once

#include "page_canvas.h"

#include <vector>

// The pages after the first ten: animals, vehicles, nature, the seasons, and letters
// of the alphabet, each beside a picture of a word that begins with it.
const std::vector<PageDrawing>& morePages();
