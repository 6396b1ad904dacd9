// Placeable Windows metafiles: a 22-byte placeable header, the metafile header, then
// records of 16-bit words, each with its length and function number.
#include "dib_image.h"
#include "gdi_records.h"
#include "gdi_styles.h"
#include "metafile_io.h"
#include "pages/text_encoding.h"
#include "player.h"
#include "raster/error.h"
#include "raster/messages.h"
#include "record_reader.h"

#include <cmath>

namespace metafile {

namespace {

constexpr std::size_t kPlaceableSize = 22, kHeaderSize = 18;

[[noreturn]] void invalid() { throw raster::Error(raster::msg::kMetafileInvalid); }

// Turns each record into a call on the player, which holds all drawing state. The bytes and the
// player are borrowed and must outlive this object.
class WmfPlayer {
public:
    WmfPlayer(std::span<const std::uint8_t> records, Player& player) : records_(records), p_(player) {}

    // Relies on readWmf having walked the same records: each length is at least 6 bytes and fits,
    // so the position moves forward and subspan stays in range.
    void play()
    {
        std::size_t at = 0;
        while (at + 6 <= records_.size()) {
            const RecordReader head(records_.subspan(at));
            // Lengths count 16-bit words. Doubling in 64 bits keeps a huge length from wrapping to
            // a small one.
            const std::uint64_t bytes = std::uint64_t(head.u32(0)) * 2;
            const std::uint16_t function = head.u16(4);
            if (function == wmf::kEof)
                return; // the end record
            // Confined to one record, so a parameter read past its end raises Damaged and does not
            // pick up the next record's bytes.
            const RecordReader r(records_.subspan(at, std::size_t(bytes)));
            try {
                record(function, r);
            } catch (const Damaged&) {
                // What was drawn before stays in the player, so readWmf still returns that part of
                // the picture.
                return; // a damaged record ends the drawing here
            }
            at += std::size_t(bytes);
        }
    }

private:
    // Parameters are 16-bit words after the 6-byte record head, many listed last to first.
    static double w(const RecordReader& r, int i) { return r.s16(6 + 2 * std::size_t(i)); }
    static QPointF yx(const RecordReader& r, int i) { return {w(r, i + 1), w(r, i)}; }
    // Words 50, 100, 10, 20 give a rectangle from (20, 10) to (100, 50), 80 wide and 40 high.
    static QRectF rect(const RecordReader& r, int i) // bottom, right, top, left
    {
        return QRectF(QPointF(w(r, i + 3), w(r, i + 2)), QPointF(w(r, i + 1), w(r, i)));
    }
    static QPolygonF points(const RecordReader& r, std::size_t at, std::size_t n)
    {
        // Checks the whole array before reserving. Unlike the single points that yx reads, these
        // store x before y.
        r.count(at, n, 4);
        QPolygonF poly;
        poly.reserve(qsizetype(n));
        for (std::size_t k = 0; k < n; ++k)
            poly << QPointF(r.s16(at + 4 * k), r.s16(at + 4 * k + 2));
        return poly;
    }
    // The font selected at this moment decides the encoding, so the same bytes can read
    // differently after another select record.
    QString text(const RecordReader& r, std::size_t at, std::size_t n) const
    {
        const auto bytes = r.span(at, n);
        const QByteArrayView view(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        return p_.fontCharset() == 204 ? fromWindows1251(view) : QString::fromLatin1(view);
    }
    // Create records name no slot. The object takes the first free one, and later select and
    // delete records refer to it by that index.
    void newObject(GdiObject object) { p_.store(p_.firstFreeSlot(), std::move(object)); }
    void image(const RecordReader& r, std::size_t dibAt, QRectF target, int xSrc, int ySrc, int wSrc, int hSrc)
    {
        const QImage dib = dibImage(r.span(0, r.size()), dibAt, 0);
        p_.image(sourceRect(dib, xSrc, ySrc, wSrc, hSrc), target);
    }

    void record(std::uint16_t function, const RecordReader& r)
    {
        switch (function) {
        case wmf::kSaveDc: p_.saveDc(); break;
        case wmf::kRestoreDc: p_.restoreDc(int(w(r, 0))); break;
        // Other modes are ignored, which leaves the anisotropic mode that readWmf set in force.
        case wmf::kSetMapMode: // only the scaling modes: the picture's window maps onto its bounding box
            if (const int mode = int(w(r, 0)); mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC)
                p_.setMapMode(mode);
            break;
        case wmf::kSetWindowOrg: p_.setWindowOrg(yx(r, 0)); break;
        case wmf::kSetWindowExt: p_.setWindowExt(yx(r, 0)); break;
        case wmf::kOffsetWindowOrg: p_.offsetWindowOrg(yx(r, 0)); break;
        case wmf::kScaleWindowExt: p_.scaleWindowExt(w(r, 3), w(r, 2), w(r, 1), w(r, 0)); break;
        case wmf::kSetBkColor: p_.setBkColour(colourRef(r.u32(6))); break;
        case wmf::kSetBkMode: p_.setBkMode(int(w(r, 0))); break;
        case wmf::kSetTextColor: p_.setTextColour(colourRef(r.u32(6))); break;
        case wmf::kSetTextAlign: p_.setTextAlign(r.u16(6)); break;
        case wmf::kSetPolyFillMode: p_.setPolyFillMode(int(w(r, 0))); break;
        // The y width at byte 10 is skipped; the pen takes its width from x alone.
        case wmf::kCreatePenIndirect: newObject(penFromStyle(r.u16(6), w(r, 1), colourRef(r.u32(12)))); break; // style, width x, y, colour
        case wmf::kCreateBrushIndirect: newObject(brushFromStyle(r.u16(6), colourRef(r.u32(8)), r.u16(12))); break;
        case wmf::kDibCreatePatternBrush: { // a brush from a DIB pattern
            Brush brush;
            brush.kind = Brush::Kind::Pattern;
            brush.pattern = dibImage(r.span(0, r.size()), 10, 0);
            newObject(brush);
            break;
        }
        case wmf::kCreateFontIndirect: {
            // Word 4, the weight, sits at byte 14; from byte 16 on the fields are single bytes,
            // hence the direct offsets.
            LogicalFont font;
            font.height = w(r, 0);
            font.escapement = w(r, 2);
            font.weight = int(w(r, 4));
            font.italic = r.u8(16) != 0;
            font.underline = r.u8(17) != 0;
            font.strikeOut = r.u8(18) != 0;
            font.charset = r.u8(19);
            // The name may be cut short by the record's end: a 30-byte record leaves 6 bytes for
            // it. Below 24 bytes the span itself raises Damaged.
            const auto face = r.span(24, std::min<std::size_t>(32, r.size() > 24 ? r.size() - 24 : 0));
            std::size_t n = 0;
            while (n < face.size() && face[n])
                ++n;
            font.face = QString::fromLatin1(reinterpret_cast<const char*>(face.data()), qsizetype(n));
            newObject(font);
            break;
        }
        // These still need a placeholder, or every object created later would land in a lower slot
        // than the file's indexes expect.
        case wmf::kCreatePalette: case wmf::kCreatePatternBrush: case wmf::kCreateRegion: newObject(Region{}); break; // palettes, old bitmaps, regions
        case wmf::kSelectObject: p_.select(r.u16(6)); break;
        case wmf::kDeleteObject: p_.remove(r.u16(6)); break;
        case wmf::kMoveTo: p_.moveTo(yx(r, 0)); break;
        case wmf::kLineTo: p_.lineTo(yx(r, 0)); break;
        case wmf::kPolyline: p_.polyline(points(r, 8, r.u16(6))); break;
        case wmf::kPolygon: p_.polygon(points(r, 8, r.u16(6))); break;
        // All point counts come first, then all points. With counts 3 and 4, the points start at
        // byte 12, the second polygon at 24, and the data ends at 40.
        case wmf::kPolyPolygon: {
            const std::size_t n = r.count(8, r.u16(6), 2);
            std::vector<QPolygonF> polygons;
            std::size_t at = 8 + 2 * n;
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t count = r.u16(8 + 2 * k);
                polygons.push_back(points(r, at, count));
                at += 4 * count;
            }
            p_.polyPolygon(polygons);
            break;
        }
        case wmf::kRectangle: p_.rectangle(rect(r, 0)); break;
        case wmf::kEllipse: p_.ellipse(rect(r, 0)); break;
        case wmf::kRoundRect: p_.roundRect(rect(r, 2), QSizeF(w(r, 1), w(r, 0))); break;
        // Reversed order again: the end point in words 0 and 1, the start point in 2 and 3, the
        // box from word 4.
        case wmf::kArc: p_.arc(rect(r, 4), yx(r, 2), yx(r, 0), Player::ArcKind::Arc); break;
        case wmf::kChord: p_.arc(rect(r, 4), yx(r, 2), yx(r, 0), Player::ArcKind::Chord); break;
        case wmf::kPie: p_.arc(rect(r, 4), yx(r, 2), yx(r, 0), Player::ArcKind::Pie); break;
        case wmf::kTextOut: { // count, string, y, x
            const std::size_t n = r.u16(6);
            // The string is padded to an even length: 5 characters take 6 bytes, so y is at byte
            // 14 and x at 16.
            const std::size_t after = 8 + ((n + 1) & ~std::size_t(1));
            p_.textOut(QPointF(r.s16(after + 2), r.s16(after)), text(r, 8, n), std::nullopt);
            break;
        }
        case wmf::kExtTextOut: { // y, x, count, options, [rect], string
            const QPointF at(w(r, 1), w(r, 0));
            const std::size_t n = r.u16(10);
            const int options = r.u16(12);
            std::size_t stringAt = 14;
            std::optional<QRectF> opaque;
            // Either flag moves the string from byte 14 to 22, but only 0x0002 makes the box a
            // filled background.
            if (options & 0x0006) { // opaque or clipped: a rectangle follows
                const QRectF box(QPointF(r.s16(14), r.s16(16)), QPointF(r.s16(18), r.s16(20)));
                if (options & 0x0002)
                    opaque = box;
                stringAt = 22;
            }
            p_.textOut(at, text(r, stringAt, n), opaque);
            break;
        }
        // Eleven parameter words follow the head, so the bitmap starts at byte 28; the source size
        // comes before the target size.
        case wmf::kStretchDib:
            image(r, 28, QRectF(w(r, 10), w(r, 9), w(r, 8), w(r, 7)), int(w(r, 6)), int(w(r, 5)), int(w(r, 4)),
                  int(w(r, 3)));
            break;
        case wmf::kDibStretchBlt:
            // A record that ends with its ten parameter words carries no bitmap and draws nothing.
            if (r.size() > 26)
                image(r, 26, QRectF(w(r, 9), w(r, 8), w(r, 7), w(r, 6)), int(w(r, 5)), int(w(r, 4)), int(w(r, 3)),
                      int(w(r, 2)));
            break;
        // There is no separate source size: words 5 and 4 serve as width and height for both
        // target and source.
        case wmf::kDibBitBlt:
            if (r.size() > 22)
                image(r, 22, QRectF(w(r, 7), w(r, 6), w(r, 5), w(r, 4)), int(w(r, 3)), int(w(r, 2)), int(w(r, 5)),
                      int(w(r, 4)));
            break;
        case wmf::kSetDibToDev:
            image(r, 24, QRectF(w(r, 8), w(r, 7), w(r, 6), w(r, 5)), int(w(r, 4)), int(w(r, 3)), int(w(r, 6)),
                  int(w(r, 5)));
            break;
        case wmf::kPatBlt: p_.patternBlt(QRectF(w(r, 5), w(r, 4), w(r, 3), w(r, 2)), r.u32(6)); break;
        case wmf::kIntersectClipRect: p_.intersectClip(rect(r, 0)); break;
        case wmf::kExcludeClipRect: p_.excludeClip(rect(r, 0)); break;
        case wmf::kOffsetClipRgn: p_.offsetClip(yx(r, 0)); break;
        // Region objects hold no shape here, so selecting any of them just lifts the clipping.
        case wmf::kSelectClipRegion: p_.setClipRects({}); break;
        default: break; // unknown, or without effect on the picture: skipped
        }
    }

