/*
 * Builds the row of sort segments, the sections toggle and the hint, and reports the user's
 * choices as signals. The bar stores no choice itself: the owner passes the current state to
 * refresh(), which sets the checked segment, the toggle and the hint from it.
 */
#include "Features/MediaGrid/GridSortBar.h"

#include "Features/Shared/AccessibleRole.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/GridGlyph.h"
#include "Features/Shared/TextTone.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

}  // namespace

GridSortBar::GridSortBar(QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this)), m_sections(new QToolButton), m_hint(new QLabel)
{
    setObjectName(QStringLiteral("gridSortBar"));
    // Widgets made without a parent here get one when their layout takes them in, so the bar ends
    // up owning them.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Sort"));
    title->setFont(sized(title->font(), 11));
    TextTone::set(title, TextTone::of(title, TextTone::secondary));
    row->addWidget(title);

    auto* segments = new QWidget;
    segments->setAccessibleName(QStringLiteral("Sort"));
    AccessibleRole::assign(segments, AccessibleRole::Kind::tabList);
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    m_group->setExclusive(false);  // a stored sort naming no case shows no segment
    for (const auto& entry : enumEntries<InventorySort>()) {
        auto* button = new QToolButton;
        button->setText(enumLabel(entry.value));
        button->setCheckable(true);
        AccessibleRole::assign(button, AccessibleRole::Kind::tab);
        button->setFont(sized(button->font(), 11));
        button->setAutoRaise(false);
        segmentRow->addWidget(button);
        m_segments.insert(entry.value, button);
        // The sort is captured by value because the handler outlives the loop. The new checked
        // state is ignored: a press on the segment already chosen also reports that sort.
        CheckedState::onChange(button, this, [this, sort = entry.value](bool) { emit sortChosen(sort); });
    }
    row->addWidget(segments);

    m_sections->setText(QStringLiteral("Sections"));
    m_sections->setCheckable(true);
    m_sections->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_sections->setFont(sized(m_sections->font(), 11));
    m_sections->setIcon(GridGlyph::icon(QStringLiteral("rectangle.grid.1x2"), TextTone::of(this, 0.85), 12));
    CheckedState::onChange(m_sections, this, [this](bool on) { emit sectionsToggled(on); });
    row->addWidget(m_sections);

    m_hint->setTextFormat(Qt::PlainText);
    row->addWidget(m_hint);
    row->addStretch(1);
}

void GridSortBar::refresh(const QString& sortRaw, bool sections, bool listingHasTags, bool tagCaptureArmed,
                          bool displayIsVirtual)
{
    const std::optional<InventorySort> sort = InventoryOrder::sortNamed(sortRaw);
    // An empty optional equals no key, so an unknown stored name leaves the segments all
    // unchecked.
    for (auto it = m_segments.cbegin(); it != m_segments.cend(); ++it)
        CheckedState::show(it.value(), sort == it.key());
    // The zone segment stays while it is the current sort even without tags; otherwise the active
    // order would have no segment to show it.
    m_segments.value(InventorySort::zone)->setVisible(listingHasTags || sort == InventorySort::zone);
    CheckedState::show(m_sections, sections);

    // An armed tag capture comes first, since it changes what the next key press does; the display
    // order hint waits until it ends.
    if (tagCaptureArmed) {
        m_hint->setText(tagHint);
        m_hint->setFont(sized(m_hint->font(), 10, QFont::Medium));
        TextTone::set(m_hint, QColor::fromRgbF(0.35f, 0.66f, 0.6f));
    } else if (displayIsVirtual) {
        m_hint->setText(virtualHint);
        // sized() also sets the weight back to normal, which undoes the medium weight left by the
        // tag hint.
        m_hint->setFont(sized(m_hint->font(), 10));
        TextTone::set(m_hint, TextTone::of(this, TextTone::tertiary));
    } else {
        m_hint->clear();
    }
    // A hidden label takes no room in the layout, so an empty hint leaves no gap.
    m_hint->setVisible(!m_hint->text().isEmpty());
}

QString GridSortBar::hint() const { return m_hint->text(); }
