// Writing a drawing as an enhanced metafile: shapes as paths with their own pen and
// brush, texts with their own font, images as DIBs. Logical units are 1/16 pixel.
#include "dib_image.h"
#include "gdi_records.h"
#include "gdi_styles.h"
#include "metafile_io.h"
#include "record_writer.h"

#include <QFontInfo>

#include <cmath>

namespace metafile {

namespace {

// Sixteen steps a pixel let fractions survive the records' integer coordinates: 2.5 pixels becomes
// 40, and rounding costs at most 1/32 pixel.
constexpr int kUnits = 16; // logical units a pixel

// Serialises one Drawing, which it only borrows, into a byte buffer. write() emits the header and
// the mapping, then the items, and last the end record. A record runs from begin() to end(), which
// share start_, so records cannot nest. A shape or a text creates its objects, draws with them and
// deletes them, so slots 1 and 2 serve the whole drawing.
class EmfWriter {
public:
    explicit EmfWriter(const Drawing& d) : d_(d) {}

    std::vector<std::uint8_t> write()
    {
        header();
        // The mapping mode comes before the extents, because GDI ignores extents while a fixed
        // mode such as MM_TEXT is set. A drawing 100 pixels wide then gets a window of 1600 units
        // on a viewport of 100 pixels.
        simple(emf::kSetMapMode, {MM_ANISOTROPIC});
        pointRecord(emf::kSetWindowExtEx, d_.size.width() * kUnits, d_.size.height() * kUnits); // window extent
        pointRecord(emf::kSetViewportExtEx, d_.size.width(), d_.size.height()); // viewport extent
        simple(emf::kSetTextAlign, {kTextAlignBaselineLeft});
        for (const Item& item : d_.items) {
            if (item.clipped)
                clipTo(item.clip);
            switch (item.kind) {
            case Item::Kind::Shape: shape(item); break;
            case Item::Kind::Text: text(item); break;
            case Item::Kind::Image: image(item); break;
            }
            // Pops what clipTo() saved, -1 being the newest saved state, so that one item's clip
            // does not reach the next.
            if (item.clipped)
                simple(emf::kRestoreDc, {std::uint32_t(-1)});
        }
        begin(emf::kEof);
        w_.u32(0);
        w_.u32(0x10);
        w_.u32(20);
        end();
        // Only now are the totals known. Bytes 48 and 52 of the file are the header's size and
        // record count fields; the count includes the header and the end record.
        w_.patch32(48, std::uint32_t(w_.size()));
        w_.patch32(52, records_);
        return std::move(w_.data());
    }

private:
    static int units(double px) { return int(std::lround(px * kUnits)); }

    void begin(std::uint32_t type)
    {
        start_ = w_.size();
        w_.u32(type);
        w_.u32(0);
    }
    // Pads before patching, since an EMF record's size must be a multiple of four and counts the
    // padding: a text of three characters takes 76 + 6 = 82 bytes and is closed at 84.
    void end()
    {
        w_.pad(4);
        w_.patch32(start_ + 4, std::uint32_t(w_.size() - start_));
        ++records_;
    }
    void simple(std::uint32_t type, std::initializer_list<std::uint32_t> values)
    {
        begin(type);
        for (std::uint32_t v : values)
            w_.u32(v);
        end();
    }
    void pointRecord(std::uint32_t type, int x, int y) { simple(type, {std::uint32_t(x), std::uint32_t(y)}); }

    void header()
    {
        const int w = d_.size.width(), h = d_.size.height();
        begin(emf::kHeader);
        w_.s32(0); w_.s32(0); w_.s32(w - 1); w_.s32(h - 1);                    // bounds, device pixels
        w_.s32(0); w_.s32(0);
        // Frame edges are inclusive, hence the minus one: 100 pixels at 96 an inch are 2646
        // hundredths of a millimetre, written as 2645.
        w_.s32(int(std::lround(w * 2540.0 / 96)) - 1); w_.s32(int(std::lround(h * 2540.0 / 96)) - 1); // frame, 0.01 mm
        w_.u32(kEmfSignature);
        w_.u32(0x10000);
        w_.u32(0); w_.u32(0);                              // bytes and records, patched at the end
        w_.u16(3); w_.u16(0);                              // handles: the table plus slot 0
        w_.u32(0); w_.u32(0); w_.u32(0);                   // no description or palette
        w_.s32(9600); w_.s32(9600);                        // a reference device of 96 pixels an inch
        w_.s32(2540); w_.s32(2540);
        end();
    }

