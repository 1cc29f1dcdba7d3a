/*
 * Shows the current choice on a button and, while open, a popover whose rows are built from the
 * choices and the typed query. Typing, new choices from the caller and opening all lead to the
 * same full rebuild of the rows. Clicks and Return end in one choosing step that closes the
 * popover before it tells the caller. The search field and list pointers are set only while a
 * popover exists and are cleared together with it. The picker does not change its own selection:
 * the caller has to answer a choice or a pin with fresh choices.
 */
#include "Features/Shared/ProfilePicker.h"

#include "Features/Shell/AppStyle.h"
#include "Features/Shared/InspectorGlyph.h"
#include "Features/Shared/PopoverWindow.h"
#include "Features/Shared/PopupPlacement.h"
#include "Features/Shared/TextTone.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

QColor secondary(const QWidget* widget) { return TextTone::of(widget, TextTone::secondary); }

}  // namespace

ProfilePicker::ProfilePicker(QString title, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_button(new QPushButton(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_button, 1);
    m_button->setAccessibleName(m_title);
    m_button->setMinimumWidth(120);
    m_button->setLayoutDirection(Qt::RightToLeft);  // the chevron after the name
    m_button->setIcon(InspectorGlyph::icon(QStringLiteral("chevron.up.chevron.down"), secondary(this), 10));
    m_button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 3px 8px; }"));
    connect(m_button, &QPushButton::clicked, this, &ProfilePicker::open);
    // Gives the button its text, tooltip and tone before the caller has supplied anything.
    setChoices({});
}

void ProfilePicker::setChoices(ProfileChoices choices)
{
    m_choices = std::move(choices);
    const QString name = m_choices.selectedName();
    // The name gets the button's width less 40, but never under 120: a 300 wide button leaves 260,
    // a 130 wide one still 120. The tooltip and the accessible description below carry the full
    // name.
    const QString shown = m_button->fontMetrics().elidedText(name, Qt::ElideRight, std::max(120, m_button->width() - 40));
    m_button->setText(shown);
    m_button->setToolTip(name);
    m_button->setAccessibleDescription(name);
    QPalette tone = m_button->palette();
    QColor text = palette().color(QPalette::WindowText);
    if (!m_choices.selection)
        text = secondary(this);
    tone.setColor(QPalette::ButtonText, text);
    m_button->setPalette(tone);
    // The query is kept, so an open list stays filtered while the caller's data changes under it.
    if (m_popover)
        rebuildList();
}

void ProfilePicker::open()
{
    // One popover at a time; a second click on the button while it is open changes nothing.
    if (m_popover)
        return;
    m_query.clear();
    auto* popover = new PopoverWindow(this, [this] { forget(); });
    popover->setAccessibleName(m_title + QStringLiteral(" picker"));
    popover->setFixedSize(popoverSize);
    auto* column = new QVBoxLayout(popover);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(10, 8, 10, 8);
    searchRow->setSpacing(6);
    auto* glass = new QLabel;
    glass->setPixmap(InspectorGlyph::icon(QStringLiteral("magnifyingglass"), secondary(this), 13).pixmap(13, 13));
    searchRow->addWidget(glass);
    m_search = new QLineEdit;
    m_search->setFrame(false);
    m_search->setPlaceholderText(ProfileChoices::searchPlaceholder(m_title));
    m_search->setAccessibleName(ProfileChoices::searchPlaceholder(m_title));
    // The query is mirrored in a member so that rebuilds not caused by typing, and the quick add,
    // use the same text.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text;
        rebuildList();
    });
    connect(m_search, &QLineEdit::returnPressed, this, &ProfilePicker::returnPressed);
    searchRow->addWidget(m_search, 1);
    column->addLayout(searchRow);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

    auto* scroll = new QScrollArea;
    scroll->setFocusPolicy(Qt::NoFocus);  // the keyboard goes from the field to the rows
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* listArea = new QWidget;
    m_list = new QVBoxLayout(listArea);
    m_list->setContentsMargins(6, 4, 6, 6);
    m_list->setSpacing(0);
    // The stretch stays the last item and keeps a short list packed at the top. It has no widget,
    // so listRows passes over it.
    m_list->addStretch(1);
    scroll->setWidget(listArea);
    column->addWidget(scroll, 1);

    m_popover = popover;
    // Filled before it is shown, so the popover comes up with its rows in place.
    rebuildList();
    popover->popUp(PopupPlacement::below(m_button, popover->size()));
    // Typing starts at once: the field takes the focus once the popover is up.
    QTimer::singleShot(0, m_search, [search = m_search] { search->setFocus(Qt::PopupFocusReason); });
}

void ProfilePicker::close()
{
    if (m_popover)
        m_popover->hide();
}

void ProfilePicker::forget()
{
    // The popover may be handling the click that closed it, so it goes later.
    if (m_popover)
        m_popover->deleteLater();
    // Cleared by hand because the popover lives on until the event loop deletes it, and the
    // guarded pointer would stay set until then, making open() return early. The field and the
    // list belong to the popover and would dangle once it is deleted.
    m_popover = nullptr;
    m_search = nullptr;
    m_list = nullptr;
}

QList<QWidget*> ProfilePicker::listRows() const
{
    // A list of its own, which lets rebuildList take rows out of the layout while it walks through
    // them.
    QList<QWidget*> rows;
    if (!m_list)
        return rows;
    for (int i = 0; i < m_list->count(); ++i)
        if (QWidget* row = m_list->itemAt(i)->widget(); row && !row->property("retired").toBool())
            rows.append(row);
    return rows;
}

