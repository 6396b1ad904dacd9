/*
 * Paints a drawing's items in list order, so later ones cover earlier ones, onto an image that
 * starts transparent. render() saves and restores the painter around each item, so a clip, font or
 * background set for one never reaches the next. The helpers turn the stored pens and brushes into
 * Qt's own just before use.
 */
#include "drawing.h"

#include "raster/error.h"
#include "raster/messages.h"

#include <QPainter>

namespace metafile {

namespace {

QPen qtPen(const Pen& p)
{
    if (!p.visible)
        return Qt::NoPen;
    QPen pen(p.colour, p.width, p.style, p.cap, p.join);
    // A negative width is treated like 0: a cosmetic pen of width 1, which a painter's scaling
    // leaves alone.
    pen.setCosmetic(p.width <= 0);
    if (p.width <= 0)
        pen.setWidthF(1);
    return pen;
}

QBrush qtBrush(const Brush& b)
{
    switch (b.kind) {
    case Brush::Kind::Null: return Qt::NoBrush;
    case Brush::Kind::Solid: return QBrush(b.colour);
    case Brush::Kind::Hatch: return QBrush(b.colour, b.hatch);
    case Brush::Kind::Pattern: break;
    }
    // A pattern brush that has no image falls back to its plain colour.
    return b.pattern.isNull() ? QBrush(b.colour) : QBrush(b.pattern);
}

void drawShape(QPainter& p, const Item& item)
{
    if (item.fill && item.brush.kind != Brush::Kind::Null) {
        // A hatch brush paints only its lines, so the background has to go in first.
        if (item.opaqueBackground && item.brush.kind == Brush::Kind::Hatch)
            p.fillPath(item.path, item.background);
        p.fillPath(item.path, qtBrush(item.brush));
    }
    if (item.stroke && item.pen.visible) {
        p.setBackgroundMode(item.opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
        p.setBackground(item.background);
        p.strokePath(item.path, qtPen(item.pen));
    }
}

void drawText(QPainter& p, const Item& item)
{
    p.save();
    p.translate(item.origin);
    // QPainter turns clockwise for positive angles, hence the minus: 90 makes the text run
    // upwards. Translating first makes the origin the pivot.
    p.rotate(-item.angle);
    p.setFont(item.font);
    p.setPen(item.textColour);
    if (item.opaqueBackground) {
        const QFontMetricsF metrics(item.font);
        // The offset is on the baseline, so the box starts one ascent higher: y 20 with ascent 12
        // gives a top of 8.
        p.fillRect(QRectF(item.offset.x(), item.offset.y() - metrics.ascent(), metrics.horizontalAdvance(item.text),
                          metrics.height()),
                   item.background);
    }
    p.drawText(item.offset, item.text);
    p.restore();
}

} // namespace

QImage render(const Drawing& drawing)
{
    QImage image(drawing.size, QImage::Format_ARGB32_Premultiplied);
    // An empty size gives a null image too, so only a null image of non-empty size counts as out
    // of memory.
    if (image.isNull() && !drawing.size.isEmpty())
        throw raster::Error(raster::msg::outOfMemory(drawing.size.width(), drawing.size.height()));
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Item& item : drawing.items) {
        p.save();
        if (item.clipped)
            p.setClipPath(item.clip);
        switch (item.kind) {
        case Item::Kind::Shape: drawShape(p, item); break;
        case Item::Kind::Text: drawText(p, item); break;
        case Item::Kind::Image: p.drawImage(item.target, item.image); break;
        }
        p.restore();
    }
    p.end();
    return image;
}

} // namespace metafile
