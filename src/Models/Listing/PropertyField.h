#pragma once

#include "Models/Listing/LotSizeUnit.h"
#include "Platform/EnumTable.h"

#include <QSet>
#include <QString>

// The facts a listing stores as free text. The table's order is also the order of the facts
// line; a listing keeps its card facts as the stored texts, not as cases.
enum class PropertyField { beds, baths, halfBaths, sqft, acreage, garages, yearBuilt };

template <>
struct EnumTraits<PropertyField> {
    static constexpr EnumEntry<PropertyField> entries[] = {
        {PropertyField::beds, "beds", "Beds"},
        {PropertyField::baths, "baths", "Baths"},
        {PropertyField::halfBaths, "halfBaths", "Half Baths"},
        {PropertyField::sqft, "sqft", "Sq Ft"},
        {PropertyField::acreage, "acreage", "Lot Size"},
        {PropertyField::garages, "garages", "Garages"},
        {PropertyField::yearBuilt, "yearBuilt", "Year Built"},
    };
};

// The card facts of a new listing and of a stored one that has none.
QSet<QString> defaultCardFacts();

// One fact, as typed, worded for language-model prompts.
QString aiPhrase(PropertyField field, const QString& value, LotSizeUnit lotUnit);
