/*
 * Switches between two arrangements of the same content: panels in three columns around a start
 * card, or a card and panels stacked in a scroll area. Both sets of widgets are built once in the
 * constructor. On each resize, show and change of listings, relayout picks one set by the scale
 * that fits, places it and ends in showZoom. Enter and leave signals go from the panels to the
 * hover delay, whose own change signal calls showZoom too. Panel heights aren't stored but
 * measured on demand at the panel's current scale, so a scale is set before a height is asked for.
 */
#include "Features/ReferenceCard/ReferenceCanvas.h"

#include "Features/ReferenceCard/CanvasMetrics.h"
#include "Features/ReferenceCard/HoverDelay.h"
#include "Features/ReferenceCard/ReferencePanelView.h"
#include "Features/Shared/TextTone.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

using Quadrant = ReferencePanels::Quadrant;

constexpr qreal kBaseOpacity = 0.62;
constexpr qreal kDimmedOpacity = 0.5;

// The nominal height that showZoom hands to zoomFactor. For the two glyph panels it follows the
// number of glyphs each one lists.
qreal costOf(Quadrant quadrant)
{
    switch (quadrant) {
    case Quadrant::keyboard: return CanvasMetrics::keyboardCost;
    case Quadrant::interface: return CanvasMetrics::interfaceCost;
    case Quadrant::codes: return CanvasMetrics::codesCost;
    case Quadrant::badges: return CanvasMetrics::glyphPanelCost(int(ReferencePanels::badgeGlyphs().size()));
    case Quadrant::markers: return CanvasMetrics::glyphPanelCost(int(ReferencePanels::markerGlyphs().size()));
    }
    return 0;
}

// Worked out once and kept, since the glyph lists it counts are themselves built once.
qreal tallest()
{
    static const qreal value = CanvasMetrics::tallestColumn(int(ReferencePanels::badgeGlyphs().size()),
                                                            int(ReferencePanels::markerGlyphs().size()));
    return value;
}

// Which corner or edge of its panel a zoomed copy is pinned to, so it grows towards the middle.
Qt::Alignment anchorOf(Quadrant quadrant)
{
    switch (quadrant) {
    case Quadrant::keyboard: return Qt::AlignTop | Qt::AlignLeft;
    case Quadrant::interface: return Qt::AlignBottom | Qt::AlignLeft;
    case Quadrant::codes: return Qt::AlignBottom | Qt::AlignHCenter;
    case Quadrant::badges: return Qt::AlignTop | Qt::AlignRight;
    case Quadrant::markers: return Qt::AlignBottom | Qt::AlignRight;
    }
    return Qt::AlignTop | Qt::AlignLeft;
}

// Rounds outwards, so a fractional edge isn't cut off: a box from 10.4 to 15.6 becomes 10 to 16.
QRect rounded(const QRectF& box) { return box.toAlignedRect(); }

}  // namespace

ReferenceCanvas::ReferenceCanvas(bool hasListings, QColor gold, std::shared_ptr<Clock> clock, QWidget* parent)
    : QWidget(parent)
    , m_hasListings(hasListings)
    , m_gold(gold)
    , m_hover(new HoverDelay(std::move(clock), this))
    , m_card(new ReferenceStartCard([this] { return ink(); }, this))
    , m_zoom(nullptr)
    , m_scroll(new QScrollArea(this))
    , m_stack(new QWidget)
    , m_stackCard(new ReferenceStartCard([this] { return ink(); }, m_stack))
{
    setObjectName(QStringLiteral("referenceCanvas"));
    // Passed as a function rather than as colours: the views ask again at each paint or
    // measurement and so pick up a changed palette.
    const auto inkSource = [this] { return ink(); };
    for (Quadrant quadrant : ReferencePanels::allQuadrants) {
        auto* panel = new ReferencePanelView(quadrant, inkSource, this);
        panel->setOpacity(kBaseOpacity);
        connect(panel, &ReferencePanelView::entered, m_hover, [this](Quadrant q) { m_hover->entered(int(q)); });
        connect(panel, &ReferencePanelView::left, m_hover, [this](Quadrant q) { m_hover->left(int(q)); });
        m_panels.insert(int(quadrant), panel);

        // The stack's copies ignore the pointer: there is no zoom there.
        auto* dimmed = new ReferencePanelView(quadrant, inkSource, m_stack);
        dimmed->setOpacity(kDimmedOpacity);
        dimmed->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_stackPanels.insert(int(quadrant), dimmed);
    }
    m_zoom = new ReferenceZoomCopy(inkSource, this);
    // Told directly, because m_hasListings already holds this value and setHasListings would
    // return before reaching the cards.
    m_card->setHasListings(hasListings);
    m_stackCard->setHasListings(hasListings);
    m_stackCard->setScale(0.9);
    // The scroll area takes ownership of the stack here and turns the stack's background filling
    // on, so turning it off has to come later.
    m_scroll->setWidget(m_stack);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // layoutNarrow gives the stack its size by hand.
    m_scroll->setWidgetResizable(false);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_stack->setAutoFillBackground(false);
    connect(m_hover, &HoverDelay::hoveredChanged, this, &ReferenceCanvas::showZoom);
}

