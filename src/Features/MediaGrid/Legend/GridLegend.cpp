/*
 * Shows a strip with two toggles, each with a panel beside them: key chips and badge glyphs, of
 * which at most one is open. Whether the keys are open is kept in Defaults and so is shared
 * between grids, while the badges' flag belongs to this legend. A toggle changes that state and
 * then calls refresh, which copies it to the widgets. attach ties the legend to a grid, whose
 * refreshed signal leads to setMode, and that rebuilds the chips when needed and refreshes as
 * well.
 */
#include "Features/MediaGrid/Legend/GridLegend.h"

#include "Features/MediaGrid/Editing/GridKeyMap.h"
#include "Features/MediaGrid/GridSettings.h"
#include "Features/MediaGrid/Legend/LegendBadgeView.h"
#include "Features/MediaGrid/Legend/LegendChipView.h"
#include "Features/MediaGrid/Legend/LegendKeys.h"
#include "Features/MediaGrid/Legend/LegendToggle.h"
#include "Features/MediaGrid/MediaGridView.h"
#include "Features/Shared/FaintDivider.h"
#include "Features/Shared/TextTone.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/ReferenceCard.h"
#include "Platform/Defaults.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A panel: one row of items, 14 apart after 8 of leading space, scrolled sideways without bars.
QScrollArea* panel(QHBoxLayout*& row, const QString& name)
{
    auto* scroll = new QScrollArea;
    auto* content = new QWidget;
    row = new QHBoxLayout(content);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(14);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The layout has to be in place before the content is handed over. setWidget also switches on
    // the content's background fill, so the call that clears it must come afterwards.
    scroll->setWidget(content);
    // The strip's own ground shows through the panel (the scroll area fills its content's).
    content->setAutoFillBackground(false);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setAccessibleName(name);
    scroll->setFixedHeight(22);
    return scroll;
}

}  // namespace

GridLegend::GridLegend(GridMode mode, bool aiTagging, Defaults& defaults, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_mode(mode)
    , m_aiTagging(aiTagging)
    , m_keysToggle(new LegendToggle(QStringLiteral("keyboard"), QStringLiteral("KEYS")))
    , m_badgesToggle(new LegendToggle(QStringLiteral("tag"), QStringLiteral("BADGES")))
{
    setObjectName(QStringLiteral("gridLegend"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(faintDivider(this));

    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);
    row->addWidget(m_keysToggle, 0, Qt::AlignVCenter);
    row->addWidget(m_badgesToggle, 0, Qt::AlignVCenter);
    // panel returns its row through the first argument, so m_chipRow is set here and must be
    // before rebuildChips runs. The badge row can stay local because the badges are filled in once
    // and do not depend on the mode.
    m_keysPanel = panel(m_chipRow, QStringLiteral("Keys"));
    QHBoxLayout* badgeRow = nullptr;
    m_badgesPanel = panel(badgeRow, QStringLiteral("Badges"));
    row->addWidget(m_keysPanel, 1);
    row->addWidget(m_badgesPanel, 1);
    row->addStretch(0);
    column->addLayout(row);

    for (const ReferenceCard::GlyphEntry& entry : ReferenceCard::glyphs()) {
        auto* item = new LegendBadgeView(entry);
        badgeRow->addWidget(item);
        m_badges.append(item);
    }
    rebuildChips();

    connect(m_keysToggle, &QAbstractButton::clicked, this, &GridLegend::toggleKeys);
    connect(m_badgesToggle, &QAbstractButton::clicked, this, &GridLegend::toggleBadges);
    refresh();
}

GridLegend* GridLegend::attach(MediaGridView& grid, Defaults& defaults)
{
    // Read afresh on each call, since the grid's listing can change. With no listing function, or
    // a null listing, the answer is false.
    const auto walkthroughKeys = [&grid] {
        const Project* listing = grid.binding().listing ? grid.binding().listing() : nullptr;
        return listing && GridKeyMap::aiTagging(grid.inputs(), *listing);
    };
    auto* legend = new GridLegend(grid.mode(), walkthroughKeys(), defaults);
    grid.setRowWidget(MediaGridView::Row::legend, legend);
    // The legend is the connection's context and the grid its sender, so the connection ends when
    // either is destroyed and the captured pointer and reference are not used after that.
    connect(&grid, &MediaGridView::refreshed, legend,
            [legend, &grid, walkthroughKeys] { legend->setMode(grid.mode(), walkthroughKeys()); });
    return legend;
}

void GridLegend::setMode(GridMode mode, bool aiTagging)
{
    // Rebuilds the chip widgets only when something they depend on has changed, as this runs on
    // every refresh of the grid. The refresh below is unconditional, because another grid may have
    // changed the shared keys setting meanwhile.
    if (mode != m_mode || aiTagging != m_aiTagging) {
        m_mode = mode;
        m_aiTagging = aiTagging;
        rebuildChips();
    }
    refresh();
}

bool GridLegend::keysOpen() const
{
    // With nothing stored yet, the keys start open.
    return m_defaults.boolValue(GridSettings::legendExpandedKey).value_or(true);
}

QWidget* GridLegend::keysPanel() const
{
    return m_keysPanel;
}

QWidget* GridLegend::badgesPanel() const
{
    return m_badgesPanel;
}

// Opening the keys in any grid closes this grid's badges.
bool GridLegend::badgesOpen() const
{
    return m_badgesOpen && !keysOpen();
}

void GridLegend::toggleKeys()
{
    const bool open = !keysOpen();
    m_defaults.setBool(GridSettings::legendExpandedKey, open);
    // Closing the keys leaves the badges' flag alone. If the badges were open here when another
    // grid opened the keys, closing the keys here shows the badges again.
    if (open)
        m_badgesOpen = false;
    refresh();
}

void GridLegend::toggleBadges()
{
    // Negates what is shown, not the raw flag. The flag can still be true while keys opened in
    // another grid hide the badges; a click then gives true, closes the keys and shows the badges,
    // where flipping the flag would have left them hidden.
    m_badgesOpen = !badgesOpen();
    if (m_badgesOpen)
        m_defaults.setBool(GridSettings::legendExpandedKey, false);
    refresh();
}

void GridLegend::rebuildChips()
{
    // Deleting a widget also takes it out of its layout, so m_chipRow needs no cleaning. The list
    // must be cleared, or the next rebuild would delete the same views twice.
    qDeleteAll(m_chips);
    m_chips.clear();
    for (const LegendChip& chip : LegendKeys::chips(m_mode, m_aiTagging)) {
        auto* view = new LegendChipView(chip);
        m_chipRow->addWidget(view);
        m_chips.append(view);
    }
}

void GridLegend::refresh()
{
    // Both states are read before any widget changes; since badgesOpen is false whenever the keys
    // are open, the two panels are never shown together.
    const bool keys = keysOpen();
    const bool badges = badgesOpen();
    m_keysToggle->setOpen(keys);
    m_badgesToggle->setOpen(badges);
    m_keysPanel->setVisible(keys);
    m_badgesPanel->setVisible(badges);
}

void GridLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Paints the strip's faint ground behind the children; the panels are set not to fill their
    // own backgrounds, so it shows through them too.
    painter.fillRect(rect(), TextTone::of(this, 0.05));
}
