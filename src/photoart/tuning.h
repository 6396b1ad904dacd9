#pragma once

namespace photoart {

// What tells a photo from a drawn picture, and how a photo's page is drawn. Shares
// are of the page's pixels unless said otherwise.

// A drawn picture has flat fills: a share of its pixels this large or larger lies
// in 5 × 5 squares of one exact colour (a photo's blurred background stays below).
inline constexpr double kMostFlat = 0.30;
// A photo has shading: at least this many distinct colours (at 5 bits a channel).
inline constexpr int kFewestColours = 128;
// A sheet of paper (a drawing scanned or photographed) is mostly light and of little
// colour, white or tinted: averaged over 5 × 5 pixels, its brightest channel at least
// kLeastPaperLight and its channels at most kMostPaperTint apart (0 … 255).
inline constexpr double kMostPaper = 0.45;
inline constexpr int kLeastPaperLight = 170, kMostPaperTint = 48;
// Pictures smaller than this a side (pixels) are icons, never photos.
inline constexpr int kSmallestPhotoSide = 64;

// The subject is found on the picture shrunk to this longest side (pixels): grabCut's
// cost grows with the pixels, and a subject's outline needs no more.
inline constexpr int kSubjectSide = 360;
// grabCut starts from a centred rectangle this share of each side in from the edges;
// if the subject comes out implausible, from the wider margin.
inline constexpr double kSubjectMargins[] = {0.04, 0.12};
inline constexpr int kSubjectIterations = 4;
// A subject covers between these shares of the picture; else there is none.
inline constexpr double kLeastSubject = 0.02, kMostSubject = 0.85;

// Areas are found on the picture shrunk to this longest side (pixels), smoothed so
// that fur, grass and gravel fade into their average colour.
inline constexpr int kAreaSide = 350;
// Mean shift reaches this far (pixels at kAreaSide) and joins colours this close (BGR
// units): a blade of grass or a pebble is smaller, a leg or an ear larger.
inline constexpr double kSmoothingReach = 8, kSmoothingColours = 18;
// Colour groups (k-means in L*a*b*) inside the subject and in its surroundings.
inline constexpr int kSubjectColours = 7, kBackgroundColours = 3;
// A part of the subject smaller than this is joined to its neighbour; at most this many.
inline constexpr double kSmallestPart = 0.002;
inline constexpr int kMostParts = 14;
// Limbs (legs, ears, a tail) are what of the subject a disc this share of the square
// root of its area across cannot reach: each is an area of its own.
inline constexpr double kLimbWidth = 0.2;
// The background keeps only shapes as large as this (ground, sky, a wall), at most this many.
inline constexpr double kSmallestBackground = 0.03;
inline constexpr int kMostBackground = 3;
// Two neighbouring areas whose border's mean colour step (L*a*b* units a pixel, at
// kAreaSide) is below this have no edge between them: shading or texture split them.
inline constexpr double kWeakestEdge = 4.0;
// Two neighbouring areas whose mean colours are closer than this (L*a*b* units) are
// one shaded surface.
inline constexpr double kAlikeColours = 10.0;

// Lines are this many page pixels wide: as thick as a drawn page's, never a blot.
inline constexpr int kLineWidth = 3;
// Borders are smoothed at page scale by a majority vote over a Gaussian of this
// radius (pixels): the steps of the shrunk area map round off into curves.
inline constexpr double kBorderSmoothing = 3.0;
// White pockets below this share of the page are crumbs no child can hit: they turn black.
inline constexpr double kLargestCrumb = 0.0003;
// Black specks of at most this many pixels turn white.
inline constexpr int kLargestSpeck = 24;

} // namespace photoart
