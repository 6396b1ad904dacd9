// Writing a drawing as a placeable Windows metafile. The format has no paths or
// curves: shapes are flattened to polygons, clips to their bounding rectangles.
#include "dib_image.h"
#include "gdi_records.h"
#include "gdi_styles.h"
#include "metafile_io.h"
#include "pages/text_encoding.h"
#include "record_writer.h"

#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

// Decides the code page for a whole text: one character from U+0400 to U+04FF is enough to send
// all of it down the Windows-1251 path in text().
bool hasCyrillic(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() < 0x0500; });
}

class WmfWriter {
public:
    explicit WmfWriter(const Drawing& d) : d_(d)
    {
        // Coordinates are 16-bit: as fine a unit as the picture's size allows.
        const int side = std::max({d.size.width(), d.size.height(), 1});
        // Logical units per pixel, chosen so that the longer side stays within a signed 16-bit
        // value. A side of 800 allows 40 and is held to 16; a side of 4000 gives 8; beyond 32767
        // the division gives 0 and the clamp raises it to 1.
        scale_ = std::clamp(32767 / side, 1, 16);
    }

    // Runs once per writer, since the last line moves the buffer out. The sizes are patched after
    // the end record because that record counts towards them too.
    std::vector<std::uint8_t> write()
    {
        placeableHeader();
        w_.u16(1); w_.u16(9); w_.u16(0x0300);              // on disk, 9-word header, version 3
        w_.u32(0);                                         // size in words, patched
        w_.u16(3);                                         // objects at once: pen, brush, font
        w_.u32(0);                                         // largest record, patched
        w_.u16(0);
        record(wmf::kSetMapMode, {MM_ANISOTROPIC});
        record(wmf::kSetWindowOrg, {0, 0});                // window origin
        // Metafile records store a call's arguments last to first, so height comes before width
        // here, and the clip rectangle below runs bottom, right, top, left.
        record(wmf::kSetWindowExt, {d_.size.height() * scale_, d_.size.width() * scale_});
        record(wmf::kSetTextAlign, {kTextAlignBaselineLeft});
        for (const Item& item : d_.items) {
            if (item.clipped) {
                // A clip can only be narrowed, not widened again, so each clipped item gets its
                // own saved state; the -1 below restores the latest one.
                record(wmf::kSaveDc, {});
                const QRectF r = item.clip.boundingRect();
                record(wmf::kIntersectClipRect, {u(r.bottom()), u(r.right()), u(r.top()), u(r.left())});
            }
            switch (item.kind) {
            case Item::Kind::Shape: shape(item); break;
            case Item::Kind::Text: text(item); break;
            case Item::Kind::Image: image(item); break;
            }
            if (item.clipped)
                record(wmf::kRestoreDc, {-1});
        }
        record(wmf::kEof, {});
        // The placeable header takes 22 bytes and is not counted in the metafile's size. Offsets 6
        // and 12 are those of the two zero fields written above, after three words and after six.
        w_.patch32(22 + 6, std::uint32_t((w_.size() - 22) / 2));
        w_.patch32(22 + 12, maxRecordWords_);
        return std::move(w_.data());
    }

private:
    // Converts pixels to logical units, rounding to the nearest: 10.3 pixels at scale 16 is 164.8,
    // written as 165.
    int u(double px) const { return int(std::lround(px * scale_)); }

    void placeableHeader()
    {
        // In order: the key with its low word first, an unused handle, the bounding box from 0, 0
        // to the scaled size, the units per inch and two reserved words. With 96 * scale units to
        // the inch a pixel is 1/96 inch whatever the scale.
        const std::uint16_t words[10] = {std::uint16_t(kPlaceableKey), std::uint16_t(kPlaceableKey >> 16), 0, 0, 0,
                                         std::uint16_t(d_.size.width() * scale_), std::uint16_t(d_.size.height() * scale_),
                                         std::uint16_t(96 * scale_), 0, 0};
        std::uint16_t checksum = 0;
        for (std::uint16_t word : words) {
            w_.u16(word);
            // The checksum is the exclusive or of the ten words before it, so a field changed
            // later would make it wrong.
            checksum ^= word;
        }
        w_.u16(checksum);
    }

