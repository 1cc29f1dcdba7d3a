/*
 * Builds the row of filter buttons and reports what a click asks for. A click copies the filters
 * from the last refresh, changes one of them and emits the copy; the bar's own state and look stay
 * as they are until the owner calls refresh with the filters it accepted. Each refresh discards
 * the whole row and builds it again.
 */
#include "Features/MediaGrid/GridFilterBar.h"

#include "Features/Shell/Holidays.h"
#include "Features/Shared/GridGlyph.h"
#include "Features/MediaGrid/Tile/TileColours.h"
#include "Features/Shared/GlyphIcon.h"
#include "Features/Shared/TextTone.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

QString typeText(MediaType type)
{
    switch (type) {
    case MediaType::horizontalPhoto: return QStringLiteral("Horiz photo");
    case MediaType::verticalPhoto: return QStringLiteral("Vert photo");
    case MediaType::horizontalVideo: return QStringLiteral("Horiz video");
    case MediaType::verticalVideo: return QStringLiteral("Vert video");
    }
    return {};
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(12);
    return line;
}

}  // namespace

GridFilterBar::GridFilterBar(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("gridFilterBar"));
    m_row->setContentsMargins(12, 6, 12, 6);
    m_row->setSpacing(10);
}

QString GridFilterBar::chipText(MediaType type, int count) { return typeText(type) + QStringLiteral(" (%1)").arg(count); }

QString GridFilterBar::labelFilterName(ColorLabel label, bool active)
{
    return enumLabel(label) + QStringLiteral(" label filter") + (active ? QStringLiteral(", active") : QString());
}

// Active shows in both the icon and the colour, and the same tint goes to the glyph and the text.
// The button has no parent here; adding it to the row gives it one.
QToolButton* GridFilterBar::chip(const QString& text, bool active)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(text);
    QFont font = button->font();
    font.setPixelSize(11);
    button->setFont(font);
    const QColor tint = active ? Holidays::currentAccent() : TextTone::of(this, TextTone::secondary);
    button->setIcon(GridGlyph::icon(active ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), tint, 12));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, tint);
    button->setPalette(palette);
    return button;
}

void GridFilterBar::refresh(const FilterFacts& facts, const QHash<MediaType, int>& counts, const GridFilters& filters)
{
    // The click handlers start from this copy, so a change to one filter keeps the others as they
    // were last shown.
    m_filters = filters;
    // A chip may be the sender of the click that led here: it goes once the click is over.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        // The stretch at the end of the row is an item without a widget. Deleting a layout item
        // does not delete its widget, so the two are disposed of separately; unparenting the
        // widget at once also keeps old chips out of buttons().
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    auto* show = new QLabel(QStringLiteral("Show"));
    QFont caption = show->font();
    caption.setPixelSize(11);
    show->setFont(caption);
    TextTone::set(show, TextTone::of(show, TextTone::secondary));
    m_row->addWidget(show);

    // A type chip is ticked while its type is shown, so clicking a ticked chip adds the type to
    // the hidden ones. A type missing from the counts reads as 0.
    for (MediaType type : facts.presentTypes) {
        const bool shown = !filters.hiddenTypes.contains(type);
        QToolButton* button = chip(chipText(type, counts.value(type)), shown);
        connect(button, &QToolButton::clicked, this, [this, type] {
            GridFilters next = m_filters;
            if (next.hiddenTypes.contains(type))
                next.hiddenTypes.remove(type);
            else
                next.hiddenTypes.insert(type);
            // Emits a local copy: a listener may call refresh during the signal, which overwrites
            // m_filters and detaches this button, so nothing is touched after the emit.
            emit filtersChanged(next);
        });
        m_row->addWidget(button);
    }
    if (facts.hasCreatedMedia) {
        m_row->addWidget(divider());
        for (bool created : {false, true}) {
            // Compares an optional with a bool. With no origin filter set, neither false nor true
            // matches and both chips are drawn inactive, although both kinds of item are shown.
            const bool active = filters.created == created;
            QToolButton* button = chip(created ? QStringLiteral("Created") : QStringLiteral("Imported"), active);
            connect(button, &QToolButton::clicked, this, [this, created, active] {
                GridFilters next = m_filters;
                // Clicking the active chip clears the filter, and clicking the other switches
                // straight to it, so the two can't be active together. The captured flag stays
                // right because each refresh makes new buttons.
                next.created = active ? std::nullopt : std::optional<bool>(created);
                emit filtersChanged(next);
            });
            m_row->addWidget(button);
        }
    }
    if (!facts.presentLabels.isEmpty()) {
        m_row->addWidget(divider());
        for (ColorLabel label : facts.presentLabels) {
            const bool active = filters.label == label;
            auto* dot = new QToolButton;
            dot->setAutoRaise(true);
            dot->setIconSize(QSize(10, 10));
            dot->setIcon(glyphIcon(10, [label, active](QPainter& p, const QRectF& box) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(TileColours::label(label));
                p.drawEllipse(box);
                if (active) {
                    QColor ring(Qt::white);
                    ring.setAlphaF(0.9f);
                    p.setPen(QPen(ring, box.width() * 0.15));
                    p.setBrush(Qt::NoBrush);
                    // Half the pen's width, so the ring's outer edge meets the edge of the dot: in
                    // a box 10 wide the pen is 1.5 and the inset 0.75.
                    const double inset = box.width() * 0.075;
                    p.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
                }
            }));
            // The dot has no text, so this name is what tells a screen reader its colour and
            // state.
            dot->setAccessibleName(labelFilterName(label, active));
            connect(dot, &QToolButton::clicked, this, [this, label] {
                GridFilters next = m_filters;
                // The same toggle as for origin: the label already in force is cleared, another
                // one replaces it.
                next.label = next.label == label ? std::nullopt : std::optional<ColorLabel>(label);
                emit filtersChanged(next);
            });
            m_row->addWidget(dot);
        }
    }
    m_row->addStretch(1);
}

QList<QToolButton*> GridFilterBar::buttons() const { return findChildren<QToolButton*>(); }
