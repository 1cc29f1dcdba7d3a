/*
 * Lays out, measures and paints the reference panels and the start card. For a panel, draw picks a
 * routine by quadrant, which draws the header, then moves a y position down the content and
 * returns the height used. With a null painter the same arithmetic runs without painting, so a
 * measured height and a drawn one agree; any change to the spacing has to stay on that shared
 * path. Lengths are written for scale 1 and multiplied by the scale, fonts included, apart from a
 * few hairlines, corner radii and letter spacings. The glyph lists and key names come from shared
 * tables.
 */
#include "Features/ReferenceCard/ReferencePanels.h"

#include "Features/ReferenceCard/CanvasSymbols.h"
#include "Features/Shared/ReferenceGlyphView.h"
#include "Features/Shared/GlyphTintColour.h"
#include "Features/ReferenceCard/CanvasMetrics.h"
#include "Features/Shell/AppCommands.h"
#include "Platform/Fonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

using ReferencePanels::Ink;
using ReferencePanels::Quadrant;

// The panels' lengths are logical pixels, and so are their type sizes: a point of the toolkit's
// fonts is 4/3 of a pixel on a 96-dpi screen, and text set in points would outgrow its columns.
qreal fontPoints(qreal pixels)
{
    // At 96 dpi, 13 pixels become 13 * 72 / 96 = 9.75 points. Without a screen 72 is assumed,
    // which makes points and pixels equal.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 72;
    return dpi > 0 ? pixels * 72 / dpi : pixels;
}

QFont panelFont(qreal pixels, QFont::Weight weight, bool mono = false, qreal kerning = 0)
{
    QFont font = Fonts::system(fontPoints(pixels), weight, mono ? Fonts::Design::monospaced : Fonts::Design::standard);
    // Absolute spacing is in pixels and isn't multiplied by the panel's scale, so callers get the
    // same gap between letters at each scale.
    if (kerning != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, kerning);
    return font;
}

qreal lineOf(const QFont& font) { return QFontMetricsF(font).height(); }

// Measures in a box too tall to limit the text. The width is raised to at least 1 because a narrow
// panel can leave its text column zero or negative.
qreal wrappedHeight(const QFont& font, qreal width, const QString& text)
{
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, std::max<qreal>(width, 1), 1e6), Qt::TextWordWrap, text).height();
}

using GlyphTintColour::faded;

// Does nothing without a painter, which lets the layout code call it in a measuring run too. The
// font and pen stay set on the painter afterwards.
void putText(QPainter* painter, const QRectF& box, int flags, const QString& text, const QFont& font, QColor color)
{
    if (!painter)
        return;
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(box, flags, text);
}

// Keeps the text to one line by ending it in an ellipsis at the box's width, so a long label can't
// change the height of its row.
void putElided(QPainter* painter, const QRectF& box, const QString& text, const QFont& font, QColor color)
{
    if (!painter)
        return;
    putText(painter, box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()), font, color);
}

// The icon, the spaced title and the short accent rule that open every panel.
qreal drawHeader(QPainter* painter, QPointF origin, qreal s, Quadrant quadrant, const Ink& ink)
{
    const QFont title = panelFont(11 * s, QFont::DemiBold, true, 1.8);
    // The icon's 12 or the title's line, whichever is taller; the icon is centred in it.
    const qreal row = std::max(12 * s, lineOf(title));
    if (painter) {
        CanvasSymbols::paint(*painter, QRectF(origin.x(), origin.y() + (row - 12 * s) / 2, 12 * s, 12 * s),
                             ReferencePanels::icon(quadrant), ink.gold);
        // The box is wide enough that the title isn't confined to the panel's width.
        putText(painter, QRectF(origin.x() + 20 * s, origin.y(), 1e5, row), Qt::AlignLeft | Qt::AlignVCenter,
                ReferencePanels::title(quadrant), title, ink.secondary);
        painter->fillRect(QRectF(origin.x(), origin.y() + row + 7 * s, 130 * s, 1), faded(ink.gold, 0.4));
    }
    // Title row, gap, the 1 pixel rule, gap: a row of 16 at scale 1 gives 16 + 7 + 1 + 6 = 30. The
    // rule stays 1 pixel thick at any scale.
    return row + 7 * s + 1 + 6 * s;
}

