/*
 * Shows how many items are selected and offers the actions that fit the selection and the grid's
 * mode. The constructor builds all the buttons once; refresh then only shows or hides them from
 * the surface's current state. Clicks go to the bulk edits, the auto pick or the surface, and
 * those that clear the selection end in afterClearing, which refreshes the bar and emits
 * selectionCleared. The bar connects to no selection signal itself, so its owner has to call
 * refresh when the selection changes.
 */
#include "Features/MediaGrid/Editing/SelectionBar.h"

#include "Features/Shell/AppStyle.h"
#include "Features/MediaGrid/Editing/AutoPickBest.h"
#include "Features/MediaGrid/Editing/GridBulkEdits.h"
#include "Features/MediaGrid/Editing/GridListing.h"
#include "Features/MediaGrid/Editing/GridSurface.h"
#include "Features/Shared/EditorGlyph.h"
#include "Features/Shared/GlyphIcon.h"
#include "Features/Shared/TextTone.h"
#include "Features/Shared/TrimWindowTarget.h"
#include "Models/Listing/Project.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// The trim window's symbol: a span marked out on a timeline.
QIcon trimIcon(QColor colour)
{
    // Sizes are fractions of the box: at 12 wide the line is 1 thick and the block is 6 by 4.8,
    // starting 3 from the left. The colour is captured by value, so the painter does not depend on
    // this call's argument.
    return glyphIcon(14, [colour](QPainter& painter, const QRectF& box) {
        painter.setPen(QPen(colour, box.width() / 12));
        const double w = box.width();
        painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
        painter.fillRect(QRectF(box.left() + w * 0.25, box.top() + w * 0.3, w * 0.5, w * 0.4), colour);
    });
}

}  // namespace

SelectionBar::SelectionBar(GridListing& listing, GridSurface& surface, GridBulkEdits& edits, AutoPickBest& autoPick,
                           std::function<RenderFormat()> editingFormat, QWidget* parent)
    : QWidget(parent)
    , m_listing(listing)
    , m_surface(surface)
    , m_edits(edits)
    , m_autoPick(autoPick)
    , m_editingFormat(std::move(editingFormat))
    , m_count(new QLabel)
{
    setObjectName(QStringLiteral("selectionBar"));
    // The layout has to be in place before the first addButton, which adds to layout(). The order
    // of the calls is the order from left to right.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    QFont callout = m_count->font();
    callout.setPixelSize(12);
    callout.setWeight(QFont::Medium);
    m_count->setFont(callout);
    m_count->setTextFormat(Qt::PlainText);
    row->addWidget(m_count);
    row->addStretch(1);

    m_aiCut = addButton(QStringLiteral("AI Cut"), QStringLiteral("wand.and.stars"));
    m_trim = addButton(QStringLiteral("Trim Clip"));
    m_trim->setIcon(trimIcon(AppStyle::accent()));
    QPalette tinted = m_trim->palette();
    tinted.setColor(QPalette::ButtonText, AppStyle::accent());
    m_trim->setPalette(tinted);
    // Where the trim window cannot open, the button stays in place but disabled, and its tooltip
    // gives the reason.
    m_trim->setEnabled(TrimWindow::opens);
    if (!TrimWindow::opens)
        m_trim->setToolTip(TrimWindow::unavailable);
    m_removeFromCut = addButton(QStringLiteral("Remove from cut"));
    m_remove = addButton(QStringLiteral("Remove"));
    m_delete = addButton(QStringLiteral("Delete from Project"));
    QPalette destructive = m_delete->palette();
    destructive.setColor(QPalette::ButtonText, QColor(255, 105, 97));
    m_delete->setPalette(destructive);
    m_done = addButton(QStringLiteral("Done"));

    connect(m_aiCut, &QPushButton::clicked, this, [this] {
        // The clip is looked up again at the click, so a selection or listing changed since the
        // last refresh cannot send a stale id. Without a format callback the cut is made for 16:9.
        if (const std::optional<QUuid> clip = singleClip())
            m_autoPick.run(*clip, m_editingFormat ? m_editingFormat() : RenderFormat::horizontal16x9);
    });
    connect(m_trim, &QPushButton::clicked, this, [this] {
        if (const std::optional<QUuid> clip = singleClip())
            m_surface.openTrim(*clip);
    });
    // Both buttons do the same; refresh shows the one whose wording fits the mode.
    for (QPushButton* remove : {m_removeFromCut, m_remove})
        connect(remove, &QPushButton::clicked, this, [this] {
            m_edits.bulkRemove();
            afterClearing();
        });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        m_edits.bulkDelete();
        afterClearing();
    });
    connect(m_done, &QPushButton::clicked, this, [this] {
        m_surface.clearSelection();
        afterClearing();
    });
    // Sets the first visibility; without it, every button would show whatever the mode.
    refresh();
}

QPushButton* SelectionBar::addButton(const QString& text, const QString& symbol)
{
    auto* button = new QPushButton(text);
    QFont small = button->font();
    small.setPixelSize(11);
    button->setFont(small);
    if (!symbol.isEmpty())
        button->setIcon(EditorGlyph::icon(symbol, TextTone::of(this, TextTone::secondary), 14));
    button->setFocusPolicy(Qt::NoFocus);  // the grid keeps the keyboard
    // The layout gives the button its parent, so the bar owns it from here on.
    layout()->addWidget(button);
    return button;
}

std::optional<QUuid> SelectionBar::singleClip() const
{
    const QSet<QUuid> selected = m_surface.selection();
    const Project* listing = m_listing.listing();
    // Gives an id only for exactly one selected item that the listing still holds as a video; two
    // clips, a still or a listing that is gone give none.
    if (selected.size() != 1 || !listing)
        return std::nullopt;
    const QUuid id = *selected.cbegin();
    const auto found = std::ranges::find(listing->photos, id, &ProjectPhoto::id);
    if (found == listing->photos.end() || found->kind != MediaKind::video)
        return std::nullopt;
    return id;
}

QString SelectionBar::countText() const
{
    return m_count->text();
}

void SelectionBar::refresh()
{
    const qsizetype count = m_surface.selection().size();
    setVisible(count > 0);
    m_count->setText(QString::number(count) + QStringLiteral(" selected"));
    const bool clip = singleClip().has_value();
    m_aiCut->setVisible(clip);
    m_trim->setVisible(clip);
    const GridMode mode = m_surface.inputs().mode();
    // Curation offers only "Remove from cut", the inventory only the delete button, and the Clip
    // Factory and footage room both "Remove" and delete.
    m_removeFromCut->setVisible(mode == GridMode::curation);
    m_remove->setVisible(mode == GridMode::clipFactory || mode == GridMode::footageRoom);
    m_delete->setVisible(mode != GridMode::curation);
}

void SelectionBar::afterClearing()
{
    // Refreshed before the signal, so listeners find the bar up to date. It rereads the selection
    // instead of assuming that it is empty.
    refresh();
    emit selectionCleared();
}

void SelectionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TextTone::of(this, 0.06));
}
