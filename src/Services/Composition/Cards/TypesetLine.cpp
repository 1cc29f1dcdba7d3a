#include "Services/Composition/Cards/TypesetLine.h"

#include "Services/Composition/Cards/CardCanvas.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace {

// Shaping is done against a card image so it uses its 72 dpi, never the screen's. One per thread:
// lines are set on render workers as well as the main thread.
const QImage& metricsDevice()
{
    thread_local const QImage device = CardCanvas::make(QSizeF(1, 1));
    return device;
}

// Below a few pixels the font engines find no glyphs and fall back through every installed
// font for each character, which takes minutes; such text is shaped at this size and scaled
// down like any other.
constexpr double kSmallestShapedSize = 4;

QFont shapingFont(const QFont& font)
{
    if (TypesetLine::sizeOf(font) >= kSmallestShapedSize)
        return font;
    QFont larger = font;
    larger.setPointSizeF(kSmallestShapedSize);
    return larger;
}

// A colour font (emoji) draws pictures, not outlines. Its glyphs are never asked for an outline:
// the font engine then loads the glyph without its picture and keeps that glyph's advance, which
// is a fraction of the real one, so the next line set in it puts the following letters over the
// picture. Whether a family has colour tables is asked once per thread.
bool isColourFont(const QRawFont& raw)
{
    thread_local QHash<QString, bool> known;
    const QString key = raw.familyName() + QLatin1Char('/') + raw.styleName();
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    // The location tables are small; the picture tables they index are megabytes.
    const bool colour = !raw.fontTable("CBLC").isEmpty() || !raw.fontTable("COLR").isEmpty();
    known.insert(key, colour);
    return colour;
}

// A colour glyph's ink, from the text position on the baseline: the glyph drawn alone, as the
// line draws it, since the font gives no outline to measure. Kept per thread, since a card's line
// is set again for each frame of its entrance.
QRectF colourGlyphBox(const QRawFont& raw, quint32 glyph)
{
    thread_local QHash<QString, QRectF> known;
    const QString key = raw.familyName() + QLatin1Char('/') + raw.styleName() + QLatin1Char('/')
        + QString::number(raw.pixelSize(), 'g', 17) + QLatin1Char('/') + QString::number(glyph);
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    const double size = std::max(raw.pixelSize(), 1.0);
    QImage canvas = CardCanvas::make(QSizeF(3 * size, 3 * size));
    if (canvas.isNull())
        return {};
    const QPointF origin(size, 2 * size);
    {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(0, 0)});
        QPainter painter(&canvas);
        painter.drawGlyphRun(origin, run);
    }
    int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(row[x]) > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    const QRectF box = right < 0 ? QRectF() : QRectF(QRect(QPoint(left, top), QPoint(right, bottom))).translated(-origin);
    // Cards are set in a few faces and sizes; a thread that sets many only measures again.
    if (known.size() >= 4096)
        known.clear();
    known.insert(key, box);
    return box;
}

// The glyphs of a line, set at the font's exact (fractional) size with the letter spacing after
// every glyph, positioned from the text position with y down. The text engine loads fonts at
// whole pixel sizes and drops letter spacing on a 72-dpi device, so both are applied here: the
// shaped runs are rescaled to the wanted size and spaced by hand.
class Shaper {
public:
    Shaper(const QString& text, const QFont& font, double kern)
        : m_layout(text, shapingFont(font), &metricsDevice()), m_size(TypesetLine::sizeOf(font)), m_kern(kern)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        m_line = m_layout.createLine();
        m_layout.endLayout();