ReferenceCanvas::~ReferenceCanvas() = default;

ReferencePanels::Ink ReferenceCanvas::ink() const
{
    return {m_gold, palette().color(QPalette::WindowText), TextTone::of(this, TextTone::secondary)};
}

void ReferenceCanvas::setHasListings(bool hasListings)
{
    if (hasListings == m_hasListings)
        return;
    m_hasListings = hasListings;
    m_card->setHasListings(hasListings);
    m_stackCard->setHasListings(hasListings);
    relayout();
}

// Answers the hovered panel in either layout; the limit to the wide one is kept in showZoom.
std::optional<ReferenceCanvas::Quadrant> ReferenceCanvas::zoomed() const
{
    if (const std::optional<int>& hovered = m_hover->hovered())
        return Quadrant(*hovered);
    return std::nullopt;
}

QWidget* ReferenceCanvas::zoomCopy() const { return m_zoom->isVisible() ? m_zoom : nullptr; }

QWidget* ReferenceCanvas::startCard() const
{
    return m_wide ? static_cast<QWidget*>(m_card) : static_cast<QWidget*>(m_stackCard);
}

void ReferenceCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ReferenceCanvas::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    relayout();
}

void ReferenceCanvas::paintEvent(QPaintEvent*) {}

qreal ReferenceCanvas::fittedScale(qreal nominal) const
{
    // The panels' drawn heights follow the installed fonts and can pass their nominal costs;
    // where a column would run past the canvas the panels are drawn smaller, so they never run
    // into each other.
    const ReferencePanels::Ink colours = ink();
    // The same height that layoutWide has between its top and bottom insets.
    const qreal room = height() - 2 * CanvasMetrics::outerInset;
    qreal s = nominal;
    for (int pass = 0; pass < 3; ++pass) {
        const auto tall = [&](Quadrant quadrant) {
            return ReferencePanels::draw(nullptr, quadrant, QPointF(), ReferencePanels::baseWidth(quadrant) * s, s,
                                         colours);
        };
        // The three columns as layoutWide fills them. The 32 is the least gap of 16 above the card
        // and as much below it.
        const qreal need = std::max({tall(Quadrant::keyboard) + CanvasMetrics::columnGap * s + tall(Quadrant::interface),
                                     32 + 400 * CanvasMetrics::cardScale(s) + tall(Quadrant::codes),
                                     tall(Quadrant::badges) + CanvasMetrics::columnGap * s + tall(Quadrant::markers)});
        // With no room at all the factor would be zero or negative, so the scale is left as it is.
        if (need <= room || room <= 0)
            break;
        // This only shrinks, as need is above room here: 1000 needed in 900 gives 0.9 of the
        // scale. Font heights and line breaks don't follow the scale exactly, so the result is
        // measured again, in up to three passes.
        s *= room / need;
    }
    return s;
}

void ReferenceCanvas::relayout()
{
    const qreal fitting = CanvasMetrics::fittingScale(QSizeF(size()), tallest());
    m_wide = CanvasMetrics::isWide(fitting);
    m_scroll->setVisible(!m_wide);
    m_card->setVisible(m_wide);
    for (ReferencePanelView* panel : std::as_const(m_panels))
        panel->setVisible(m_wide);
    if (m_wide)
        layoutWide(fittedScale(CanvasMetrics::wideScale(fitting)));
    else
        layoutNarrow();
    // Last, because the copy is placed from the m_scale and panel geometry just set. It also hides
    // the copy when the layout has turned narrow.
    showZoom();
}