    std::span<const std::uint8_t> records_;
    Player& p_;
};

} // namespace

// Checks both headers and every record length before anything is played, and throws raster::Error
// when one is wrong. Damage inside a record's parameters is left to play, which stops there.
Drawing readWmf(std::span<const std::uint8_t> bytes)
{
    const RecordReader file(bytes);
    // The size test comes first, so the fixed header offsets read below all lie within the file.
    if (bytes.size() < kPlaceableSize + kHeaderSize || file.u32(0) != kPlaceableKey)
        invalid();
    // The XOR of the first ten words must equal the eleventh, at byte 20.
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 10; ++i)
        checksum ^= file.u16(2 * i);
    if (checksum != file.u16(20))
        invalid();
    // QRect includes its bottom right corner, hence the minus one: left 0 and right 100 give a
    // width of 100.
    const QRect box(QPoint(file.s16(6), file.s16(8)), QPoint(file.s16(10) - 1, file.s16(12) - 1));
    const int inch = file.u16(14);
    const int headerWords = file.u16(kPlaceableSize + 2);
    if (inch == 0 || box.width() <= 0 || box.height() <= 0 || headerWords != 9)
        invalid();
    // At 1440 units per inch, a box 2880 wide becomes 192 pixels. Tiny boxes that would round to 0
    // get one pixel.
    const double width = std::max(1.0, std::round(box.width() * 96.0 / inch));
    const double height = std::max(1.0, std::round(box.height() * 96.0 / inch));
    if (width > kMaxMetafileSide || height > kMaxMetafileSide)
        throw raster::Error(raster::msg::pictureTooLarge(std::llround(width), std::llround(height), kMaxMetafileSide));