    // Starts a record with a zero size and returns its position, which end() needs to fill the
    // size in. Records whose contents are not just 16-bit numbers use this pair directly.
    std::size_t begin(std::uint16_t function)
    {
        const std::size_t start = w_.size();
        w_.u32(0);
        w_.u16(function);
        return start;
    }
    void end(std::size_t start)
    {
        // Sizes are counted in 16-bit words, so an odd byte count, as a text may have, is padded
        // first. The size includes its own field and the function number: a record with one
        // argument is 4 words.
        w_.pad(2);
        const auto words = std::uint32_t((w_.size() - start) / 2);
        w_.patch32(start, words);
        maxRecordWords_ = std::max(maxRecordWords_, words);
    }
    void record(std::uint16_t function, std::initializer_list<int> words)
    {
        const std::size_t start = begin(function);
        for (int v : words)
            w_.s16(v);
        end(start);
    }

    void pen(const Pen& p)
    {
        const std::size_t start = begin(wmf::kCreatePenIndirect);
        w_.u16(std::uint32_t(penStyleBits(p)));
        // Width 0 is GDI's thinnest line, one device pixel at any zoom. The zero after it is the
        // unused y half of the width.
        w_.s16(p.width > 0 ? u(p.width) : 0);
        w_.s16(0);
        w_.colour(p.colour);
        end(start);
    }
    void brush(const Brush& b)
    {
        // A pattern brush without an image falls through to the plain record below and becomes a
        // solid brush in its colour.
        if (b.kind == Brush::Kind::Pattern && !b.pattern.isNull()) {
            const std::size_t start = begin(wmf::kDibCreatePatternBrush);
            w_.u16(5);                                     // BS_DIBPATTERNPT
            w_.u16(0);
            w_.bytes(dibBytes(b.pattern));
            end(start);
            return;
        }
        const std::size_t start = begin(wmf::kCreateBrushIndirect);
        w_.u16(b.kind == Brush::Kind::Null ? 1 : b.kind == Brush::Kind::Hatch ? 2 : 0);
        w_.colour(b.colour);
        w_.u16(std::uint32_t(hatchIndex(b.hatch)));
        end(start);
    }
    // Slots are not named when an object is created: it takes the lowest free one. Each item
    // therefore removes what it made, so that the next item's objects land in slots 0 and 1 again.
    void select(int slot) { record(wmf::kSelectObject, {slot}); }
    void remove(int slot) { record(wmf::kDeleteObject, {slot}); }

    void shape(const Item& item)
    {
        Pen outline = item.pen;                            // slot 0
        // The polygon record below draws its outline with the selected pen as well as filling, so
        // an item that is only filled needs an invisible pen.
        outline.visible = item.pen.visible && item.stroke;
        pen(outline);
        Brush inside = item.brush;                         // slot 1
        if (!item.fill)
            inside.kind = Brush::Kind::Null;
        brush(inside);
        select(0);
        select(1);
        record(wmf::kSetPolyFillMode, {item.path.fillRule() == Qt::WindingFill ? 2 : 1});
        // The background mode and colour also matter to shapes: they decide what shows between the
        // lines of a hatch and in the gaps of a dashed pen.
        record(wmf::kSetBkMode, {item.opaqueBackground ? 2 : 1});
        {
            const std::size_t start = begin(wmf::kSetBkColor);
            w_.colour(item.background);
            end(start);
        }
        const QList<QPolygonF> polygons = item.path.toSubpathPolygons();
        if (item.fill) {
            // All subpaths share one record so that the fill rule sees them together; under the
            // alternate rule an inner contour then stays a hole. The format wants every point
            // count before the first point, hence two loops.
            const std::size_t start = begin(wmf::kPolyPolygon);
            w_.u16(std::uint32_t(polygons.size()));
            for (const QPolygonF& p : polygons)
                w_.u16(std::uint32_t(p.size()));
            for (const QPolygonF& p : polygons)
                for (const QPointF& pt : p) {
                    w_.s16(u(pt.x()));
                    w_.s16(u(pt.y()));
                }
            end(start);
        } else if (item.stroke) {
            for (const QPolygonF& p : polygons) {
                // One record for each subpath keeps separate lines from being joined, and a
                // polyline leaves open ones open.
                const std::size_t start = begin(wmf::kPolyline);
                w_.u16(std::uint32_t(p.size()));
                for (const QPointF& pt : p) {
                    w_.s16(u(pt.x()));
                    w_.s16(u(pt.y()));
                }
                end(start);
            }
        }
        remove(0);
        remove(1);
    }

