#pragma once

#include "page_canvas.h"

#include <vector>

// The pages after the first ten and before the alphabet: animals, vehicles, nature,
// the seasons.
const std::vector<PageDrawing>& morePages();