void ReferenceCanvas::layoutWide(qreal s)
{
    m_scale = s;
    const QRectF inner = QRectF(rect()).adjusted(CanvasMetrics::outerInset, CanvasMetrics::outerInset,
                                                 -CanvasMetrics::outerInset, -CanvasMetrics::outerInset);
    // Width left over by the columns, split between the two gaps: 100 over puts 50 in each. It is
    // 0 when the columns fill the canvas or more.
    const qreal spare = std::max<qreal>(0, inner.width() - CanvasMetrics::columnsWidth * s) / 2;
    const qreal leftX = inner.left();
    const qreal middleX = leftX + CanvasMetrics::leftWidth * s + spare;
    const qreal rightX = middleX + CanvasMetrics::middleWidth * s + spare;

    const auto place = [&](Quadrant quadrant, qreal x, bool top) {
        ReferencePanelView* panel = m_panels[int(quadrant)];
        // Has to precede heightAt, which measures at the panel's own scale.
        panel->setScale(s);
        const qreal width = ReferencePanels::baseWidth(quadrant) * s;
        const qreal height = panel->heightAt(width);
        const qreal y = top ? inner.top() : inner.bottom() - height;
        panel->setGeometry(rounded(QRectF(x, y, width, height)));
    };
    place(Quadrant::keyboard, leftX, true);
    place(Quadrant::interface, leftX, false);
    place(Quadrant::codes, middleX, false);
    place(Quadrant::badges, rightX, true);
    place(Quadrant::markers, rightX, false);

    const qreal cardScale = CanvasMetrics::cardScale(s);
    m_card->setScale(cardScale);
    const qreal card = 400 * cardScale;
    // Read from the placed panel, so codes must be laid out before the card.
    const qreal codesTop = m_panels[int(Quadrant::codes)]->geometry().top();
    // Centres the card in the space above the codes panel, but at least 16 down: with 500 of space
    // a card of 400 sits 50 down, with 420 it would be 10 and becomes 16.
    const qreal above = std::max<qreal>(16, (codesTop - inner.top() - card) / 2);
    m_card->move(int(std::round(middleX + (CanvasMetrics::middleWidth * s - card) / 2)),
                 int(std::round(inner.top() + above)));
}

void ReferenceCanvas::layoutNarrow()
{
    m_scale = 1;
    m_scroll->setGeometry(rect());
    // A viewport without a width yet falls back to the canvas's own, and 1 is the least.
    const int viewport = std::max(1, m_scroll->viewport()->width() > 0 ? m_scroll->viewport()->width() : width());
    const qreal column = std::max<qreal>(1, viewport - 2 * 28);
    qreal y = 24;
    m_stackCard->move(int(std::round((viewport - m_stackCard->width()) / 2.0)), int(y));
    // The constructor's scale of 0.9 makes this card 360 high, so the first panel starts at 24 +
    // 360 + 30 = 414.
    y += m_stackCard->height() + 30;
    const Quadrant order[] = {Quadrant::keyboard, Quadrant::codes, Quadrant::interface, Quadrant::badges,
                              Quadrant::markers};
    for (Quadrant quadrant : order) {
        ReferencePanelView* panel = m_stackPanels[int(quadrant)];
        panel->setScale(1);
        // The keyboard panel fills the column, which leaves its one-line labels the most room; the
        // others stop at their base width and are centred.
        const qreal width =
            quadrant == Quadrant::keyboard ? column : std::min(column, ReferencePanels::baseWidth(quadrant));
        const qreal height = panel->heightAt(width);
        panel->setGeometry(rounded(QRectF((viewport - width) / 2, y, width, height)));
        y += height + 30;
    }
    // Swaps the gap of 30 below the last panel for a bottom margin of 24.
    y += 24 - 30;
    m_stack->resize(viewport, int(std::ceil(y)));
}

void ReferenceCanvas::showZoom()
{
    const std::optional<Quadrant> quadrant = zoomed();
    if (!m_wide || !quadrant) {
        m_zoom->hide();
        return;
    }
    const ReferencePanelView* base = m_panels[int(*quadrant)];
    const qreal panelWidth = ReferencePanels::baseWidth(*quadrant);
    const qreal z = CanvasMetrics::zoomFactor(QSizeF(size()), panelWidth, costOf(*quadrant), m_scale);
    // Width and scale grow by the same factor, which keeps the panel's proportions: 430 wide at
    // scale 0.8 and zoomed 1.5 times is 516 wide at scale 1.2, on a plate 564 wide with its
    // padding.
    const QSizeF plate = m_zoom->present(*quadrant, panelWidth * m_scale * z, m_scale * z);
    const QRectF from = base->geometry();
    const Qt::Alignment anchor = anchorOf(*quadrant);
    // Codes has neither a left nor a right flag and so takes the centred case.
    qreal x = anchor & Qt::AlignLeft ? from.left() : anchor & Qt::AlignRight ? from.right() - plate.width()
                                                                             : from.center().x() - plate.width() / 2;
    qreal y = anchor & Qt::AlignTop ? from.top() : from.bottom() - plate.height();
    // Kept on the canvas: the copy grows towards the middle, never out of the window.
    x = std::clamp<qreal>(x, 0, std::max<qreal>(0, width() - plate.width()));
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // doesn't allow; a plate larger than the canvas starts at 0.
    y = std::clamp<qreal>(y, 0, std::max<qreal>(0, height() - plate.height()));
    m_zoom->setGeometry(rounded(QRectF(QPointF(x, y), plate)));
    m_zoom->show();
    m_zoom->raise();
}
