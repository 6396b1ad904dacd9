// Enhanced metafiles: records of 32-bit type and size, starting with the header that
// carries the " EMF" signature, the picture's bounds and frame.
#include "dib_image.h"
#include "gdi_records.h"
#include "gdi_styles.h"
#include "metafile_io.h"
#include "player.h"
#include "raster/endian.h"
#include "raster/error.h"
#include "raster/messages.h"
#include "record_reader.h"

#include <cmath>

namespace metafile {

namespace {


[[noreturn]] void invalid() { throw raster::Error(raster::msg::kMetafileInvalid); }

// The corners are kept as stored, so 0 to 99 gives a width of 99; readEmf adds the missing pixel
// where it measures the bounds.
QRectF rectl(const RecordReader& r, std::size_t at) // inclusive corners
{
    return QRectF(QPointF(r.s32(at), r.s32(at + 4)), QPointF(r.s32(at + 8), r.s32(at + 12)));
}

// Walks the records in file order and turns them into calls on the Player, which holds the drawing
// state. It relies on readEmf having checked that every record up to the end record fits and is at
// least 8 bytes long; without that, a size of zero would keep the loop on one spot. Both the bytes
// and the player are borrowed and must outlive it.
class EmfPlayer {
public:
    EmfPlayer(std::span<const std::uint8_t> bytes, Player& player) : bytes_(bytes), p_(player) {}

    void play()
    {
        std::size_t at = 0;
        while (at + 8 <= bytes_.size()) {
            const RecordReader head(bytes_.subspan(at));
            const std::uint32_t type = head.u32(0), size = head.u32(4);
            if (type == emf::kEof)
                return;
            // The reader sees this record alone, so offsets inside it count from its own start.
            const RecordReader r(bytes_.subspan(at, size));
            try {
                record(type, r);
            } catch (const Damaged&) {
                // What was drawn before the damage is kept, and readEmf still finishes the
                // picture.
                return; // a damaged record ends the drawing here
            }
            at += size;
        }
    }

private:
    static QPointF pointl(const RecordReader& r, std::size_t at) { return {double(r.s32(at)), double(r.s32(at + 4))}; }
    // Reads n points starting at an offset. Small points have 16-bit coordinates and take 4 bytes,
    // the others take 8: in a small list at 28, the point with index 3 lies at 40.
    static QPolygonF points(const RecordReader& r, std::size_t at, std::uint64_t n, bool small)
    {
        const std::size_t count = r.count(at, n, small ? 4 : 8);
        QPolygonF poly;
        poly.reserve(qsizetype(count));
        for (std::size_t k = 0; k < count; ++k)
            poly << (small ? QPointF(r.s16(at + 4 * k), r.s16(at + 4 * k + 2)) : pointl(r, at + 8 * k));
        return poly;
    }
    // Poly records: bounds, count, points.
    static QPolygonF polyPoints(const RecordReader& r, bool small) { return points(r, 28, r.u32(24), small); }
    // The number of figures is at 24, their point counts start at 32, and the points of all
    // figures follow in one run. With two figures the points begin at 40; if the first has three
    // small points, the second begins at 52.
    static std::vector<QPolygonF> polyPolyPoints(const RecordReader& r, bool small)
    {
        const std::size_t n = r.count(32, r.u32(24), 4);
        std::vector<QPolygonF> out;
        std::size_t at = 32 + 4 * n;
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t count = r.u32(32 + 4 * k);
            out.push_back(points(r, at, count, small));
            at += std::size_t(count) * (small ? 4 : 8);
        }
        return out;
    }
    // The six floats lie in the order QTransform takes them: four matrix terms, then the shift in
    // x and y. They fill 24 bytes, which is why the mode of a modify record at 8 is read from 32.
    static QTransform xform(const RecordReader& r, std::size_t at)
    {
        return QTransform(r.f32(at), r.f32(at + 4), r.f32(at + 8), r.f32(at + 12), r.f32(at + 16), r.f32(at + 20));
    }
    // The region begins with a 32-byte header that holds the number of rectangles 8 bytes in; the
    // rectangles follow, 16 bytes each.
    static std::vector<QRectF> regionRects(const RecordReader& r, std::size_t at)
    {
        const std::size_t n = r.count(at + 32, r.u32(at + 8), 16);
        std::vector<QRectF> rects;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t e = at + 32 + 16 * k;
            rects.emplace_back(QPointF(r.s32(e), r.s32(e + 4)), QPointF(r.s32(e + 8), r.s32(e + 12)));
        }
        return rects;
    }
    // The two At arguments are positions of fields, and those fields hold the offsets of the
    // bitmap header and of the pixels. These offsets count from the record's start, so the whole
    // record is handed to the decoder.
    void bitmap(const RecordReader& r, QRectF target, std::size_t bmiAt, std::size_t bitsAt, int xSrc, int ySrc,
                int wSrc, int hSrc)
    {
        const QImage dib = dibImage(r.span(0, r.size()), r.u32(bmiAt), r.u32(bitsAt));
        p_.image(sourceRect(dib, xSrc, ySrc, wSrc, hSrc), target);
    }

