#include "Features/Shared/AddressField.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(AddressFieldTest, aSuggestionIsWrittenWithoutEmptyPartsOrTheUnitedStates)
{
    const struct {
        const char* title;
        const char* subtitle;
        const char* text;
    } cases[] = {
        {"12 Oak Lane", "Springfield, IL, United States", "12 Oak Lane, Springfield, IL"},
        {"12 Oak Lane", "Springfield, IL, USA", "12 Oak Lane, Springfield, IL"},
        {"12 Oak Lane", "United States", "12 Oak Lane"},
        {"12 Oak Lane", "", "12 Oak Lane"},
        {"", "Springfield, IL", "Springfield, IL"},
        {"4 Rue Cler", "Paris, France", "4 Rue Cler, Paris, France"},
        {"9 USA Way", "Reno, NV, United States of America", "9 USA Way, Reno, NV, United States of America"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddressField::pickedText(QString::fromUtf8(c.title), QString::fromUtf8(c.subtitle)), QString::fromUtf8(c.text))
            << c.title << " | " << c.subtitle;
}

TEST(AddressFieldTest, theStreetIsTheTrimmedTextBeforeTheFirstComma)
{
    const struct {
        const char* address;
        const char* street;
    } cases[] = {
        {"12 Oak Lane, Springfield, IL", "12 Oak Lane"},
        {"  9 Pine Court , Dover", "9 Pine Court"},
        {"\n14 Elm Road\t", "14 Elm Road"},
        {", Dover", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddressField::streetPart(QString::fromUtf8(c.address)), QString::fromUtf8(c.street)) << c.address;
}

TEST(AddressFieldTest, pickingWritesAndTellsWhileTypingOnlyWrites)
{
    AddressField field;
    QSignalSpy picked(&field, &AddressField::picked);
    QTest::keyClicks(&field, QStringLiteral("12 Oak"));
    EXPECT_EQ(field.text(), QStringLiteral("12 Oak"));
    EXPECT_TRUE(picked.isEmpty());

    field.pick(QStringLiteral("12 Oak Lane"), QStringLiteral("Springfield, IL, USA"));
    EXPECT_EQ(field.text(), QStringLiteral("12 Oak Lane, Springfield, IL"));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0][0].toString(), field.text());
    EXPECT_EQ(field.accessibleName(), QStringLiteral("Address"));
}

}  // namespace