void ProfilePicker::rebuildList()
{
    if (!m_list)
        return;
    // Whether adding is on offer follows from the callback alone, whatever the caller put in the
    // choices. It is read at each rebuild since the callback is a public field that may be set
    // later than the choices.
    m_choices.canAdd = bool(onAdd);
    // A row may be the sender of the click that brought this rebuild about, so it goes later.
    for (QWidget* row : listRows()) {
        row->setProperty("retired", true);
        // A row taken out of the layout is still a child of the list area until it is deleted;
        // left visible, it would be painted among the new rows.
        row->hide();
        m_list->removeWidget(row);
        row->deleteLater();
    }
    // Inserting at a counted position from 0 puts the new rows in order and ahead of the stretch.
    int at = 0;
    for (const ProfileChoices::Row& row : m_choices.rows(m_query))
        m_list->insertWidget(at++, makeRow(row));
}

// Builds the widget for one row. Headers and "No matches" are plain labels that take no click; the
// other kinds get a button across the row, and profiles may get a star beside it. The kind is left
// on the widget as the "rowKind" property.
QWidget* ProfilePicker::makeRow(const ProfileChoices::Row& row)
{
    using Kind = ProfileChoices::Row::Kind;
    const QColor tint = AppStyle::accent();
    if (row.kind == Kind::header || row.kind == Kind::noMatches) {
        auto* label = new QLabel(row.label);
        // Names are the user's own text; without this a label would render one that looks like
        // markup as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(6, row.kind == Kind::header ? 8 : 6, 6, 3);
        if (row.kind == Kind::header) {
            QFont font = label->font();
            font.setPixelSize(11);
            font.setWeight(QFont::DemiBold);
            label->setFont(font);
        }
        TextTone::set(label, secondary(this));
        label->setProperty("rowKind", int(row.kind));
        return label;
    }
    auto* line = new QWidget;
    line->setProperty("rowKind", int(row.kind));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* pick = new QPushButton;
    pick->setFlat(true);
    pick->setAutoDefault(true);  // Return picks the focused row, as Space does
    pick->setCursor(Qt::PointingHandCursor);
    pick->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px 6px; border: none; }"));
    pick->setAccessibleName(row.label);
    // The button has no text of its own; labels laid out inside it carry the name and the marks.
    // They let the mouse through so that a click on them reaches the button.
    auto* text = new QHBoxLayout(pick);
    text->setContentsMargins(6, 0, 6, 0);
    auto* name = new QLabel(row.label);
    name->setTextFormat(Qt::PlainText);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->addWidget(name, 1);
    // A push button takes its size hint from its own text and icon, not from a layout inside it,
    // so the height has to come from the label.
    pick->setMinimumHeight(name->sizeHint().height() + 8);
    if (row.kind == Kind::add) {
        auto* plus = new QLabel;
        plus->setPixmap(InspectorGlyph::icon(QStringLiteral("plus.circle.fill"), tint, 13).pixmap(13, 13));
        plus->setAttribute(Qt::WA_TransparentForMouseEvents);
        text->insertWidget(0, plus);
        TextTone::set(name, tint);
        connect(pick, &QPushButton::clicked, this, &ProfilePicker::quickAdd);
    } else {
        if (row.isOn) {
            auto* check = new QLabel;
            check->setPixmap(InspectorGlyph::icon(QStringLiteral("checkmark"), tint, 12).pixmap(12, 12));
            check->setAttribute(Qt::WA_TransparentForMouseEvents);
            text->addWidget(check);
            pick->setAccessibleDescription(QStringLiteral("chosen"));
        }
        // Copied because the row is gone by the time of the click. The none row has no id, so
        // picking it reports an empty choice.
        const std::optional<QUuid> id = row.id;
        connect(pick, &QPushButton::clicked, this, [this, id] { choose(id); });
    }
    layout->addWidget(pick, 1);
    // Only profile rows carry an id, so the none and add rows never get a star. A callback set
    // after the list was built shows its stars at the next rebuild.
    if (row.id && onTogglePin) {
        auto* star = new QToolButton;
        star->setAutoRaise(true);
        star->setIcon(InspectorGlyph::icon(row.pinned ? QStringLiteral("star.fill") : QStringLiteral("star"),
                                           row.pinned ? QColor(Qt::yellow) : secondary(this), 12));
        star->setAccessibleName((row.pinned ? QStringLiteral("Unpin ") : QStringLiteral("Pin ")) + row.label);
        const QUuid id = *row.id;
        // Pinning leaves the popover open. The callback is tested again as it may have been
        // cleared since the star was made.
        connect(star, &QToolButton::clicked, this, [this, id] {
            if (onTogglePin)
                onTogglePin(id);
        });
        layout->addWidget(star);
    }
    return line;
}

void ProfilePicker::choose(std::optional<QUuid> id)
{
    // Closed first: the caller's write redraws the picker.
    close();
    if (onChoose)
        onChoose(id);
}

// The caller creates the profile while the popover is still open. If it returns no id, the popover
// and the typed name stay for another try; otherwise the new profile is chosen like any other.
void ProfilePicker::quickAdd()
{
    if (!onAdd)
        return;
    const std::optional<QUuid> id = onAdd(ProfileChoices::trimmed(m_query));
    if (id)
        choose(*id);
}

void ProfilePicker::returnPressed()
{
    // Refreshed here too, so Return goes by the callback as it stands now and not as it was at the
    // last rebuild.
    m_choices.canAdd = bool(onAdd);
    const ProfileChoices::ReturnAction action = m_choices.onReturn(m_query);
    switch (action.kind) {
    case ProfileChoices::ReturnAction::Kind::choose: choose(action.id); break;
    case ProfileChoices::ReturnAction::Kind::add: quickAdd(); break;
    case ProfileChoices::ReturnAction::Kind::nothing: break;
    }
}