    // Plays one record. Its own fields start at 8, after type and size; where a bounding rectangle
    // comes first, they start at 24 and the bounds are not used.
    void record(std::uint32_t type, const RecordReader& r)
    {
        switch (type) {
        // The last argument is true for the To variants, whose curve goes on from the current
        // position.
        case emf::kPolyBezier: p_.polyBezier(polyPoints(r, false), false); break;
        case emf::kPolygon: p_.polygon(polyPoints(r, false)); break;
        case emf::kPolyline: p_.polyline(polyPoints(r, false)); break;
        case emf::kPolyBezierTo: p_.polyBezier(polyPoints(r, false), true); break;
        case emf::kPolylineTo: p_.polylineTo(polyPoints(r, false)); break;
        case emf::kPolyPolyline: p_.polyPolyline(polyPolyPoints(r, false)); break;
        case emf::kPolyPolygon: p_.polyPolygon(polyPolyPoints(r, false)); break;
        case emf::kSetWindowExtEx: p_.setWindowExt(pointl(r, 8)); break;
        case emf::kSetWindowOrgEx: p_.setWindowOrg(pointl(r, 8)); break;
        case emf::kSetViewportExtEx: p_.setViewportExt(pointl(r, 8)); break;
        case emf::kSetViewportOrgEx: p_.setViewportOrg(pointl(r, 8)); break;
        case emf::kSetMapMode: p_.setMapMode(int(r.u32(8))); break;
        case emf::kSetBkMode: p_.setBkMode(int(r.u32(8))); break;
        case emf::kSetPolyFillMode: p_.setPolyFillMode(int(r.u32(8))); break;
        case emf::kSetTextAlign: p_.setTextAlign(int(r.u32(8))); break;
        case emf::kSetTextColor: p_.setTextColour(colourRef(r.u32(8))); break;
        case emf::kSetBkColor: p_.setBkColour(colourRef(r.u32(8))); break;
        case emf::kOffsetClipRgn: p_.offsetClip(pointl(r, 8)); break;
        case emf::kMoveToEx: p_.moveTo(pointl(r, 8)); break;
        case emf::kExcludeClipRect: p_.excludeClip(rectl(r, 8)); break;
        case emf::kIntersectClipRect: p_.intersectClip(rectl(r, 8)); break;
        // The numbers come as a multiplier and a divisor for x, then the same pair for y.
        case emf::kScaleViewportExtEx: p_.scaleViewportExt(r.s32(8), r.s32(12), r.s32(16), r.s32(20)); break;
        case emf::kScaleWindowExtEx: p_.scaleWindowExt(r.s32(8), r.s32(12), r.s32(16), r.s32(20)); break;
        case emf::kSaveDc: p_.saveDc(); break;
        case emf::kRestoreDc: p_.restoreDc(r.s32(8)); break;
        case emf::kSetWorldTransform: p_.setWorldTransform(xform(r, 8)); break;
        case emf::kModifyWorldTransform: p_.modifyWorldTransform(xform(r, 8), int(r.u32(32))); break;
        case emf::kSelectObject: {
            const std::uint32_t handle = r.u32(8);
            // A handle with this flag names one of the predefined objects, which the file never
            // creates, so it must not be looked up in the table.
            if (handle & stock::kFlag)
                p_.selectStock(handle);
            else
                p_.select(handle);
            break;
        }
        // The width is stored as a point: x at 16 is used, y at 20 is skipped, and the colour
        // follows at 24.
        case emf::kCreatePen: p_.store(r.u32(8), penFromStyle(int(r.u32(12)), r.s32(16), colourRef(r.u32(24)))); break;
        case emf::kCreateBrushIndirect: p_.store(r.u32(8), brushFromStyle(int(r.u32(12)), colourRef(r.u32(16)), int(r.u32(20)))); break;
        case emf::kDeleteObject: p_.remove(r.u32(8)); break;
        case emf::kEllipse: p_.ellipse(rectl(r, 8)); break;
        case emf::kRectangle: p_.rectangle(rectl(r, 8)); break;
        case emf::kRoundRect: p_.roundRect(rectl(r, 8), QSizeF(r.s32(24), r.s32(28))); break;
        // The points at 24 and 32 give the directions in which the arc starts and ends; they need
        // not lie on the curve.
        case emf::kArc: p_.arc(rectl(r, 8), pointl(r, 24), pointl(r, 32), Player::ArcKind::Arc); break;
        case emf::kChord: p_.arc(rectl(r, 8), pointl(r, 24), pointl(r, 32), Player::ArcKind::Chord); break;
        case emf::kPie: p_.arc(rectl(r, 8), pointl(r, 24), pointl(r, 32), Player::ArcKind::Pie); break;
        case emf::kLineTo: p_.lineTo(pointl(r, 8)); break;
        case emf::kArcTo: p_.arc(rectl(r, 8), pointl(r, 24), pointl(r, 32), Player::ArcKind::ArcTo); break;
        case emf::kSetArcDirection: p_.setArcDirection(int(r.u32(8))); break;
        case emf::kBeginPath: p_.beginPath(); break;
        case emf::kEndPath: p_.endPath(); break;
        case emf::kCloseFigure: p_.closeFigure(); break;
        // The first flag fills the path and the second strokes it.
        case emf::kFillPath: p_.fillPath(true, false); break;
        case emf::kStrokeAndFillPath: p_.fillPath(true, true); break;
        case emf::kStrokePath: p_.fillPath(false, true); break;
        case emf::kSelectClipPath: p_.selectClipPath(); break;
        case emf::kAbortPath: p_.abortPath(); break;
        case emf::kFillRgn: { // with a brush from the table
            // Saving and restoring around the fill puts back the brush that was selected before;
            // -1 names the latest saved state.
            p_.saveDc();
            p_.select(r.u32(28));
            for (const QRectF& rect : regionRects(r, 32))
                p_.fillRect(rect);
            p_.restoreDc(-1);
            break;
        }
        case emf::kExtSelectClipRgn: { // a copy replaces the clip, no data removes it
            const std::uint32_t bytes = r.u32(8), mode = r.u32(12);
            // Mode 5 is copy and mode 1 is intersect. With region data present, the other modes
            // leave the clip as it is.
            if (bytes == 0 || mode == 5)
                p_.setClipRects(bytes == 0 ? std::vector<QRectF>{} : regionRects(r, 16));
            else if (mode == 1)
                for (const QRectF& rect : regionRects(r, 16))
                    p_.intersectClip(rect);
            break;
        }
        case emf::kBitBlt: case emf::kStretchBlt: { // with a DIB, or a fill with the brush
            const QRectF dest(r.s32(24), r.s32(28), r.s32(32), r.s32(36));
            // A bitmap header size of zero means there is no source bitmap, and the raster
            // operation at 40 decides how the area is filled.
            if (r.u32(88) == 0) {
                p_.patternBlt(dest, r.u32(40));
                break;
            }
            // Type 77 is the stretching record, which carries its own source size at 100 and 104.
            // The plain one has no such fields and copies at the size of the destination.
            const int wSrc = type == 77 ? r.s32(100) : int(dest.width());
            const int hSrc = type == 77 ? r.s32(104) : int(dest.height());
            bitmap(r, dest, 84, 92, r.s32(44), r.s32(48), wSrc, hSrc);
            break;
        }
        // This record has no destination size, so the source size at 40 and 44 serves for both and
        // nothing is scaled.
        case emf::kSetDiBitsToDevice:
            bitmap(r, QRectF(r.s32(24), r.s32(28), r.s32(40), r.s32(44)), 48, 56, r.s32(32), r.s32(36), r.s32(40),
                   r.s32(44));
            break;
        // The fields match those of the previous record, but the destination has a size of its own
        // at 72 and 76, so the bitmap may be scaled.
        case emf::kStretchDiBits:
            bitmap(r, QRectF(r.s32(24), r.s32(28), r.s32(72), r.s32(76)), 48, 56, r.s32(32), r.s32(36), r.s32(40),
                   r.s32(44));
            break;
        case emf::kExtCreateFontIndirectW: {
            // The font description starts at 12, after the handle. Its width at 16 and its
            // separate character orientation at 24 are not carried over.
            LogicalFont font;
            font.height = r.s32(12);
            font.escapement = r.s32(20);
            font.weight = r.s32(28);
            font.italic = r.u8(32) != 0;
            font.underline = r.u8(33) != 0;
            font.strikeOut = r.u8(34) != 0;
            font.charset = r.u8(35);
            QString face;
            // The name holds at most 32 UTF-16 units and ends early at a zero. Testing for room
            // first lets a record that stops inside the name still give a font.
            for (std::size_t k = 0; k < 32 && r.has(40 + 2 * k, 2); ++k) {
                const char16_t c = r.u16(40 + 2 * k);
                if (!c)
                    break;
                face.append(QChar(c));
            }
            font.face = face;
            p_.store(r.u32(8), font);
            break;
        }
        case emf::kExtTextOutA: case emf::kExtTextOutW: {
            // The count is in characters, not bytes, and the offset counts from the record's
            // start. The separate array of character spacings is not read.
            const std::size_t n = r.u32(44), at = r.u32(48);
            QString text;
            // Type 84 is the wide variant with 2 bytes a character: 5 characters take 10 bytes.
            // The other variant has one byte each, read as Latin-1.
            if (type == 84) {
                const auto chars = r.span(at, r.count(at, n, 2) * 2);
                for (std::size_t k = 0; k < n; ++k)
                    text.append(QChar(char16_t(raster::le16(chars.data() + 2 * k))));
            } else {
                const auto chars = r.span(at, n);
                text = QString::fromLatin1(reinterpret_cast<const char*>(chars.data()), qsizetype(n));
            }
            std::optional<QRectF> opaque;
            // The rectangle at 56 is passed on just when the opaque flag is set; otherwise the
            // text is drawn without one.
            if (r.u32(52) & 0x0002)
                opaque = rectl(r, 56);
            p_.textOut(pointl(r, 36), text, opaque);
            break;
        }
        case emf::kPolyBezier16: p_.polyBezier(polyPoints(r, true), false); break;
        case emf::kPolygon16: p_.polygon(polyPoints(r, true)); break;
        case emf::kPolyline16: p_.polyline(polyPoints(r, true)); break;
        case emf::kPolyBezierTo16: p_.polyBezier(polyPoints(r, true), true); break;
        case emf::kPolylineTo16: p_.polylineTo(polyPoints(r, true)); break;
        case emf::kPolyPolyline16: p_.polyPolyline(polyPolyPoints(r, true)); break;
        case emf::kPolyPolygon16: p_.polyPolygon(polyPolyPoints(r, true)); break;
        case emf::kCreateMonoBrush: case emf::kCreateDibPatternBrushPt: { // mono and DIB pattern brushes
            Brush brush;
            brush.kind = Brush::Kind::Pattern;
            // The fields at 16 and 24 hold the offsets of the bitmap header and the pixels. A
            // damaged bitmap gives a null pattern, but the brush is stored all the same, so its
            // handle stays filled for later records.
            brush.pattern = dibImage(r.span(0, r.size()), r.u32(16), r.u32(24));
            p_.store(r.u32(8), brush);
            break;
        }
        case emf::kExtCreatePen: { // geometric pens have widths in logical units
            const std::uint32_t style = r.u32(28);
            // This bit marks a geometric pen. Without it the pen is cosmetic, and its stored width
            // is replaced by 0.
            const bool geometric = style & 0x10000;
            Pen pen = penFromStyle(int(style), geometric ? r.u32(32) : 0, colourRef(r.u32(40)));
            if (r.u32(36) == 1) // a null brush: no line at all
                pen.visible = false;
            p_.store(r.u32(8), pen);
            break;
        }
        default: break; // comments (EMF+ included), palettes, colour management: skipped
        }
    }