qreal drawKeyboard(QPainter* painter, QPointF o, qreal width, qreal s, const Ink& ink)
{
    qreal y = o.y() + drawHeader(painter, o, s, Quadrant::keyboard, ink);
    const QFont keys = panelFont(13 * s, QFont::DemiBold, true);
    const QFont label = panelFont(13.5 * s, QFont::Normal);
    const QList<AppCommands::Shortcut> rows = AppCommands::keyboardTable();
    // The platform writes keys out in words, wider than symbols: the column takes the widest.
    qreal keyBox = 54 * s;
    for (const AppCommands::Shortcut& row : rows)
        keyBox = std::max(keyBox, QFontMetricsF(keys).horizontalAdvance(row.keys) + 2 * s);
    // One height for all rows. As labels are shortened and not wrapped, the panel's height depends
    // on the scale and the number of rows but not on width.
    const qreal rowHeight = std::max(lineOf(keys), lineOf(label));
    for (const AppCommands::Shortcut& row : rows) {
        y += 9 * s;
        putText(painter, QRectF(o.x(), y, keyBox, rowHeight), Qt::AlignRight | Qt::AlignVCenter, row.keys, keys,
                faded(ink.gold, 0.95));
        // The label gets what the key column and a gap of 12 leave.
        putElided(painter, QRectF(o.x() + keyBox + 12 * s, y, width - keyBox - 12 * s, rowHeight), row.label, label,
                  ink.secondary);
        y += rowHeight;
    }
    return y - o.y();
}

// Works in the sketch's own drawing space: the font size is fixed here because the painter is
// already enlarged by drawWireframe.
void wireLabel(QPainter& painter, QPointF at, const QString& text, QColor line)
{
    const QFont font = panelFont(7.5, QFont::Bold, true, 0.8);
    painter.setFont(font);
    painter.setPen(line);
    painter.drawText(QRectF(at, QSizeF(200, QFontMetricsF(font).height())), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void wireBox(QPainter& painter, const QRectF& box, QColor color, qreal radius = 4, qreal width = 1)
{
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    // Pulled in by half the pen's width, so the stroke stays within the given box: a pen of 1.2
    // moves each edge in by 0.6.
    painter.drawRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), radius, radius);
}

