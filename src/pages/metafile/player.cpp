/*
 * Turns a stream of GDI calls into a list of drawing items. State calls change the device context
 * dc_, which holds the mapping, the selected objects, the clip and the current position; saveDc()
 * and restoreDc() stack copies of it. Most drawing calls build a path in logical units, which
 * emitShape() maps to picture pixels and sends either into the open path_ or through shapeItem()
 * to add(), where the clip is attached and the limits apply. createTable() must run before
 * store(), and store() before select(); a bad slot, extent or state number is ignored.
 */
#include "player.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

// Nothing a picture needs goes deeper; a hostile file could ask for millions.
constexpr std::size_t kMaxSavedStates = 1024;
constexpr std::size_t kMaxItems = 2'000'000;
// Drawing a page must never freeze the window: the pixels all shapes may cover together
// are bounded (about a second of painting); what goes beyond is not drawn.
constexpr double kMaxPaintedPixels = 1e9;

// Millimetres in a logical unit. 0 marks the modes without a fixed size, which is what
// pageTransform() tests for. A twip is 1/1440 inch, about 0.0176 mm.
double fixedModeMm(int mode)
{
    switch (mode) {
    case MM_LOMETRIC: return 0.1;
    case MM_HIMETRIC: return 0.01;
    case MM_LOENGLISH: return 0.254;
    case MM_HIENGLISH: return 0.0254;
    case MM_TWIPS: return 25.4 / 1440;
    default: return 0;
    }
}

// Extents with a zero side are dropped by the setters, because pageTransform() divides by the
// window extent and a zero viewport side would flatten the picture.
bool nonZero(QPointF e) { return e.x() != 0 && e.y() != 0; }

} // namespace

Player::Player(QSize size, const QTransform& toPicture, double devicePixelsPerMm)
    : toPicture_(toPicture), devicePixelsPerMm_(devicePixelsPerMm)
{
    drawing_.size = size;
}

void Player::setMapMode(int mode)
{
    if (mode >= MM_TEXT && mode <= MM_ANISOTROPIC)
        dc_.mapMode = mode;
}

void Player::setWindowExt(QPointF e)
{
    if (nonZero(e))
        dc_.windowExt = e;
}

void Player::setViewportExt(QPointF e)
{
    if (nonZero(e))
        dc_.viewportExt = e;
}

void Player::scaleWindowExt(double xNum, double xDen, double yNum, double yDen)
{
    if (xDen != 0 && yDen != 0)
        setWindowExt({dc_.windowExt.x() * xNum / xDen, dc_.windowExt.y() * yNum / yDen});
}

void Player::scaleViewportExt(double xNum, double xDen, double yNum, double yDen)
{
    if (xDen != 0 && yDen != 0)
        setViewportExt({dc_.viewportExt.x() * xNum / xDen, dc_.viewportExt.y() * yNum / yDen});
}

void Player::modifyWorldTransform(const QTransform& t, int mode)
{
    switch (mode) {
    case 1: dc_.world = QTransform(); break;   // identity
    // Qt multiplies row vectors, so the left factor is applied first: here t acts before the
    // existing world transform, in the next case after it.
    case 2: dc_.world = t * dc_.world; break;  // left multiply
    case 3: dc_.world = dc_.world * t; break;  // right multiply
    case 4: dc_.world = t; break;              // set
    default: break;
    }
}

void Player::saveDc()
{
    if (saved_.size() < kMaxSavedStates)
        saved_.push_back(dc_);
}

void Player::restoreDc(int which)
{
    // Negative: relative to the newest saved state; positive: the n-th one saved.
    const long index = which < 0 ? long(saved_.size()) + which : long(which) - 1;
    // With three states saved, -1 gives index 2 and 1 gives index 0. A state number of 0 gives -1
    // and does nothing.
    if (index < 0 || index >= long(saved_.size()))
        return;
    const QPointF current = dc_.current;
    dc_ = saved_[std::size_t(index)];
    dc_.current = current;
    saved_.resize(std::size_t(index));
}

