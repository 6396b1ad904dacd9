#pragma once

#include "page_canvas.h"

#include <vector>

// The alphabet: a page for each of the 33 letters, numbered so that the page list
// reads А, Б, В … Я, each letter beside a picture of a word that begins with it; the
// signs Ъ and Ь and the letter Ы, which begin no word, are marked inside one.
const std::vector<PageDrawing>& alphabetPages();
