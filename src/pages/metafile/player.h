#pragma once

#include "drawing.h"
#include "gdi_records.h"

#include <QTransform>

#include <cstdint>

#include <optional>
#include <variant>
#include <vector>

// What both metafile flavours do when played: a device context with its mappings,
// current objects and path, and the drawing it adds to. Coordinates given to the
// player are logical; it maps them to the picture's pixels.
namespace metafile {

struct LogicalFont {
    double height = 0; // logical units; negative: character height, positive: cell height
    double escapement = 0; // tenths of a degree
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    int charset = 0;
    QString face;
};

struct Region {}; // regions and palettes take a slot in the object table, nothing more

using GdiObject = std::variant<Pen, Brush, LogicalFont, Region>;


class Player {
public:
    // size: the natural size; toPicture: from device units to picture pixels.
    Player(QSize size, const QTransform& toPicture, double devicePixelsPerMm);

    Drawing finish() { return std::move(drawing_); }

    // Device-context state.
    void setMapMode(int mode);
    void setWindowOrg(QPointF p) { dc_.windowOrg = p; }
    void setWindowExt(QPointF e);
    void setViewportOrg(QPointF p) { dc_.viewportOrg = p; }
    void setViewportExt(QPointF e);
    void offsetWindowOrg(QPointF d) { dc_.windowOrg += d; }
    void scaleWindowExt(double xNum, double xDen, double yNum, double yDen);
    void scaleViewportExt(double xNum, double xDen, double yNum, double yDen);
    void setWorldTransform(const QTransform& t) { dc_.world = t; }
    void modifyWorldTransform(const QTransform& t, int mode);
    void saveDc();
    void restoreDc(int which);
    void setBkColour(QColor c) { dc_.background = c; }
    void setBkMode(int mode) { dc_.opaqueBackground = mode == 2; }
    void setTextColour(QColor c) { dc_.textColour = c; }
    void setTextAlign(int align) { dc_.textAlign = align; }
    void setPolyFillMode(int mode) { dc_.fillRule = mode == 2 ? Qt::WindingFill : Qt::OddEvenFill; }
    void setArcDirection(int direction) { dc_.clockwise = direction == 2; }

    // Objects: the table and the stock objects.
    void createTable(std::size_t size);
    std::size_t firstFreeSlot() const; // the table's size when full
    void store(std::size_t slot, GdiObject object);
    void select(std::size_t slot);
    void selectStock(std::uint32_t index);
    void remove(std::size_t slot);

    // Drawing, in logical coordinates.
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void polyline(const QPolygonF& points);
    void polylineTo(const QPolygonF& points);
    void polygon(const QPolygonF& points);
    void polyPolygon(const std::vector<QPolygonF>& polygons);
    void polyPolyline(const std::vector<QPolygonF>& lines);
    void polyBezier(const QPolygonF& points, bool fromCurrent);
    void rectangle(QRectF r);
    void roundRect(QRectF r, QSizeF corner);
    void ellipse(QRectF r);
    enum class ArcKind { Arc, ArcTo, Chord, Pie };
    void arc(QRectF box, QPointF start, QPointF end, ArcKind kind);
    void fillRect(QRectF r); // with the current brush, no outline
    // A block transfer without a source: the brush, black or white by the raster
    // operation; operations that keep or mix with what is there draw nothing.
    void patternBlt(QRectF r, std::uint32_t rop);
    void textOut(QPointF at, const QString& text, std::optional<QRectF> opaqueBox);
    void image(const QImage& image, QRectF target);

    // Paths and clipping.
    void beginPath();
    void endPath() { dc_.inPath = false; }
    void abortPath();
    void closeFigure();
    void fillPath(bool fill, bool stroke);
    void selectClipPath();
    void intersectClip(QRectF r);
    void excludeClip(QRectF r);
    void setClipRects(const std::vector<QRectF>& deviceRects); // empty: no clipping
    void offsetClip(QPointF d);

    QTransform logicalToPicture() const;
    int fontCharset() const { return dc_.font.charset; } // 204: Cyrillic text in Windows-1251

private:
    struct Dc {
        int mapMode = MM_TEXT;
        QPointF windowOrg{0, 0}, windowExt{1, 1}, viewportOrg{0, 0}, viewportExt{1, 1};
        QTransform world;
        Pen pen;
        Brush brush;
        LogicalFont font;
        QColor textColour = Qt::black, background = Qt::white;
        bool opaqueBackground = true;
        int textAlign = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        bool clockwise = false;
        QPointF current;
        bool inPath = false;
        QPainterPath clip; // in picture pixels
        bool clipped = false;
    };

    QTransform pageTransform() const;
    Item shapeItem(const QPainterPath& picturePath, bool fill, bool stroke) const;
    void emitShape(const QPainterPath& logicalPath, bool fill, bool stroke);
    void add(Item item);
    double pictureLength(double logical);

    Dc dc_;
    std::vector<Dc> saved_;
    std::vector<std::optional<GdiObject>> table_;
    QPainterPath path_; // the path bracket, in picture pixels
    Drawing drawing_;
    QTransform toPicture_;
    double devicePixelsPerMm_;
    double painted_ = 0; // pixels the added items cover, for the painting budget
};

} // namespace metafile
