#pragma once

#include "paths.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <functional>
#include <vector>

namespace testing_support {

// A black-and-white drawing whose parts are known, drawn in units of a 1000 × 750
// picture: white areas that a click must fill whole, black that must stay black,
// outlines that must stay single lines, and for a silhouette the shape that must
// become an outlined area. Line widths are given in pixels of the page made from the
// picture, so that a line is as wide on every page whatever the picture's size.
struct InkDrawing {
    struct Area {
        QString name;
        QPainterPath path;
    };
    struct Line {
        QPainterPath path;
        double width; // page pixels
    };
    QString name;
    std::function<void(QPainter&, double unitsPerPagePixel)> paint; // in drawing units, black on white
    std::vector<Area> areas;
    QPainterPath black;
    std::vector<Line> lines;
    QPainterPath silhouette; // empty unless the drawing is a silhouette
    static constexpr double kWidth = 1000, kHeight = 750;
};

// Every drawing below: outlines of several widths, black fills among lines, a large black
// fill, silhouettes, and black fills with a near-white tint in one area, a light grey
// shading inside two, or a grey shadow cast on the paper (none of which is an area of
// its own).
const std::vector<InkDrawing>& inkDrawings();

// The drawings as one draws them in pencil: every one with lines or black fills but the
// silhouettes and the grey shadow cast on the paper (in pencil nothing beside the shadow
// is black and its own edge is soft, so it is taken for a grey area of its own).
const std::vector<InkDrawing>& pencilDrawings();

// How the drawing reaches the program.
enum class Rendering {
    Clean,       // 1000 × 750, not anti-aliased
    AntiAliased, // 1200 × 900
    Jpeg,        // anti-aliased, 1000 × 750, JPEG at quality 60
    Scan,        // an A4 sheet at 300 dpi: tinted noisy paper, darker edges, turned a little, JPEG at 70
    Pencil,      // 1200 × 900 in pencil: grainy grey lines (100 … 160) on paper of 200 … 230, light
                 // falling off towards a corner, a warm cast, JPEG at 85
};
// Every rendering of ink; pencil's grey is its own kind (pencilDrawings).
inline constexpr Rendering kRenderings[] = {Rendering::Clean, Rendering::AntiAliased, Rendering::Jpeg, Rendering::Scan};
const char* renderingName(Rendering rendering);

struct InkPicture {
    QImage image;
    QTransform toPicture; // drawing units to the image's pixels
};
InkPicture inkPicture(const InkDrawing& drawing, Rendering rendering);

// A mask (0 or 255) of a line `width` page pixels wide along the path, mapped by
// `toPage` onto a page of `size`, narrowed (`grow` < 0) or widened by that many pixels.
QImage lineMask(const InkDrawing::Line& line, const QTransform& toPage, QSize size, double grow);

} // namespace testing_support