    // Every record must fit, up to the end record; anything else is no metafile we show.
    const auto records = bytes.subspan(kPlaceableSize + kHeaderSize);
    std::size_t at = 0;
    for (;;) {
        if (at + 6 > records.size())
            invalid();
        const std::uint64_t size = std::uint64_t(RecordReader(records.subspan(at)).u32(0)) * 2;
        // A length under the 6-byte head is refused; zero would keep this loop on the same record
        // forever.
        if (size < 6 || size > records.size() - at)
            invalid();
        if (RecordReader(records.subspan(at)).u16(4) == wmf::kEof)
            break;
        at += std::size_t(size);
    }

    // Played as a viewer plays it: the bounding box is the window, the picture the viewport.
    const QSize size{int(width), int(height)};
    Player player(size, QTransform(), 96 / 25.4);
    // The table must exist before playing, since create records store into it; its size comes from
    // the metafile header.
    player.createTable(file.u16(kPlaceableSize + 10));
    player.setMapMode(MM_ANISOTROPIC);
    player.setWindowOrg(box.topLeft());
    // Stretches the box over the picture: 2880 units on 192 pixels make 15 units per pixel.
    // Records may change the window later, but none handled here touches the viewport.
    player.setWindowExt(QPointF(box.width(), box.height()));
    player.setViewportExt(QPointF(size.width(), size.height()));
    WmfPlayer(records, player).play();
    return player.finish();
}

} // namespace metafile