QTransform Player::pageTransform() const
{
    const double fixed = fixedModeMm(dc_.mapMode);
    QTransform t;
    if (fixed > 0) { // metric and English modes: y grows upwards
        const double scale = fixed * devicePixelsPerMm_;
        // Qt applies the last call first: a point loses the window origin, is scaled, then gains
        // the viewport origin. The extents below work the same way: a window of 1600 over a
        // viewport of 100 scales by 0.0625, so logical 800 lands on 50.
        t.translate(dc_.viewportOrg.x(), dc_.viewportOrg.y());
        t.scale(scale, -scale);
        t.translate(-dc_.windowOrg.x(), -dc_.windowOrg.y());
        return t;
    }
    double sx = 1, sy = 1;
    if (dc_.mapMode == MM_ANISOTROPIC || dc_.mapMode == MM_ISOTROPIC) {
        sx = dc_.viewportExt.x() / dc_.windowExt.x();
        sy = dc_.viewportExt.y() / dc_.windowExt.y();
        if (dc_.mapMode == MM_ISOTROPIC) { // the same scale both ways: the smaller one
            // The signs are kept so that a flipped axis stays flipped: 0.5 and -0.25 become 0.25
            // and -0.25.
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
    }
    t.translate(dc_.viewportOrg.x(), dc_.viewportOrg.y());
    t.scale(sx, sy);
    t.translate(-dc_.windowOrg.x(), -dc_.windowOrg.y());
    return t;
}

// From left to right: logical to page, page to device, device to picture. It is computed afresh at
// each call, so a mapping change affects only what is drawn later.
QTransform Player::logicalToPicture() const
{
    return dc_.world * pageTransform() * toPicture_;
}

double Player::pictureLength(double logical)
{
    const QTransform t = logicalToPicture();
    // The root of the determinant's size is the mean scale when the axes differ: scaling by 2 and
    // 8 gives 4, so a length of 3 becomes 12.
    const double scale = std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
    return std::abs(logical) * scale;
}

void Player::createTable(std::size_t size)
{
    table_.assign(size, std::nullopt);
}

// A full table gives its own size, a slot that store() ignores.
std::size_t Player::firstFreeSlot() const
{
    for (std::size_t i = 0; i < table_.size(); ++i)
        if (!table_[i])
            return i;
    return table_.size();
}

void Player::store(std::size_t slot, GdiObject object)
{
    if (slot < table_.size())
        table_[slot] = std::move(object);
}

// The object is copied into the device context, so removing or replacing the slot later does not
// change what is selected. An empty slot leaves the selection alone.
void Player::select(std::size_t slot)
{
    if (slot >= table_.size() || !table_[slot])
        return;
    if (auto* pen = std::get_if<Pen>(&*table_[slot])) {
        dc_.pen = *pen;
        // A line wider than twice the picture covers it all; wider ones only cost time.
        const double widest = 2.0 * std::max(drawing_.size.width(), drawing_.size.height());
        // The width is fixed in picture pixels at selection; later mapping changes do not touch
        // it. In a picture of 800 x 600 it is at most 1600. Zero stays zero, the hairline.
        dc_.pen.width = pen->width > 0 ? std::min(pictureLength(pen->width), widest) : 0;
    } else if (auto* brush = std::get_if<Brush>(&*table_[slot])) {
        dc_.brush = *brush;
    } else if (auto* font = std::get_if<LogicalFont>(&*table_[slot])) {
        dc_.font = *font;
    }
}

void Player::selectStock(std::uint32_t index)
{
    const auto solid = [](QColor c) { Brush b; b.colour = c; return b; };
    switch (index & ~stock::kFlag) {
    case stock::kWhiteBrush: dc_.brush = solid(Qt::white); break;
    case stock::kLightGrayBrush: dc_.brush = solid(QColor(192, 192, 192)); break;
    case stock::kGrayBrush: dc_.brush = solid(QColor(128, 128, 128)); break;
    case stock::kDarkGrayBrush: dc_.brush = solid(QColor(64, 64, 64)); break;
    case stock::kBlackBrush: dc_.brush = solid(Qt::black); break;
    case stock::kNullBrush: dc_.brush.kind = Brush::Kind::Null; break;
    case stock::kWhitePen: dc_.pen = Pen{true, Qt::white}; break;
    case stock::kBlackPen: dc_.pen = Pen{true, Qt::black}; break;
    case stock::kNullPen: dc_.pen.visible = false; break;
    case stock::kOemFixedFont: case stock::kAnsiFixedFont: case stock::kAnsiVarFont: case stock::kSystemFont:
    case stock::kDeviceDefaultFont: case stock::kSystemFixedFont: case stock::kDefaultGuiFont:
        dc_.font = LogicalFont{};
        break;
    default: break;
    }
}

void Player::remove(std::size_t slot)
{
    if (slot < table_.size())
        table_[slot].reset();
}

// Coordinates far outside any picture come from damaged or hostile mappings; drawing
// them would only cost time, and non-finite ones could upset the rasteriser.
static bool sane(const QRectF& r)
{
    constexpr double kFar = 1e7;
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) && std::isfinite(r.bottom())
        && std::abs(r.left()) < kFar && std::abs(r.top()) < kFar && std::abs(r.right()) < kFar
        && std::abs(r.bottom()) < kFar;
}