        // One factor for every run: positions are the layout's, whichever font set a glyph.
        const QFont loadedFont(shapingFont(font), &metricsDevice());
        const int loaded = QFontInfo(loadedFont).pixelSize();
        m_scale = loaded > 0 && m_size > 0 ? m_size / loaded : 1;
        const QFontMetricsF metrics(loadedFont);
        m_ascent = metrics.ascent() * m_scale;
        m_descent = metrics.descent() * m_scale;
        if (!m_line.isValid())
            return;
        const double baseline = m_line.ascent();
        QList<std::pair<double, std::pair<qsizetype, qsizetype>>> order;  // x → (run, glyph)
        m_runs = m_line.glyphRuns();
        for (qsizetype r = 0; r < m_runs.size(); ++r) {
            QGlyphRun& run = m_runs[r];
            QRawFont raw = run.rawFont();
            if (m_scale != 1) {
                raw.setPixelSize(raw.pixelSize() * m_scale);
                run.setRawFont(raw);
            }
            QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < positions.size(); ++g) {
                positions[g] = QPointF(positions[g].x() * m_scale, (positions[g].y() - baseline) * m_scale);
                order.append({positions[g].x(), {r, g}});
            }
            run.setPositions(positions);
            m_glyphs += positions.size();
        }
        if (m_kern != 0) {
            std::ranges::stable_sort(order, {}, [](const auto& entry) { return entry.first; });
            QList<QList<QPointF>> positions;
            for (const QGlyphRun& run : m_runs)
                positions.append(run.positions());
            for (qsizetype i = 0; i < order.size(); ++i) {
                const auto [r, g] = order[i].second;
                positions[r][g].rx() += m_kern * double(i);
            }
            for (qsizetype r = 0; r < m_runs.size(); ++r)
                m_runs[r].setPositions(positions[r]);
        }
    }

    const QList<QGlyphRun>& runs() const { return m_runs; }
    double advance() const
    {
        return m_line.isValid() ? m_line.naturalTextWidth() * m_scale + m_kern * double(m_glyphs) : 0;
    }
    // The font's own, not the line's: a fallback glyph does not move the baseline.
    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }

    QRectF ink() const
    {
        QRectF box;
        for (const QGlyphRun& run : m_runs) {
            const QRawFont raw = run.rawFont();
            const bool colour = isColourFont(raw);
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                const QRectF glyph = colour ? colourGlyphBox(raw, glyphs[g]) : raw.pathForGlyph(glyphs[g]).boundingRect();
                if (!glyph.isEmpty())
                    box |= glyph.translated(positions[g]);
            }
        }
        return box;
    }

    double offset(int index) const
    {
        if (!m_line.isValid())
            return 0;
        const QString& text = m_layout.text();
        index = std::clamp(index, 0, int(text.size()));
        int clusters = 0;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        while (finder.toNextBoundary() != -1 && finder.position() <= index)
            ++clusters;
        return m_line.cursorToX(index) * m_scale + m_kern * clusters;
    }

private:
    QTextLayout m_layout;
    QTextLine m_line;
    QList<QGlyphRun> m_runs;
    double m_ascent = 0;
    double m_descent = 0;
    double m_size = 0;
    double m_kern = 0;
    double m_scale = 1;
    qsizetype m_glyphs = 0;
};

}  // namespace

double TypesetLine::sizeOf(const QFont& font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}

double TypesetLine::pointSize() const
{
    return sizeOf(font);
}

TypesetLine TypesetLine::make(const QString& text, const QFont& font, const QColor& color, double kern)
{
    TypesetLine line{text, font, color, kern};
    const Shaper shaper(text, font, kern);
    line.typographicWidth = shaper.advance();
    line.ascent = shaper.ascent();
    line.descent = shaper.descent();
    const QRectF ink = shaper.ink();
    if (ink.width() > 0) {
        line.width = ink.width();
        line.opticalLeft = ink.left();
    }
    return line;
}

double TypesetLine::offsetForIndex(int index) const
{
    return Shaper(text, font, kern).offset(index);
}

void TypesetLine::draw(QPainter& painter, double x, double y, double cardHeight, double alpha) const
{
    if (text.isEmpty() || alpha <= 0)
        return;
    const Shaper shaper(text, font, kern);
    painter.save();
    QColor ink = color;
    ink.setAlphaF(float(ink.alphaF() * std::min(alpha, 1.0)));
    painter.setPen(ink);
    const QPointF origin(x, CardCanvas::toDeviceY(y, cardHeight));
    for (const QGlyphRun& run : shaper.runs())
        painter.drawGlyphRun(origin, run);
    painter.restore();
}

QPainterPath TypesetLine::outline(double x, double y, double cardHeight) const
{
    QPainterPath path;
    // Glyphs that touch must not cut holes into each other.
    path.setFillRule(Qt::WindingFill);
    if (text.isEmpty())
        return path;
    const Shaper shaper(text, font, kern);
    const QPointF origin(x, CardCanvas::toDeviceY(y, cardHeight));
    for (const QGlyphRun& run : shaper.runs()) {
        const QRawFont raw = run.rawFont();
        if (isColourFont(raw))
            continue;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype g = 0; g < glyphs.size(); ++g)
            path.addPath(raw.pathForGlyph(glyphs[g]).translated(origin + positions[g]));
    }
    return path;
}
