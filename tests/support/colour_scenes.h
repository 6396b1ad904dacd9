#pragma once

#include <QImage>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <vector>

namespace testing_support {

// A colour picture whose areas are known: each area a path in units of a 1000 × 750
// picture, of one colour (however shaded), or solid black. What no area covers is the
// background, one area of its own, apart from `loose` (a shadow may join the
// background or be an area of its own).
struct ColourScene {
    struct Area {
        QString name;
        QPainterPath path;
        bool black = false;
    };
    QString name;
    std::function<void(QPainter&)> paint; // in scene units, over white or transparent
    std::vector<Area> areas;
    QPainterPath loose;
    bool shadow = false; // `loose` is the shadow the areas cast: off their outlines, no black
    std::vector<QPainterPath> strokes; // lines drawn in a dark colour (inside areas, or around them): black lines
    std::vector<QPainterPath> thin;    // parts a few pixels wide: a line, or an outline on both sides
    double outline = 0;      // width of the black outlines drawn around areas, in units
    bool transparent = false; // painted on a transparent picture, not on white
    bool photo = false;       // no known areas: only the ink is judged
    static constexpr double kWidth = 1000, kHeight = 750;
};

const std::vector<ColourScene>& colourScenes();

// The scene drawn at `width` pixels (anti-aliased), then JPEG-compressed at
// `jpegQuality` unless that is 0.
QImage colourPicture(const ColourScene& scene, int width, int jpegQuality = 0);

} // namespace testing_support