// The single way into the drawing: it stamps the current clip on the item, then rejects what lies
// too far out or goes beyond the item and paint limits.
void Player::add(Item item)
{
    if (drawing_.items.size() >= kMaxItems)
        return;
    item.clip = dc_.clip;
    item.clipped = dc_.clipped;
    const double glyph = item.font.pixelSize() > 0 ? item.font.pixelSize() : 12;
    const QRectF extent = item.kind == Item::Kind::Shape ? item.path.boundingRect()
        : item.kind == Item::Kind::Image                 ? item.target
                                                         : QRectF(item.origin, QSizeF(glyph * double(item.text.size()), glyph));
    if (!sane(extent) || (item.clipped && !sane(item.clip.boundingRect())))
        return;
    const double margin = item.kind == Item::Kind::Shape && item.stroke ? item.pen.width : 0; // a wide outline paints beyond its path
    const QRectF visible = extent.adjusted(-margin, -margin, margin, margin).intersected(QRectF(QPointF(0, 0), QSizeF(drawing_.size))).adjusted(-1, -1, 1, 1);
    // painted_ never shrinks and each item adds at least 1, so once over the limit the later items
    // are dropped too. A full cover of a 4096 x 4096 picture counts as 4098 x 4098, about 16.8
    // million, so the 60th goes over.
    painted_ += std::max(1.0, visible.width() * visible.height());
    if (painted_ > kMaxPaintedPixels)
        return;
    drawing_.items.push_back(std::move(item));
}

Item Player::shapeItem(const QPainterPath& picturePath, bool fill, bool stroke) const
{
    Item item;
    item.kind = Item::Kind::Shape;
    item.path = picturePath;
    item.path.setFillRule(dc_.fillRule);
    item.fill = fill;
    item.stroke = stroke;
    item.pen = dc_.pen;
    item.brush = dc_.brush;
    item.opaqueBackground = dc_.opaqueBackground;
    item.background = dc_.background;
    return item;
}

void Player::emitShape(const QPainterPath& logicalPath, bool fill, bool stroke)
{
    const QPainterPath mapped = logicalToPicture().map(logicalPath);
    // While a path is open nothing is painted and fill and stroke are ignored; fillPath() decides
    // them later. Points are stored already mapped, so the mapping may change while the path is
    // built.
    if (dc_.inPath) {
        path_.addPath(mapped);
        return;
    }
    add(shapeItem(mapped, fill, stroke));
}

void Player::moveTo(QPointF p)
{
    dc_.current = p;
    if (dc_.inPath)
        path_.moveTo(logicalToPicture().map(p));
}

void Player::lineTo(QPointF p)
{
    if (dc_.inPath) {
        const QTransform t = logicalToPicture();
        if (path_.elementCount() == 0)
            path_.moveTo(t.map(dc_.current));
        path_.lineTo(t.map(p));
    } else {
        QPainterPath line(dc_.current);
        line.lineTo(p);
        emitShape(line, false, true);
    }
    dc_.current = p;
}

void Player::polyline(const QPolygonF& points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    emitShape(path, false, true);
}

void Player::polylineTo(const QPolygonF& points)
{
    for (const QPointF& p : points)
        lineTo(p);
}

void Player::polygon(const QPolygonF& points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    emitShape(path, true, true);
}

// All polygons share one path, so the fill rule decides across them and an inner one can be a
// hole.
void Player::polyPolygon(const std::vector<QPolygonF>& polygons)
{
    QPainterPath path;
    for (const QPolygonF& p : polygons) {
        path.addPolygon(p);
        path.closeSubpath();
    }
    emitShape(path, true, true);
}

void Player::polyPolyline(const std::vector<QPolygonF>& lines)
{
    QPainterPath path;
    for (const QPolygonF& p : lines)
        path.addPolygon(p);
    emitShape(path, false, true);
}