// The line sketch of the main window, in a 330 × 200 drawing space enlarged by s.
void drawWireframe(QPainter& painter, QPointF o, qreal s, QColor line)
{
    painter.save();
    painter.translate(o);
    painter.scale(s, s);
    painter.setRenderHint(QPainter::Antialiasing);
    // Measured with the font wireLabel uses, since the bars and boxes below are placed under or
    // around labels of this height.
    const qreal labelHeight = QFontMetricsF(panelFont(7.5, QFont::Bold, true, 0.8)).height();
    wireBox(painter, QRectF(0, 0, 330, 200), line, 8, 1.2);
    for (int circle = 0; circle < 3; ++circle)
        wireBox(painter, QRectF(10 + circle * 12, 6.5, 7, 7), line, 3.5);

    // Listings column.
    const QRectF listings(8, 20, 62, 172);
    wireBox(painter, listings, line);
    wireLabel(painter, listings.topLeft() + QPointF(6, 6), QStringLiteral("LISTINGS"), line);
    // The bars start 5 below the label, whose top is at 20 + 6 = 26, and follow every 11.
    for (int bar = 0; bar < 4; ++bar)
        painter.fillRect(QRectF(14, 26 + labelHeight + 5 + bar * 11, 50, 6), faded(line, 0.35));

    // Inspector column.
    const QRectF inspector(246, 20, 76, 172);
    wireBox(painter, inspector, line);
    for (int square = 0; square < 3; ++square)
        wireBox(painter, QRectF(252 + square * 11, 26, 8, 8), faded(line, 0.5), 1.5);
    wireLabel(painter, QPointF(252, 39), QStringLiteral("INSPECTOR"), line);
    for (int bar = 0; bar < 3; ++bar)
        painter.fillRect(QRectF(252, 39 + labelHeight + 5 + bar * 10, 64, 5), faded(line, 0.3));

    // Middle column: room tabs, the film strip and the grid with its shelf, centred in the body.
    const qreal left = 77, width = 162;
    // From top to bottom: padding 6, the label, 5, two thumbnail rows, 5 between them, 5, the
    // shelf's 16 and padding 6. A thumbnail is 33.75 / 1.4 = 24.1 high, so this comes to about
    // 91.2 plus the label. The drawing below repeats these numbers, and the two must change
    // together.
    const qreal gridHeight = 6 + labelHeight + 5 + 2 * (150 - 15) / 4 / 1.4 + 5 + 5 + 16 + 6;
    const qreal total = 22 + 7 + 18 + 7 + gridHeight;
    // Centred in the body, which starts at 20 and is 172 high: a label height of 10 gives a total
    // of about 155.2 and a start near 28.4.
    qreal y = 20 + (172 - total) / 2;
    // Draws one labelled strip at y and then moves y below it, so the order of the calls is the
    // order on the canvas and the grid starts where the last strip ended.
    const auto strip = [&](qreal height, const QString& label, int cells, qreal cellWidth, qreal cellHeight,
                           qreal radius, bool firstFull, qreal opacity) {
        const QRectF box(left, y, width, height);
        wireBox(painter, box, line);
        const qreal labelWidth = QFontMetricsF(panelFont(7.5, QFont::Bold, true, 0.8)).horizontalAdvance(label);
        wireLabel(painter, QPointF(left + 6, y + (height - labelHeight) / 2), label, line);
        // The cells shrink to the box: the sketch keeps to its drawing space.
        const qreal room = width - 12 - labelWidth - 4 - (cells - 1) * 4;
        // For 6 cells beside a label 30 wide, the room is 162 - 12 - 30 - 4 - 20 = 96, so each is
        // 16 wide and not the wanted 20. A long label can't press them below 2.
        const qreal cell = std::clamp(room / cells, 2.0, cellWidth);
        for (int i = 0; i < cells; ++i)
            wireBox(painter, QRectF(left + 6 + labelWidth + 4 + i * (cell + 4), y + (height - cellHeight) / 2, cell,
                                    cellHeight),
                    (firstFull && i == 0) ? line : faded(line, opacity), radius);
        y += height + 7;
    };
    strip(22, QStringLiteral("ROOMS"), 6, 20, 12, 3, true, 0.45);
    strip(18, QStringLiteral("THE FILM"), 7, 16, 10, 2, false, 0.7);
    const QRectF grid(left, y, width, gridHeight);
    wireBox(painter, grid, line);
    const QFont labelFont = panelFont(7.5, QFont::Bold, true, 0.8);
    painter.setFont(labelFont);
    painter.setPen(line);
    painter.drawText(QRectF(left, y + 6, width, labelHeight), Qt::AlignCenter, QStringLiteral("THE GRID"));
    // Four thumbnails of 33.75 and three gaps of 5 fill the 150 inside the grid's padding.
    const qreal thumbWidth = (150 - 15) / 4.0, thumbHeight = thumbWidth / 1.4;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column)
            wireBox(painter,
                    QRectF(left + 6 + column * (thumbWidth + 5), y + 6 + labelHeight + 5 + row * (thumbHeight + 5),
                           thumbWidth, thumbHeight),
                    faded(line, 0.5), 2);
    // Placed up from the grid's bottom edge, so it meets the thumbnails correctly only while
    // gridHeight counts the same parts.
    const QRectF shelf(left + 6, grid.bottom() - 6 - 16, 150, 16);
    QPen dashed(faded(line, 0.6), 1);
    // Dash lengths count in pen widths, here 1. The brush is still off from wireBox, so the shelf
    // is an outline.
    dashed.setDashPattern({3, 2.5});
    painter.setPen(dashed);
    painter.drawRoundedRect(shelf.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    wireLabel(painter, QPointF(shelf.left() + 5, shelf.top() + (16 - labelHeight) / 2), QStringLiteral("SHELF"), line);
    painter.restore();
}

