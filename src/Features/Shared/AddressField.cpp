/*
 * Line edit that shows geocoder suggestions in a frame placed under it. Typing goes to the
 * completer, whose change signal rebuilds the frame's rows; focus changes decide again whether it
 * shows. A clicked row goes through the pick, which writes the text without asking the geocoder
 * again. The frame is a child of the window rather than of the field, so the field must position,
 * reparent and delete it itself.
 */
#include "Features/Shared/AddressField.h"

#include "Features/Shared/AddressCompleter.h"
#include "Features/Shared/AddressSuggestionRow.h"

#include <QFocusEvent>
#include <QFrame>
#include <QStringList>
#include <QVBoxLayout>

AddressField::AddressField(QWidget* parent)
    : AddressField(AddressCompleter::standardGeocoder(), parent)
{
}

AddressField::AddressField(std::shared_ptr<const Geocoder> geocoder, QWidget* parent)
    : QLineEdit(parent)
    , m_completer(new AddressCompleter(std::move(geocoder), this))
{
    setPlaceholderText(QStringLiteral("Address"));
    setAccessibleName(QStringLiteral("Address"));
    connect(this, &QLineEdit::textChanged, this, &AddressField::textChangedTo);
    connect(m_completer, &AddressCompleter::resultsChanged, this, &AddressField::refreshBox);
}

// If the window went first it took the box along; the QPointer then reads null, which delete
// accepts.
AddressField::~AddressField()
{
    // The box lives in the window, beside the field.
    delete m_box;
}

void AddressField::textChangedTo(const QString& text)
{
    if (m_suppress) {
        m_suppress = false;
        return;
    }
    m_completer->update(text);
}

void AddressField::pick(const QString& title, const QString& subtitle)
{
    const QString text = pickedText(title, subtitle);
    // Only a change of the text comes back through the change handler; a flag set for a pick
    // that changes nothing would swallow the next keystroke instead.
    m_suppress = text != this->text();
    setText(text);
    // With no results the refresh only hides the box and deletes no rows, so the row whose click
    // led here outlives its own signal.
    m_completer->clearResults();
    clearFocus();
    refreshBox();
    emit picked(text);
}

// "12 Oak St" and "Austin, TX, United States" give "12 Oak St, Austin, TX". A country counts only
// with the comma before it, so a lone "USA" stays.
QString AddressField::pickedText(const QString& title, const QString& subtitle)
{
    QStringList parts;
    for (const QString& part : {title, subtitle})
        if (!part.isEmpty())
            parts.append(part);
    QString text = parts.join(QStringLiteral(", "));
    for (const QString& country : {QStringLiteral(", United States"), QStringLiteral(", USA")})
        if (text.endsWith(country))
            text.chop(country.size());
    return text;
}

QString AddressField::streetPart(const QString& address)
{
    const qsizetype comma = address.indexOf(u',');
    return (comma < 0 ? address : address.left(comma)).trimmed();
}

bool AddressField::isShowingSuggestions() const
{
    return m_box && m_box->isVisible();
}

QList<QAbstractButton*> AddressField::suggestionRows() const
{
    QList<QAbstractButton*> rows;
    if (m_box)
        for (AddressSuggestionRow* row : m_box->findChildren<AddressSuggestionRow*>())
            rows.append(row);
    return rows;
}

void AddressField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    refreshBox();
}

void AddressField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    refreshBox();
}

void AddressField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeBox();
}

void AddressField::hideEvent(QHideEvent* event)
{
    QLineEdit::hideEvent(event);
    if (m_box)
        m_box->hide();
}

void AddressField::refreshBox()
{
    const QList<AddressSuggestion>& results = m_completer->results();
    // Answers and focus changes both end up here, so an answer that arrives after the user has
    // left the field opens nothing.
    if (!hasFocus() || results.isEmpty() || !isVisible()) {
        if (m_box)
            m_box->hide();
        return;
    }
    QWidget* host = window();
    if (!m_box) {
        m_box = new QFrame(host);
        m_box->setObjectName(QStringLiteral("addressSuggestions"));
        m_box->setAccessibleName(QStringLiteral("Address suggestions"));
        m_box->setStyleSheet(QStringLiteral("QFrame#addressSuggestions { background: palette(base); border: 1px solid "
                                            "rgba(255, 255, 255, 0.18); border-radius: 6px; }"));
        auto* layout = new QVBoxLayout(m_box);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(0);
    } else if (m_box->parentWidget() != host) {
        // The field has moved to another window since the box was built. setParent hides the box,
        // and the show below brings it back.
        m_box->setParent(host);
    }
    QLayout* layout = m_box->layout();
    // takeAt hands over the layout item, and deleting that does not delete its widget, so both are
    // deleted here.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < std::min<qsizetype>(results.size(), maxSuggestions); ++i) {
        auto* row = new AddressSuggestionRow(results[i], m_box);
        // The suggestion is captured by value because picking clears the list it came from.
        connect(row, &QAbstractButton::clicked, this, [this, suggestion = results[i]] {
            pick(suggestion.title, suggestion.subtitle);
        });
        layout->addWidget(row);
        auto* line = new QFrame(m_box);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.12);"));
        layout->addWidget(line);
    }
    placeBox();
    m_box->show();
    m_box->raise();
}

void AddressField::placeBox()
{
    if (!m_box || !m_box->parentWidget())
        return;
    // The width is fixed before adjustSize so that the height is worked out for it. The box then
    // goes 2 pixels below the field, in its parent's coordinates: for a field 24 high, 26 below
    // the field's top.
    m_box->setFixedWidth(width());
    m_box->adjustSize();
    m_box->move(mapTo(m_box->parentWidget(), QPoint(0, height() + 2)));
}