void Player::polyBezier(const QPolygonF& points, bool fromCurrent)
{
    QPainterPath path;
    int i = 0;
    if (fromCurrent) {
        path.moveTo(dc_.current);
    } else {
        if (points.isEmpty())
            return;
        path.moveTo(points[0]);
        i = 1;
    }
    // Takes whole triples: with 6 points and a start of its own, points 1 to 3 make a curve and
    // the last two are left out.
    for (; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (fromCurrent && dc_.inPath) {
        // Continues the figure under construction.
        const QPainterPath mapped = logicalToPicture().map(path);
        if (path_.elementCount() == 0)
            path_.moveTo(mapped.elementAt(0));
        // Element 0 is the start, which path_ already has, so it is skipped; a second move would
        // break the figure in two. Each curve is three elements.
        for (int k = 1; k < mapped.elementCount(); k += 3)
            path_.cubicTo(mapped.elementAt(k), mapped.elementAt(k + 1), mapped.elementAt(k + 2));
    } else {
        emitShape(path, false, true);
    }
    if (!points.isEmpty())
        dc_.current = points.back();
}

void Player::rectangle(QRectF r)
{
    QPainterPath path;
    path.addRect(r.normalized());
    emitShape(path, true, true);
}

void Player::roundRect(QRectF r, QSizeF corner)
{
    QPainterPath path;
    // The corner is given as the full size of its ellipse while Qt wants radii, hence the halves.
    path.addRoundedRect(r.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    emitShape(path, true, true);
}

void Player::ellipse(QRectF r)
{
    QPainterPath path;
    path.addEllipse(r.normalized());
    emitShape(path, true, true);
}

void Player::arc(QRectF box, QPointF start, QPointF end, ArcKind kind)
{
    box = box.normalized();
    if (box.isEmpty())
        return;
    const QPointF c = box.center();
    // Angles as seen with y growing downwards, counter-clockwise positive, as Qt's arcs.
    const auto angle = [&](QPointF p) {
        // Dividing by the box's sides turns the ellipse into a circle, which is how arcTo()
        // measures its angles. The points only give a direction and need not lie on the curve.
        return std::atan2(-(p.y() - c.y()) / box.height(), (p.x() - c.x()) / box.width()) * 180 / M_PI;
    };
    const double a0 = angle(start), a1 = angle(end);
    // The sweep takes its sign from the direction: from 0 to 90 degrees is 90 counter-clockwise
    // and -270 clockwise. Equal angles give a full turn.
    double sweep = a1 - a0;
    if (dc_.clockwise) {
        while (sweep >= 0)
            sweep -= 360;
    } else {
        while (sweep <= 0)
            sweep += 360;
    }
    QPainterPath path;
    if (kind == ArcKind::Pie) {
        path.moveTo(c);
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, a0);
        if (kind == ArcKind::ArcTo) {
            QPainterPath lead(dc_.current);
            lead.lineTo(path.currentPosition());
            path = lead;
        }
        path.arcTo(box, a0, sweep);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    if (kind == ArcKind::ArcTo)
        dc_.current = path.currentPosition();
    emitShape(path, kind == ArcKind::Chord || kind == ArcKind::Pie, true);
}

void Player::fillRect(QRectF r)
{
    QPainterPath path;
    path.addRect(r.normalized());
    const QPainterPath mapped = logicalToPicture().map(path);
    // Bypasses emitShape(), so a blit paints at once even while a path is open, and without an
    // outline.
    add(shapeItem(mapped, true, false));
}

// Borrows dc_.brush for the black and white fills and puts it back; other operations draw nothing.
void Player::patternBlt(QRectF r, std::uint32_t rop)
{
    const Brush kept = dc_.brush;
    switch (rop) {
    case rop::kPatCopy: fillRect(r); break;
    case rop::kBlackness: dc_.brush = Brush{}; dc_.brush.colour = Qt::black; fillRect(r); break;
    case rop::kWhiteness: dc_.brush = Brush{}; dc_.brush.colour = Qt::white; fillRect(r); break;
    default: break;
    }
    dc_.brush = kept;
}

void Player::textOut(QPointF at, const QString& text, std::optional<QRectF> opaqueBox)
{
    // The box is added first so that it lies under the text, and it replaces the text's own opaque
    // background.
    if (opaqueBox) {
        Item box = shapeItem(logicalToPicture().map([&] { QPainterPath p; p.addRect(opaqueBox->normalized()); return p; }()),
                             true, false);
        box.brush = Brush{};
        box.brush.colour = dc_.background;
        add(std::move(box));
    }
    if (text.isEmpty())
        return;
    const LogicalFont& logical = dc_.font;
    QFont font(logical.face.isEmpty() ? QStringLiteral("Sans Serif") : logical.face);
    // pictureLength() drops the sign of the height, which is tested next: at scale 1, -20 gives 20
    // pixels and +20 gives 16.
    double pixels = pictureLength(logical.height);
    if (logical.height > 0)
        pixels *= 0.8; // a cell height holds the internal leading too
    // Glyphs larger than any picture we show would only cost memory.
    font.setPixelSize(int(std::clamp(pixels == 0 ? 12.0 : pixels, 1.0, 2048.0)));
    font.setWeight(QFont::Weight(std::clamp(logical.weight == 0 ? 400 : logical.weight, 100, 900)));
    font.setItalic(logical.italic);
    font.setUnderline(logical.underline);
    font.setStrikeOut(logical.strikeOut);

    Item item;
    item.kind = Item::Kind::Text;
    item.text = text;
    item.font = font;
    item.textColour = dc_.textColour;
    item.opaqueBackground = dc_.opaqueBackground && !opaqueBox;
    item.background = dc_.background;
    item.origin = logicalToPicture().map(at);
    item.angle = logical.escapement / 10.0;
    // The reference point's place on the text: left, right or centre; top, bottom or baseline.
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const int horizontal = dc_.textAlign & 6, vertical = dc_.textAlign & 24;
    // The offset leads from the reference point to the baseline start, before rotation: for a
    // width of 100, right alignment gives -100 and centre -50. Top alignment moves the baseline
    // down by the ascent.
    const double dx = horizontal == 2 ? -width : horizontal == 6 ? -width / 2 : 0;
    const double dy = vertical == 24 ? 0 : vertical == 8 ? -metrics.descent() : metrics.ascent();
    item.offset = QPointF(dx, dy);
    add(std::move(item));
    if (dc_.textAlign & 1) // the current position moves past the text
        dc_.current = at + QPointF(width, 0);
}

void Player::image(const QImage& picture, QRectF target)
{
    if (picture.isNull())
        return;
    Item item;
    item.kind = Item::Kind::Image;
    item.image = picture;
    item.target = logicalToPicture().mapRect(target.normalized());
    add(std::move(item));
}

void Player::beginPath()
{
    path_ = QPainterPath();
    dc_.inPath = true;
}

void Player::abortPath()
{
    path_ = QPainterPath();
    dc_.inPath = false;
}

void Player::closeFigure()
{
    if (dc_.inPath)
        path_.closeSubpath();
}

void Player::fillPath(bool fill, bool stroke)
{
    dc_.inPath = false;
    // path_ is already in picture pixels, so it goes straight to shapeItem(), and it is emptied
    // afterwards because GDI uses a path only once.
    add(shapeItem(path_, fill, stroke));
    path_ = QPainterPath();
}

void Player::selectClipPath()
{
    dc_.inPath = false;
    dc_.clip = dc_.clipped ? dc_.clip.intersected(path_) : path_;
    dc_.clipped = true;
    path_ = QPainterPath();
}

void Player::intersectClip(QRectF r)
{
    QPainterPath rect;
    rect.addRect(r.normalized());
    const QPainterPath mapped = logicalToPicture().map(rect);
    dc_.clip = dc_.clipped ? dc_.clip.intersected(mapped) : mapped;
    dc_.clipped = true;
}

void Player::excludeClip(QRectF r)
{
    QPainterPath rect;
    rect.addRect(r.normalized());
    // Without a clip there is no shape to cut from, so the whole picture is taken first.
    if (!dc_.clipped) {
        dc_.clip = QPainterPath();
        dc_.clip.addRect(QRectF(QPointF(0, 0), QSizeF(drawing_.size)));
        dc_.clipped = true;
    }
    dc_.clip = dc_.clip.subtracted(logicalToPicture().map(rect));
}

// Replaces the clip instead of narrowing it; an empty list lifts it.
void Player::setClipRects(const std::vector<QRectF>& deviceRects)
{
    dc_.clip = QPainterPath();
    dc_.clipped = !deviceRects.empty();
    for (const QRectF& r : deviceRects) {
        QPainterPath rect;
        rect.addRect(r);
        dc_.clip.addPath(toPicture_.map(rect)); // region rectangles are in device units
    }
}

void Player::offsetClip(QPointF d)
{
    // Subtracting the mapped origin leaves only the vector, without the mapping's translation: at
    // scale 0.5, an offset of (10, 0) moves the clip by 5 pixels.
    if (dc_.clipped)
        dc_.clip.translate(logicalToPicture().map(d) - logicalToPicture().map(QPointF(0, 0)));
}

} // namespace metafile
