/*
 * Builds the fact rows and the price row, then keeps them in step with one listing through the
 * binding. Edits of a fact, its tick, the stepper or the unit go straight to write, and refresh
 * carries the stored values back into the widgets. The price takes a slower road: the field's
 * modified mark shows that an edit is pending, commitPrice reads it, and showPrice clears the
 * mark. m_amount holds the last amount understood, and m_refreshing tells the stepper that a
 * change came from refresh.
 */
#include "Features/Inspector/ListingFactsEditor.h"

#include "Features/Inspector/FormSection.h"
#include "Features/Inspector/ListingFacts.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/EditedText.h"
#include "Models/Listing/Project.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

// The section is the parent of this object, so the editor and its connections go when the section
// does.
ListingFactsEditor::ListingFactsEditor(ListingBinding listing, FormSection& section)
    : QObject(&section)
    , m_listing(std::move(listing))
{
    for (PropertyField fact : enumAllCases<PropertyField>()) {
        const QString title = enumLabel(fact);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto* field = new QLineEdit;
        field->setAccessibleName(title);
        line->addWidget(field, 1);
        EditedText::onChange(field, this, [this, fact](const QString& typed) {
            write([&](Project& project) { ListingFacts::text(project, fact) = typed; });
        });
        m_fields.insert(fact, field);

        if (fact == PropertyField::halfBaths) {
            m_stepper = new QSpinBox;
            m_stepper->setRange(0, ListingFacts::mostHalfBaths);
            m_stepper->setAccessibleName(QStringLiteral("Half baths stepper"));
            m_stepper->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
            m_stepper->setFixedWidth(44);
            // Only the arrows change the count; the field beside it takes typing.
            if (auto* count = m_stepper->findChild<QLineEdit*>())
                count->setReadOnly(true);
            connect(m_stepper, &QSpinBox::valueChanged, this, [this](int value) {
                if (!m_refreshing)
                    write([value](Project& project) { project.halfBaths = ListingFacts::halfBathsText(value); });
            });
            line->addWidget(m_stepper);
        } else if (fact == PropertyField::acreage) {
            m_lotUnit = new QComboBox;
            m_lotUnit->setAccessibleName(QStringLiteral("Lot size unit"));
            for (LotSizeUnit unit : enumAllCases<LotSizeUnit>())
                m_lotUnit->addItem(enumLabel(unit), QVariant::fromValue(int(unit)));
            m_lotUnit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            // activated comes only from a user's choice, so the index that refresh sets writes
            // nothing back.
            connect(m_lotUnit, &QComboBox::activated, this, [this](int index) {
                const auto unit = LotSizeUnit(m_lotUnit->itemData(index).toInt());
                // The stored text changes only if its meaning does: choosing acres while an
                // unknown unit text is stored leaves that text alone, because it already reads as
                // acres.
                write([unit](Project& project) {
                    if (ListingFacts::lotUnit(project.lotSizeUnit) != unit)
                        project.lotSizeUnit = ListingFacts::storedLotUnit(unit);
                });
            });
            line->addWidget(m_lotUnit);
        }

        auto* card = new QCheckBox(QStringLiteral("Card"));
        card->setAccessibleName(title + QStringLiteral(" on the card"));
        CheckedState::onChange(card, this, [this, fact](bool on) {
            write([&](Project& project) { ListingFacts::setOnCard(project, fact, on); });
        });
        line->addWidget(card);
        m_cards.insert(fact, card);
        section.addRow(title, row);
    }

    m_price = new QLineEdit;
    m_price->setAccessibleName(QStringLiteral("Price (optional)"));
    m_price->setPlaceholderText(QStringLiteral("e.g. $1,250,000"));
    connect(m_price, &QLineEdit::editingFinished, this, &ListingFactsEditor::commitPrice);
    // Typing is read when the edit ends; text set whole from outside the field (a screen reader,
    // a test tool) comes with no edit to end, and unmarked as modified, so it is read at once.
    EditedText::onChange(m_price, this, [this](const QString&) {
        if (m_price->isModified())
            return;
        // Setting text from code clears the modified mark, and commitPrice ignores an unmarked
        // field, so the mark has to be set before the call.
        m_price->setModified(true);
        commitPrice();
    });
    section.addRow(QStringLiteral("Price (optional)"), m_price);

    if (const Project* project = m_listing.get()) {
        // The amount comes first, since showPrice formats m_amount to compare it with the stored
        // text.
        m_amount = ListingFacts::priceAmount(project->price);
        showPrice(project->price);
    }
    refresh();
}

void ListingFactsEditor::write(const std::function<void(Project&)>& change)
{
    // Calling an empty std::function throws, so a binding without a setter drops the edit instead.
    if (m_listing.set)
        m_listing.set(change);
}

void ListingFactsEditor::refresh()
{
    const Project* project = m_listing.get ? m_listing.get() : nullptr;
    // With the listing gone, the widgets keep what they last showed.
    if (!project)
        return;
    m_refreshing = true;
    const LotSizeUnit unit = ListingFacts::lotUnit(project->lotSizeUnit);
    for (PropertyField fact : enumAllCases<PropertyField>()) {
        QLineEdit* field = m_fields.value(fact);
        const QString& stored = ListingFacts::text(*project, fact);
        EditedText::show(field, stored);
        field->setPlaceholderText(ListingFacts::placeholder(fact, unit));
        CheckedState::show(m_cards.value(fact), ListingFacts::onCard(*project, fact));
    }
    {
        // The stepper can show less than is stored: "12" half baths is clamped to 9. If that
        // change were signalled, its handler would write "9" over the typed "12".
        const QSignalBlocker quiet(m_stepper);
        m_stepper->setValue(std::clamp(ListingFacts::halfBaths(project->halfBaths), 0, ListingFacts::mostHalfBaths));
    }
    m_lotUnit->setCurrentIndex(m_lotUnit->findData(int(unit)));
    // The price the user is typing stays; a change made elsewhere shows once it is not.
    if (!m_price->isModified() && !m_price->hasFocus() && ListingFacts::priceText(m_amount) != project->price) {
        m_amount = ListingFacts::priceAmount(project->price);
        showPrice(project->price);
    }
    m_refreshing = false;
}

void ListingFactsEditor::showPrice(const QString& stored)
{
    // A stored price in another form than this editor writes is shown as it is stored.
    const QString formatted = ListingFacts::priceText(m_amount);
    // A stored "1250000" differs from the formatted "$1,250,000" and is therefore shown as it is,
    // while m_amount still holds 1250000.
    EditedText::show(m_price, formatted == stored || stored.isEmpty() ? formatted : stored);
    // Leaving the field without another edit then commits nothing.
    m_price->setModified(false);
}

void ListingFactsEditor::commitPrice()
{
    // editingFinished also comes when the field merely loses focus; without this test, passing
    // through would rewrite a stored price in this editor's form.
    if (!m_price->isModified())
        return;
    const std::optional<std::optional<double>> read = ListingFacts::readPrice(m_price->text());
    if (read)
        m_amount = *read;
    const QString text = ListingFacts::priceText(m_amount);
    // The modified mark is still set here, so a refresh set off by this write leaves the price
    // field alone. Unreadable text writes nothing.
    if (read)
        write([&text](Project& project) { project.price = text; });
    // Looked up after the write, as the listing may have changed or gone by then. After unreadable
    // text the field falls back to the stored price, or to the last amount if there is no listing.
    const Project* project = m_listing.get ? m_listing.get() : nullptr;
    showPrice(read || !project ? text : project->price);
}