    // Replays a Qt path as absolute records between begin and end path. Qt marks a closed subpath
    // only by its last point equalling its first, so that is tested at each new move and after the
    // last element. The close record makes GDI join the two ends instead of capping them.
    void pathOf(const QPainterPath& path)
    {
        simple(emf::kBeginPath, {});
        QPointF start;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                if (i > 0 && QPointF(path.elementAt(i - 1)) == start)
                    simple(emf::kCloseFigure, {});
                start = e;
                pointRecord(emf::kMoveToEx, units(e.x), units(e.y));
            } else if (e.isLineTo()) {
                pointRecord(emf::kLineTo, units(e.x), units(e.y));
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                begin(emf::kPolyBezierTo);
                for (int k = 0; k < 4; ++k)
                    w_.s32(0);
                w_.u32(3);
                for (int k = 0; k < 3; ++k) {
                    w_.s32(units(path.elementAt(i + k).x));
                    w_.s32(units(path.elementAt(i + k).y));
                }
                end();
                i += 2;
            }
        }
        if (path.elementCount() > 1 && QPointF(path.elementAt(path.elementCount() - 1)) == start)
            simple(emf::kCloseFigure, {});
        simple(emf::kEndPath, {});
    }

    // The save must come before the clip is selected: the restore in write() then brings back the
    // unclipped state.
    void clipTo(const QPainterPath& clip)
    {
        simple(emf::kSaveDc, {});
        pathOf(clip);
        simple(emf::kSelectClipPath, {5});                 // replacing
    }

    void shape(const Item& item)
    {
        // Pen in slot 1, brush in slot 2, for this shape only.
        begin(emf::kExtCreatePen);
        w_.u32(1);
        w_.u32(0); w_.u32(0); w_.u32(0); w_.u32(0);         // no bitmap
        // Width 0 means a hairline: a cosmetic pen, one unit wide. Other widths get the geometric
        // bit and are in logical units, so 1.5 pixels is written as 24.
        const bool geometric = item.pen.width > 0;
        w_.u32(std::uint32_t(penStyleBits(item.pen) | (geometric ? 0x10000 : 0)));
        w_.u32(std::uint32_t(geometric ? units(item.pen.width) : 1));
        w_.u32(item.pen.visible ? 0 : 1);                  // brush style of the line
        w_.colour(item.pen.colour);
        w_.u32(0);
        w_.u32(0);
        end();
        if (item.brush.kind == Brush::Kind::Pattern && !item.brush.pattern.isNull()) {
            const std::vector<std::uint8_t> dib = dibBytes(item.brush.pattern);
            begin(emf::kCreateDibPatternBrushPt);
            w_.u32(2); w_.u32(0);
            w_.u32(32); w_.u32(40);                         // header at 32, 40 bytes
            w_.u32(72); w_.u32(std::uint32_t(dib.size() - 40));
            w_.bytes(dib);
            end();
        } else {
            // A pattern brush whose image is null ends up here too and becomes a solid brush of
            // its colour.
            begin(emf::kCreateBrushIndirect);
            w_.u32(2);
            const int style = item.brush.kind == Brush::Kind::Null ? 1 : item.brush.kind == Brush::Kind::Hatch ? 2 : 0;
            w_.u32(std::uint32_t(style));
            w_.colour(item.brush.colour);
            w_.u32(std::uint32_t(hatchIndex(item.brush.hatch)));
            end();
        }
        simple(emf::kSelectObject, {1});
        simple(emf::kSelectObject, {2});
        simple(emf::kSetPolyFillMode, {item.path.fillRule() == Qt::WindingFill ? 2u : 1u});
        simple(emf::kSetBkMode, {item.opaqueBackground ? 2u : 1u});
        begin(emf::kSetBkColor);
        w_.colour(item.background);
        end();
        pathOf(item.path);
        // 63 strokes and fills, 62 fills, 64 strokes. GDI discards the path afterwards, so each
        // shape builds its own.
        simple(item.fill && item.stroke ? 63 : item.fill ? 62 : 64, {0, 0, 0, 0});
        // GDI does not delete an object that is still selected, so stock objects take its place
        // first.
        simple(emf::kSelectObject, {stock::kFlag | stock::kNullPen});
        simple(emf::kSelectObject, {stock::kFlag | stock::kNullBrush});
        simple(emf::kDeleteObject, {1});
        simple(emf::kDeleteObject, {2});
    }