    std::span<const std::uint8_t> bytes_;
    Player& p_;
};

} // namespace

// Checks the whole chain of records before playing any, then works out the natural size and the
// transform to it, and lets an EmfPlayer feed the records to a Player. A broken header or chain
// raises an error, while a damaged record inside a sound chain just ends the drawing early.
Drawing readEmf(std::span<const std::uint8_t> bytes)
{
    const RecordReader head(bytes);
    // The length test comes first so that the signature and the header fields read further down
    // lie inside the file.
    if (bytes.size() < 88 || head.u32(0) != emf::kHeader || head.u32(40) != kEmfSignature)
        invalid();
    const std::uint32_t headerSize = head.u32(4);
    if (headerSize < 88 || headerSize > bytes.size())
        invalid();

    // Every record must fit, up to the end record.
    std::size_t at = 0;
    for (;;) {
        if (at + 8 > bytes.size())
            invalid();
        const RecordReader r(bytes.subspan(at));
        const std::uint32_t size = r.u32(4);
        // A size of at least 8 guarantees that the walk moves on, and comparing with the bytes
        // left avoids an overflowing sum. A file without an end record runs out of bytes and is
        // rejected above.
        if (size < 8 || size % 4 != 0 || size > bytes.size() - at)
            invalid();
        if (r.u32(0) == emf::kEof)
            break;
        at += size;
    }

    const QRectF bounds = rectl(head, 8), frame = rectl(head, 24);
    // Starts from 96 pixels an inch, about 3.78 a millimetre. The header's device width in pixels
    // and millimetres replaces it when both are positive: 1920 pixels over 508 mm also give 3.78.
    double pxPerMm = 96 / 25.4;
    if (head.s32(72) > 0 && head.s32(80) > 0)
        pxPerMm = double(head.s32(72)) / head.s32(80);
    // The frame (0.01 mm) in reference-device pixels; without one, the bounds.
    QRectF source(frame.topLeft() * pxPerMm / 100, frame.bottomRight() * pxPerMm / 100);
    // An inch is 2540 frame units, so a frame 5080 wide becomes 192 pixels.
    QSizeF natural(frame.width() * 96 / 2540, frame.height() * 96 / 2540);
    if (natural.width() < 1 || natural.height() < 1) {
        // The bounds include their last pixel, so one is added on the right and bottom: 0 to 99 is
        // 100 pixels wide.
        source = bounds.adjusted(0, 0, 1, 1);
        natural = source.size();
    }
    if (natural.width() < 1 || natural.height() < 1)
        invalid();
    // Tested while the size is still floating-point, before it is rounded to int and an image of
    // that size is made.
    if (natural.width() > kMaxMetafileSide || natural.height() > kMaxMetafileSide)
        throw raster::Error(raster::msg::pictureTooLarge(std::llround(natural.width()), std::llround(natural.height()),
                                                         kMaxMetafileSide));
    const QSize size(std::max(1, int(std::lround(natural.width()))), std::max(1, int(std::lround(natural.height()))));
    QTransform toPicture;
    // Qt applies the call made last first, so points are moved to the source's corner and then
    // scaled. With a source from 100 to 300 and a picture 400 wide, x = 150 becomes 50 and then
    // 100.
    toPicture.scale(size.width() / source.width(), size.height() / source.height());
    toPicture.translate(-source.left(), -source.top());

    Player player(size, toPicture, pxPerMm);
    // The header gives the number of object handles at 56. The table has to exist before the first
    // record stores or selects an object.
    player.createTable(head.u16(56));
    EmfPlayer(bytes, player).play();
    return player.finish();
}

} // namespace metafile
