#pragma once

#include "Features/Inspector/ListingBinding.h"
#include "Models/Listing/PropertyField.h"

#include <QHash>
#include <QObject>

#include <optional>

class FormSection;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// The rows in which the property's facts are typed, added to the caller's form section: one row
// per fact with its "Card" tick (half baths with a stepper, lot size with its unit), then the
// price. Facts are written as typed, at once. The price is written only once the user has edited
// it, so a stored price in some other form stays as it is until then.
class ListingFactsEditor : public QObject {
    Q_OBJECT
public:
    ListingFactsEditor(ListingBinding listing, FormSection& section);

    // Shows the listing as it stands; the price field keeps what the user is typing.
    void refresh();

    QLineEdit* field(PropertyField fact) const { return m_fields.value(fact); }
    QCheckBox* cardBox(PropertyField fact) const { return m_cards.value(fact); }
    QSpinBox* halfBathStepper() const { return m_stepper; }
    QComboBox* lotUnitMenu() const { return m_lotUnit; }
    QLineEdit* priceField() const { return m_price; }
    std::optional<double> priceAmount() const { return m_amount; }

private:
    void write(const std::function<void(Project&)>& change);
    void commitPrice();
    void showPrice(const QString& stored);

    ListingBinding m_listing;
    QHash<PropertyField, QLineEdit*> m_fields;
    QHash<PropertyField, QCheckBox*> m_cards;
    QSpinBox* m_stepper = nullptr;
    QComboBox* m_lotUnit = nullptr;
    QLineEdit* m_price = nullptr;
    std::optional<double> m_amount;
    bool m_refreshing = false;
};
