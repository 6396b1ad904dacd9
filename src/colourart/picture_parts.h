#pragma once

#include "lineart/line_art.h"

#include <cstddef>
#include <cstdint>

namespace colourart {

// What a picture was taken for, as a whole. It only names what the parts add up to:
// each part of the picture is drawn by its own rule whatever the kind.
enum class PictureKind {
    Drawing,    // ink on paper, with at most a tint or a light shading besides
    Silhouette, // solid black shapes with little else drawn: they become their outlines
    Colour,     // areas of colour, with or without ink
    Photo,      // a photograph
};

const char* kindName(PictureKind kind);

// A picture's parts, each a mask of the page's size (1 in the part, else 0), and the
// page drawn from them. A photo has its own parts (photoart): only its page is here.
struct PictureParts {
    PictureKind kind = PictureKind::Drawing;
    // Darker than the paper round it and without colour of its own (black, grey,
    // pencil): kept as it was drawn, lines at their width and black fills black.
    lineart::Plane ink;
    // Areas whose colour stands apart from the paper (a hue, or a grey well below the
    // paper): they get a border where their colour changes.
    lineart::Plane colour;
    // The colouring page's ink mask.
    lineart::Plane page;
};

// Splits a picture of 0xAARRGGBB pixels (not premultiplied, laid over white paper),
// rows pixelsPerRow apart, into its parts at the picture's size fitted into side × side
// (lineart::fittedSize), and draws the page from them. A photo (photoart::isPhoto) is
// drawn by its own rules (photoart::photoPage); any other picture:
// 1. Paper: the paper's colour cast is divided out (divideOutCast), and its light (tint,
//    shadow, fall-off) flattened away for the darkness of each pixel (lineart::flattenPaper).
// 2. Parts. Ink (inkOf) is what the line finder (lineart::lineArt) finds where the
//    picture has no colour of its own; inside areas of colour only black is ink. Ink on
//    paper with no pixel of colour besides is the whole page. Otherwise the picture is
//    split by its colour (colourRegions), and an area is one of colour when its colour
//    stands apart from the paper's: a near-white tint is paper, and a pale grey is an
//    area only on the open paper with a plain edge, never as shading inside an area the
//    ink closes or as a shadow fading out; a grey lighter than mid grey lying on the
//    open paper against a shape drawn in black is the shadow it casts, paper too.
// 3. Page: the ink, and the black among colour at its width; a border two pixels wide
//    round every area of colour; the thin parts, dark outline bands and strokes drawn
//    inside areas of colour as lines, their gaps closed as a drawing's are; black shapes over kLargestBlack of the page outlined where
//    they meet colour (all of them where the page would be a blot); crumbs among colour
//    (pockets and specks too small to hit) cleared. A
//    page that comes out too busy or too plain is split again, coarser or finer. Last, a
//    silhouette (isSilhouette) becomes its outline.
// Depends on nothing but the pixels: callable on any thread, one picture at a time.
// Cost: the line-art path and a few passes over the picture at the page's size; with
// colour, a mean shift, a watershed and a gap closing at the page's size besides.
PictureParts pictureParts(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow,
                          int side = lineart::kPageSide);

} // namespace colourart
