/*
 * Names the default card facts by their stored texts, and words one fact for a prompt by joining
 * fixed text to the typed value, which is never parsed as a number.
 */
#include "Models/Listing/PropertyField.h"

QSet<QString> defaultCardFacts()
{
    return {enumStored(PropertyField::beds), enumStored(PropertyField::baths), enumStored(PropertyField::halfBaths),
            enumStored(PropertyField::sqft)};
}

QString aiPhrase(PropertyField field, const QString& value, LotSizeUnit lotUnit)
{
    switch (field) {
    case PropertyField::beds: return value + QStringLiteral(" bedrooms");
    case PropertyField::baths: return value + QStringLiteral(" bathrooms");
    case PropertyField::halfBaths:
        // Only the exact text "1" takes the singular; "1.0" becomes "1.0 half baths".
        return value == QStringLiteral("1") ? QStringLiteral("1 half bath") : value + QStringLiteral(" half baths");
    case PropertyField::sqft: return value + QStringLiteral(" square feet");
    // An overload taking the unit first, not recursion; no other case reads lotUnit.
    case PropertyField::acreage: return aiPhrase(lotUnit, value);
    case PropertyField::garages: return value + QStringLiteral("-car garage");
    case PropertyField::yearBuilt: return QStringLiteral("built in ") + value;
    }
    return value;
}