// Puts the keys bound on this platform in place of the symbols written in the callouts. In the
// range ⌘1–5 only the first part is replaced, so –5 stays behind the native text. A command
// without keys leaves nothing in its place.
QString platformCallout(QString text)
{
    return text.replace(QStringLiteral("⇧⌘O"), ReferencePanels::keysOf(CommandName::reopenArchive))
        .replace(QStringLiteral("⌘1"), ReferencePanels::keysOf(CommandName::selectTab));
}

qreal drawInterface(QPainter* painter, QPointF o, qreal width, qreal s, const Ink& ink)
{
    qreal y = o.y() + drawHeader(painter, o, s, Quadrant::interface, ink);
    y += 10 * s;
    if (painter)
        drawWireframe(*painter, QPointF(o.x(), y), s, faded(Qt::white, 0.55));
    // The sketch's 200 units of height are counted even when nothing is painted, otherwise a
    // measured panel would come out shorter than a drawn one.
    y += 200 * s + 10 * s;
    static const std::pair<const char*, const char*> callouts[] = {
        {"LISTINGS", "Every listing you're working; archived ones behind ⇧⌘O"},
        {"ROOMS", "One tab per room, Inventory → Ririv (⌘1–5); Ping rides Ririv"},
        {"THE FILM", "The strip IS the movie — fills itself in shoot order; drag to reorder, ✕ to bench"},
        {"THE GRID", "Your shots — the library; each room's film owns its order"},
        {"SHELF", "Set-aside media — out of the cut, never lost"},
        {"INSPECTOR", "The room's style, settings, and render controls"},
    };
    const QFont titleFont = panelFont(10 * s, QFont::Bold, true, 0.8);
    const QFont textFont = panelFont(12.5 * s, QFont::Normal);
    // Titles take 80, right-aligned, and a gap of 10 follows, so the text starts at 90.
    const qreal textWidth = width - 90 * s;
    // The title sits on the first line's baseline.
    const qreal titleDrop = QFontMetricsF(textFont).ascent() - QFontMetricsF(titleFont).ascent();
    bool first = true;
    for (const auto& [title, text] : callouts) {
        if (!first)
            y += 6 * s;
        first = false;
        // The callouts hold characters outside ASCII, so they are decoded as UTF-8.
        const QString body = platformCallout(QString::fromUtf8(text));
        // The row is at least as high as its title, even when the text beside it is lower.
        const qreal height = std::max(lineOf(titleFont), wrappedHeight(textFont, textWidth, body));
        // With ascents of 12 for the text and 9 for the title, the title moves down 3. If the
        // title's ascent were the larger one it would stay at y.
        putText(painter, QRectF(o.x(), y + std::max<qreal>(titleDrop, 0), 80 * s, lineOf(titleFont)),
                Qt::AlignRight | Qt::AlignTop, QString::fromUtf8(title), titleFont, faded(ink.gold, 0.95));
        putText(painter, QRectF(o.x() + 90 * s, y, textWidth, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                body, textFont, ink.secondary);
        y += height;
    }
    return y - o.y();
}

// Serves both glyph panels; the quadrant only selects the header. Each entry is a glyph in a fixed
// slot with its meaning wrapped beside it.
qreal drawGlyphs(QPainter* painter, QPointF o, qreal width, qreal s, Quadrant quadrant,
                 const QList<ReferenceCard::GlyphEntry>& glyphs, const Ink& ink)
{
    qreal y = o.y() + drawHeader(painter, o, s, quadrant, ink);
    const QFont textFont = panelFont(13.5 * s, QFont::Normal);
    const qreal slot = ReferenceGlyphView::slotWidth * s;
    const qreal textWidth = width - slot - 12 * s;
    for (const ReferenceCard::GlyphEntry& entry : glyphs) {
        y += 10 * s;
        const QSizeF glyph = ReferenceGlyphView::slotSize(entry.art, s);
        const qreal textHeight = wrappedHeight(textFont, textWidth, entry.meaning);
        // The glyph sits beside the first line of its meaning.
        const qreal glyphTop = y + std::max<qreal>(0, (lineOf(textFont) - glyph.height()) / 2);
        if (painter)
            ReferenceGlyphView::paintInSlot(*painter, QPointF(o.x(), glyphTop), entry.art, s, ink.secondary);
        // The counterpart of glyphTop: whichever of glyph and text line is lower is moved down to
        // the middle of the other. With a line of 16, a glyph of 30 lowers the text by 7, while a
        // glyph of 10 is itself lowered by 3.
        const qreal textTop = y + std::max<qreal>(0, (glyph.height() - lineOf(textFont)) / 2);
        putText(painter, QRectF(o.x() + slot + 12 * s, textTop, textWidth, textHeight),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, entry.meaning, textFont, ink.secondary);
        // Continues below the deeper of the two, so neither a tall glyph nor a meaning of several
        // lines runs into the next entry.
        y = std::max(glyphTop + glyph.height(), textTop + textHeight);
    }
    return y - o.y();
}

// Sets the entries in two columns, filled down the left one first, and returns the grid's height
// without any spacing around it.
qreal drawCodeGrid(QPainter* painter, QPointF o, qreal width, qreal s, const QList<ReferenceCard::CodeEntry>& entries,
                   const Ink& ink)
{
    const QFont codeFont = panelFont(11.5 * s, QFont::Bold, true);
    const QFont meaningFont = panelFont(11.5 * s, QFont::Normal);
    const qreal row = std::max(lineOf(codeFont), lineOf(meaningFont));
    // The left column takes the odd entry: 7 entries are split into 4 and 3.
    const qsizetype half = (entries.size() + 1) / 2;
    const qreal lead = 32 * s;
    const qreal gap = 18 * s;
    // The width a column needs to show its longest meaning in full, with the code's lead included.
    // An empty range needs just the lead and a pixel.
    const auto natural = [&](qsizetype from, qsizetype to) {
        qreal widest = 0;
        for (qsizetype i = from; i < to; ++i)
            widest = std::max(widest, QFontMetricsF(meaningFont).horizontalAdvance(entries[i].meaning));
        // A pixel to spare: the ellipsis test rounds, and a meaning exactly as wide as its box
        // could lose its last letter.
        return lead + std::ceil(widest) + 1;
    };
    // The gap is taken off first, so the two widths and the gap together fill the panel's width.
    const std::pair<qreal, qreal> columns =
        ReferencePanels::shareColumns(width - gap, natural(0, half), natural(half, entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const bool left = i < half;
        const qreal x = o.x() + (left ? 0 : columns.first + gap);
        const qreal column = left ? columns.first : columns.second;
        // The right column counts its rows from zero again, which lines its first entry up with
        // the left one's.
        const qreal y = o.y() + (left ? i : i - half) * (row + 5 * s);
        // The code is right-aligned in 24 of the 32 that lead the column, which leaves 8 before
        // the meaning.
        putText(painter, QRectF(x, y, 24 * s, row), Qt::AlignRight | Qt::AlignVCenter, entries[i].code, codeFont,
                faded(ink.gold, 0.95));
        putElided(painter, QRectF(x + lead, y, column - lead, row), entries[i].meaning, meaningFont, ink.secondary);
    }
    // The left column is never the shorter one, so its rows decide: 5 entries make 3 rows with 2
    // gaps. Without the test an empty list would give a negative height.
    return half == 0 ? 0 : half * row + (half - 1) * 5 * s;
}

qreal drawCodes(QPainter* painter, QPointF o, qreal width, qreal s, const Ink& ink)
{
    qreal y = o.y() + drawHeader(painter, o, s, Quadrant::codes, ink);
    y += 8 * s;
    // Each grid shares out its own columns, so the second grid's right column may start at another
    // x than the first's.
    y += drawCodeGrid(painter, QPointF(o.x(), y), width, s, ReferenceCard::variantZones(), ink);
    y += 8 * s;
    y += drawCodeGrid(painter, QPointF(o.x(), y), width, s, ReferenceCard::subCodes(), ink);
    y += 8 * s + 2 * s;
    const QFont line = panelFont(10.5 * s, QFont::Normal, true);
    const QString text = QStringLiteral("K_02V  =  zone · shot index (restarts per sub-code) · V = vertical");
    const qreal height = wrappedHeight(line, width, text);
    putText(painter, QRectF(o.x(), y, width, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, line,
            ink.secondary);
    return y + height - o.y();
}

}  // namespace

namespace ReferencePanels {

// Splits the room into two widths that add up to it. In a room of 300, wishes of 100 and 150 give
// 100 and 200, as the second column takes what is spare; 100 and 250 give 100 and 200; 250 and 100
// give 200 and 100; 200 and 200 give 150 each. A negative room counts as 0.
std::pair<qreal, qreal> shareColumns(qreal room, qreal first, qreal second)
{
    room = std::max<qreal>(room, 0);
    if (first + second <= room)
        return {first, room - first};
    // Too wide together: a column narrower than half keeps its width, the other takes the rest.
    const qreal half = room / 2;
    if (first <= half)
        return {first, room - first};
    if (second <= half)
        return {room - second, second};
    return {half, half};
}

QString title(Quadrant quadrant)
{
    switch (quadrant) {
    case Quadrant::keyboard: return QStringLiteral("KEYBOARD");
    case Quadrant::interface: return QStringLiteral("THE INTERFACE");
    case Quadrant::badges: return QStringLiteral("TILE BADGES");
    case Quadrant::markers: return QStringLiteral("MARKERS & NARRATION");
    case Quadrant::codes: return QStringLiteral("VARIANTS & FILE CODES");
    }
    return {};
}

// Names the symbol that drawHeader passes to CanvasSymbols::paint.
QString icon(Quadrant quadrant)
{
    switch (quadrant) {
    case Quadrant::keyboard: return QStringLiteral("keyboard");
    case Quadrant::interface: return QStringLiteral("macwindow");
    case Quadrant::badges: return QStringLiteral("square.grid.3x3");
    case Quadrant::markers: return QStringLiteral("waveform");
    case Quadrant::codes: return QStringLiteral("number");
    }
    return {};
}

// The panel's width at scale 1. The canvas multiplies it by the scale in use, both when it
// measures and when it places a panel.
qreal baseWidth(Quadrant quadrant)
{
    switch (quadrant) {
    // The keys are written out in the platform's words ("Ctrl+Shift+O"), wider than symbols: the
    // keyboard panel takes its column's whole width.
    case Quadrant::keyboard: return 430;
    case Quadrant::interface: return 430;
    case Quadrant::codes: return 400;
    case Quadrant::badges:
    case Quadrant::markers: return 410;
    }
    return 0;
}

// The first part of the glyph list; markerGlyphs takes the rest from the same split, so each glyph
// lands in exactly one of the two panels. Built on the first call and kept, so the reference stays
// valid.
const QList<ReferenceCard::GlyphEntry>& badgeGlyphs()
{
    static const QList<ReferenceCard::GlyphEntry> rows =
        ReferenceCard::glyphs().first(CanvasMetrics::glyphSplit(int(ReferenceCard::glyphs().size())));
    return rows;
}

const QList<ReferenceCard::GlyphEntry>& markerGlyphs()
{
    static const QList<ReferenceCard::GlyphEntry> rows =
        ReferenceCard::glyphs().sliced(CanvasMetrics::glyphSplit(int(ReferenceCard::glyphs().size())));
    return rows;
}

// The single entry point for a panel. It answers the height used from origin down, header
// included; a null painter only measures. The painter's state is restored at the end, because the
// routines leave fonts, pens and brushes set.
qreal draw(QPainter* painter, Quadrant quadrant, QPointF origin, qreal width, qreal scale, const Ink& ink)
{
    if (painter) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
    }
    qreal height = 0;
    switch (quadrant) {
    case Quadrant::keyboard: height = drawKeyboard(painter, origin, width, scale, ink); break;
    case Quadrant::interface: height = drawInterface(painter, origin, width, scale, ink); break;
    case Quadrant::badges: height = drawGlyphs(painter, origin, width, scale, quadrant, badgeGlyphs(), ink); break;
    case Quadrant::markers: height = drawGlyphs(painter, origin, width, scale, quadrant, markerGlyphs(), ink); break;
    case Quadrant::codes: height = drawCodes(painter, origin, width, scale, ink); break;
    }
    if (painter)
        painter->restore();
    return height;
}

// Takes the first binding of the command that has keys, written in the platform's own words. The
// result is empty when there is none.
QString keysOf(const QString& command)
{
    for (const AppCommands::KeyBinding& binding : AppCommands::keyTable())
        if (binding.command == command && !binding.keys.isEmpty())
            return binding.keys.toString(QKeySequence::NativeText);
    return {};
}

// Four rows, or five once there are listings. A row is built with either a symbol or keys, and
// drawStartCard and the card's spoken description both choose by whether the keys are empty.
QList<StartRow> startRows(bool hasListings)
{
    QList<StartRow> rows;
    if (hasListings)
        rows.append({QStringLiteral("sidebar.left"), {}, QStringLiteral("Select a listing in the sidebar — or start another:")});
    rows.append({QStringLiteral("arrow.down.doc"), {}, QStringLiteral("Drop a folder of photos or clips on the sidebar")});
    rows.append({{}, keysOf(CommandName::newListing), QStringLiteral("New Listing from Folder")});
    rows.append({{}, keysOf(CommandName::importCard), QStringLiteral("Import from Card — splits into listings")});
    rows.append({{}, keysOf(CommandName::reopenArchive), QStringLiteral("Reopen an Archived Listing")});
    return rows;
}

QString startTitle(bool hasListings)
{
    return hasListings ? QStringLiteral("No Listing Selected") : QStringLiteral("Start Your First Listing");
}

QString startSymbol(bool hasListings)
{
    return hasListings ? QStringLiteral("cursorarrow.click.2") : QStringLiteral("photo.on.rectangle.angled");
}

// Draws a key cap centred in a slot and returns the slot's width, not the cap's. At scale 1, keys
// 30 wide make a cap of 44 in the least slot of 52, while keys 60 wide make both 74. Without a
// painter it only measures, and then origin and height don't matter.
qreal drawKeycap(QPainter* painter, QPointF origin, qreal height, const QString& keys, qreal scale, const Ink& ink)
{
    const QFont font = panelFont(12 * scale, QFont::DemiBold, true);
    const QSizeF cap(QFontMetricsF(font).horizontalAdvance(keys) + 14 * scale, lineOf(font) + 6 * scale);
    const qreal slot = std::max(52 * scale, cap.width());
    if (painter) {
        const QRectF box(origin.x() + (slot - cap.width()) / 2, origin.y() + (height - cap.height()) / 2, cap.width(),
                         cap.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(faded(Qt::white, 0.14), 1));
        painter->setBrush(faded(Qt::white, 0.07));
        painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        putText(painter, box, Qt::AlignCenter, keys, font, ink.text);
        painter->restore();
    }
    return slot;
}

// Measures all rows first, because the block of symbol, title and rows is centred vertically in
// the card, and then paints from top to bottom. Here x is the scale, and the card is a square with
// a side of 400 times x.
void drawStartCard(QPainter& painter, QPointF origin, qreal x, bool hasListings, const Ink& ink)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(origin, QSizeF(400 * x, 400 * x));
    painter.setPen(QPen(faded(ink.gold, 0.35), 1));
    painter.setBrush(faded(Qt::white, 0.05));
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 28 * x, 28 * x);

    const QFont titleFont = panelFont(21 * x, QFont::DemiBold);
    const QFont rowFont = panelFont(14 * x, QFont::Normal);
    const QList<StartRow> rows = startRows(hasListings);
    const qreal rowsWidth = std::min(330 * x, card.width() - 52 * x);
    qreal lead = 52 * x;
    // The widest key cap sets the lead for all rows, so their texts start on one line whether they
    // open with a cap or a symbol.
    for (const StartRow& row : rows)
        if (!row.keys.isEmpty())
            lead = std::max(lead, drawKeycap(nullptr, {}, 0, row.keys, x, ink));
    const qreal textWidth = rowsWidth - lead - 10 * x;
    QList<qreal> heights;
    qreal rowsHeight = 0;
    for (const StartRow& row : rows) {
        // The heights are kept for the painting loop below, which has to step by the same amounts.
        heights.append(std::max(wrappedHeight(rowFont, textWidth, row.text), lineOf(rowFont)));
        rowsHeight += heights.back();
    }
    // Gaps lie only between rows, so there is one fewer than rows; startRows doesn't return an
    // empty list.
    rowsHeight += 10 * x * (rows.size() - 1);
    const qreal content = 38 * x + 16 * x + lineOf(titleFont) + 16 * x + rowsHeight;
    // At scale 1, content of 300 starts (400 - 300) / 2 = 50 down. Content of 380 would start at
    // 10 and is moved to 26, so tall content spills downwards and not over the top.
    qreal y = card.top() + std::max(26 * x, (card.height() - content) / 2);

    CanvasSymbols::paint(painter, QRectF(card.center().x() - 19 * x, y, 38 * x, 38 * x), startSymbol(hasListings),
                         ink.secondary);
    y += 38 * x + 16 * x;
    putText(&painter, QRectF(card.left(), y, card.width(), lineOf(titleFont)), Qt::AlignCenter, startTitle(hasListings),
            titleFont, ink.text);
    y += lineOf(titleFont) + 16 * x;
    const qreal left = card.center().x() - rowsWidth / 2;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const StartRow& row = rows[i];
        const qreal lineHeight = lineOf(rowFont);
        // Caps and symbols are centred on the first line of the text, not on the whole wrapped
        // row. The measuring call finds the slot's width, so that a narrower slot is centred
        // within the shared lead.
        if (!row.keys.isEmpty())
            drawKeycap(&painter, QPointF(left + (lead - drawKeycap(nullptr, {}, 0, row.keys, x, ink)) / 2, y), lineHeight,
                       row.keys, x, ink);
        else
            CanvasSymbols::paint(painter, QRectF(left + (lead - 12 * x) / 2, y + (lineHeight - 12 * x) / 2, 12 * x, 12 * x),
                                 row.symbol, ink.secondary);
        putText(&painter, QRectF(left + lead + 10 * x, y, textWidth, heights[i]),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, row.text, rowFont, ink.secondary);
        y += heights[i] + 10 * x;
    }
    painter.restore();
}

}  // namespace ReferencePanels
