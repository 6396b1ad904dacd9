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
// page drawn from them.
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
// (lineart::fittedSize), and draws the page from them:
// 1. Paper: the paper's colour cast is divided out, and its light (tint, shadow,
//    fall-off) flattened away for the darkness of each pixel (lineart::flattenPaper).
// 2. Parts. Ink is what the line finder (lineart::lineArt) finds where the picture has
//    no colour of its own; a thick part of it is a black fill when it is about as dark
//    as the picture's lines (pencil fills count as black in a pencil drawing), else it
//    is an area of grey. Inside areas of colour only black ink is ink. The areas come
//    from splitting the picture by its colour (colourRegions); an area is one of colour
//    when its colour stands apart from the paper's, so a near-white tint or a light grey
//    shading is paper.
// 3. Page: the ink; a border two pixels wide round every area of colour; the thin parts,
//    dark outline bands and strokes drawn inside areas of colour as lines. A silhouette
//    (isSilhouette) becomes its outline, and black shapes that would make the page a
//    blot are outlined. A page that comes out too busy or too plain is split again,
//    coarser or finer.
// Depends on nothing but the pixels: callable on any thread, one picture at a time.
// Cost: the line-art path, a mean shift and a watershed at the page's size, and a few
// passes over the picture at the page's size.
PictureParts pictureParts(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow,
                          int side = lineart::kPageSide);

} // namespace colourart