    void text(const Item& item)
    {
        begin(emf::kExtCreateFontIndirectW);               // slot 1
        w_.u32(1);
        const QFontInfo info(item.font);
        // A negative height asks for the character height, without the cell's internal leading. A
        // font set in points has no pixel size, so QFontInfo supplies it.
        w_.s32(-units(item.font.pixelSize() > 0 ? item.font.pixelSize() : info.pixelSize()));
        w_.s32(0);
        w_.s32(int(std::lround(item.angle * 10)));
        w_.s32(int(std::lround(item.angle * 10)));
        w_.s32(item.font.weight());
        w_.u8(item.font.italic()); w_.u8(item.font.underline()); w_.u8(item.font.strikeOut()); w_.u8(1);
        w_.u8(0); w_.u8(0); w_.u8(0); w_.u8(0);
        const QString face = item.font.family().left(31);
        for (int k = 0; k < 32; ++k)
            w_.u16(k < face.size() ? face.at(k).unicode() : 0);
        end();
        simple(emf::kSelectObject, {1});
        begin(emf::kSetTextColor);
        w_.colour(item.textColour);
        end();
        simple(emf::kSetBkMode, {item.opaqueBackground ? 2u : 1u});
        begin(emf::kSetBkColor);
        w_.colour(item.background);
        end();
        // The baseline start: the reference point moved by the offset along the text.
        QTransform along;
        // Angles count counter-clockwise but Qt rotates clockwise, hence the minus. At 90 degrees
        // an offset of (-10, 0) becomes (0, 10), below the origin, as the text runs upwards.
        along.rotate(-item.angle);
        const QPointF baseline = item.origin + along.map(item.offset);
        begin(emf::kExtTextOutW);
        for (int k = 0; k < 4; ++k)
            w_.s32(0);
        w_.u32(1);
        w_.f32(1); w_.f32(1);
        w_.s32(units(baseline.x())); w_.s32(units(baseline.y()));
        w_.u32(std::uint32_t(item.text.size()));
        w_.u32(76);                                        // the string after this fixed part
        w_.u32(0);
        for (int k = 0; k < 4; ++k)
            w_.s32(0);
        w_.u32(0);                                         // no spacing array
        for (QChar c : item.text)
            w_.u16(c.unicode());
        end();
        simple(emf::kSelectObject, {stock::kFlag | stock::kSystemFont});
        simple(emf::kDeleteObject, {1});
    }

    void image(const Item& item)
    {
        const std::vector<std::uint8_t> dib = dibBytes(item.image);
        begin(emf::kStretchDiBits);
        for (int k = 0; k < 4; ++k)
            w_.s32(0);
        w_.s32(units(item.target.x())); w_.s32(units(item.target.y()));
        w_.s32(0); w_.s32(0);
        w_.s32(item.image.width()); w_.s32(item.image.height());
        w_.u32(80); w_.u32(40);                             // header right after the fixed part
        w_.u32(120); w_.u32(std::uint32_t(dib.size() - 40));
        w_.u32(0);
        w_.u32(rop::kSrcCopy);
        w_.s32(units(item.target.width())); w_.s32(units(item.target.height()));
        w_.bytes(dib);
        end();
    }

    const Drawing& d_;
    RecordWriter w_;
    std::size_t start_ = 0;
    std::uint32_t records_ = 0;
};

} // namespace

// Sends the float's bits through the integer writer, so 1.0 goes out as 0x3F800000; memcpy avoids
// breaking the aliasing rules.
void RecordWriter::f32(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u32(bits);
}

std::vector<std::uint8_t> writeEmf(const Drawing& drawing)
{
    return EmfWriter(drawing).write();
}

} // namespace metafile
