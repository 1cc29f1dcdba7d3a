/*
 * Pins the stored texts of the property fields, the default card facts and the phrases built from
 * a field, its value and the lot unit. The stored texts are part of saved listings, so renaming
 * one would change what older data means.
 */
#include "Models/Listing/PropertyField.h"

#include "Platform/Json.h"

#include <gtest/gtest.h>

TEST(PropertyFieldTest, orderStoredTextsAndDefaultCardFacts)
{
    QStringList stored;
    for (PropertyField field : enumAllCases<PropertyField>())
        stored.append(enumStored(field));
    EXPECT_EQ(stored, (QStringList{"beds", "baths", "halfBaths", "sqft", "acreage", "garages", "yearBuilt"}));
    // Compared as a set, so the order of the default facts carries no meaning.
    EXPECT_EQ(defaultCardFacts(), (QSet<QString>{"beds", "baths", "halfBaths", "sqft"}));
    EXPECT_EQ(Json::write(LotSizeUnit::lotSqft), QJsonValue(QStringLiteral("lotSqft")));
    EXPECT_FALSE(Json::read<LotSizeUnit>(QJsonValue(QStringLiteral("hectares"))).has_value());
}

TEST(PropertyFieldTest, aiPhrase)
{
    struct Case {
        PropertyField field;
        const char* value;
        LotSizeUnit unit;
        const char* phrase;
    };
    // Values are inserted as typed: "2,480" keeps its comma. Half baths are singular only for
    // exactly "1", so " 1" keeps its space and takes the plural. The unit changes the wording for
    // acreage alone; garages ignore lotSqft.
    const Case cases[] = {
        {PropertyField::beds, "4", LotSizeUnit::acres, "4 bedrooms"},
        {PropertyField::baths, "2.5", LotSizeUnit::acres, "2.5 bathrooms"},
        {PropertyField::halfBaths, "1", LotSizeUnit::acres, "1 half bath"},
        {PropertyField::halfBaths, "2", LotSizeUnit::acres, "2 half baths"},
        {PropertyField::halfBaths, " 1", LotSizeUnit::acres, " 1 half baths"},
        {PropertyField::sqft, "2,480", LotSizeUnit::acres, "2,480 square feet"},
        {PropertyField::acreage, "0.34", LotSizeUnit::acres, "0.34 acres"},
        {PropertyField::acreage, "9,500", LotSizeUnit::lotSqft, "a 9,500 square-foot lot"},
        {PropertyField::garages, "2", LotSizeUnit::lotSqft, "2-car garage"},
        {PropertyField::yearBuilt, "1998", LotSizeUnit::acres, "built in 1998"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aiPhrase(c.field, QString::fromUtf8(c.value), c.unit), QString::fromUtf8(c.phrase)) << c.phrase;
}
