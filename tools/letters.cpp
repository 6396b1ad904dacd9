#include "letters.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTransform>

#include <algorithm>
#include <vector>

namespace letters {

namespace {

using page_canvas::Canvas;

constexpr int kEm = 400; // the size the outlines are taken at, before they are scaled

QFont letterFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(kEm);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting); // the outlines as designed, whatever the settings
    return font;
}

QPainterPath outline(const QString& text)
{
    QPainterPath path;
    path.addText(0, 0, letterFont(), text); // the baseline at y = 0
    return path;
}

// Scales the outline by `scale` and moves the middle of its box to x = centreX and its
// baseline to y = baseline.
QPainterPath placed(const QPainterPath& path, double scale, double centreX, double baseline)
{
    QTransform t;
    t.translate(centreX, baseline);
    t.scale(scale, scale);
    t.translate(-path.boundingRect().center().x(), 0);
    return t.map(path);
}

// The outline grown or shrunk to fit `box`, centred in it.
QPainterPath fitted(const QPainterPath& path, const QRectF& box)
{
    const QRectF r = path.boundingRect();
    const double scale = std::min(box.width() / r.width(), box.height() / r.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-r.center().x(), -r.center().y());
    return t.map(path);
}

} // namespace

bool fontInstalled()
{
    const QFontInfo info(letterFont());
    return info.family() == QStringLiteral("Liberation Sans") && info.bold();
}

void capitalAndSmall(Canvas& c, const QString& capital, const QString& small)
{
    c.p.drawPath(fitted(outline(capital), QRectF(20, 40, 260, 280)));
    // Every small letter at one size on one baseline, as in a line of text; only the
    // widest are narrowed to the column.
    const QPainterPath s = outline(small);
    const double scale = std::min(250.0 / kEm, 250 / s.boundingRect().width());
    c.p.drawPath(placed(s, scale, 150, 535));
}

void capital(Canvas& c, const QString& capital)
{
    c.p.drawPath(fitted(outline(capital), QRectF(20, 40, 260, 340)));
}

void word(Canvas& c, const QString& word, int marked)
{
    constexpr double kScale = 170.0 / kEm, kBaseline = 545, kPad = 14;
    const QFontMetricsF metrics(letterFont());
    std::vector<QPainterPath> glyphs;
    std::vector<double> lefts;
    double x = 0;
    for (int i = 0; i < word.size(); ++i) {
        if (i == marked)
            x += 2 * kPad / kScale; // room for the frame
        glyphs.push_back(outline(word.mid(i, 1)));
        lefts.push_back(x);
        x += metrics.horizontalAdvance(word.at(i));
        if (i == marked)
            x += 2 * kPad / kScale;
    }
    const double left = page_canvas::kSide / 2.0 - x * kScale / 2;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        QTransform t;
        t.translate(left + lefts[i] * kScale, kBaseline);
        t.scale(kScale, kScale);
        const QPainterPath g = t.map(glyphs[i]);
        c.p.drawPath(g);
        if (int(i) == marked)
            c.p.drawRoundedRect(g.boundingRect().adjusted(-kPad, -kPad, kPad, kPad), 16, 16);
    }
}

} // namespace letters