    void text(const Item& item)
    {
        const bool cyrillic = hasCyrillic(item.text);
        // The bytes and the character set number in the font record must agree, so both follow the
        // same flag.
        const QByteArray bytes = cyrillic ? toWindows1251(item.text) : item.text.toLatin1();
        {
            const std::size_t start = begin(wmf::kCreateFontIndirect); // slot 0
            // A negative height asks for the size of the characters rather than of the line cell.
            // A font sized in points has no pixel size and gets 12, which is -192 at scale 16.
            w_.s16(-u(item.font.pixelSize() > 0 ? item.font.pixelSize() : 12));
            w_.s16(0);
            // Angles are in tenths of a degree, 30 degrees being 300; the first turns the line of
            // text, the second its characters.
            w_.s16(int(std::lround(item.angle * 10)));
            w_.s16(int(std::lround(item.angle * 10)));
            w_.s16(item.font.weight());
            w_.u8(item.font.italic()); w_.u8(item.font.underline()); w_.u8(item.font.strikeOut());
            w_.u8(cyrillic ? 204 : 0);
            w_.u8(0); w_.u8(0); w_.u8(0); w_.u8(0);
            // The name field is always 32 bytes; cutting at 31 leaves room for the closing zero.
            const QByteArray face = item.font.family().toLatin1().left(31);
            for (int k = 0; k < 32; ++k)
                w_.u8(k < face.size() ? std::uint8_t(face[k]) : 0);
            end(start);
        }
        select(0);
        {
            const std::size_t start = begin(wmf::kSetTextColor);
            w_.colour(item.textColour);
            end(start);
        }
        record(wmf::kSetBkMode, {item.opaqueBackground ? 2 : 1});
        QTransform along;
        // Font angles run counter-clockwise, while Qt turns clockwise when y points down, hence
        // the minus. At 90 degrees an offset of (10, 0) becomes (0, -10), further up the page, the
        // way the text reads.
        along.rotate(-item.angle);
        const QPointF baseline = item.origin + along.map(item.offset);
        const std::size_t start = begin(wmf::kExtTextOut);
        w_.s16(u(baseline.y()));
        w_.s16(u(baseline.x()));
        // The count is of the encoded bytes, without the padding end() may add. The zero option
        // word after it means that no rectangle follows.
        w_.u16(std::uint32_t(bytes.size()));
        w_.u16(0);
        for (char c : bytes)
            w_.u8(std::uint8_t(c));
        end(start);
        remove(0);
    }

    void image(const Item& item)
    {
        const std::size_t start = begin(wmf::kStretchDib);
        w_.u32(rop::kSrcCopy);
        w_.u16(0);
        // The source size is in image pixels and stays unscaled; only the target is converted to
        // logical units. Each pair is again height before width, y before x.
        w_.s16(item.image.height()); w_.s16(item.image.width());
        w_.s16(0); w_.s16(0);
        w_.s16(u(item.target.height())); w_.s16(u(item.target.width()));
        w_.s16(u(item.target.y())); w_.s16(u(item.target.x()));
        w_.bytes(dibBytes(item.image));
        end(start);
    }

    // Held by reference: the drawing must outlive the writer.
    const Drawing& d_;
    RecordWriter w_;
    int scale_ = 16;
    std::uint32_t maxRecordWords_ = 0;
};

} // namespace

std::vector<std::uint8_t> writeWmf(const Drawing& drawing)
{
    return WmfWriter(drawing).write();
}

} // namespace metafile
