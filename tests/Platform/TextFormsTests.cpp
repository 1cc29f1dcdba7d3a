/*
 * Checks that UUIDs and dates are written in one fixed form, and which spellings are read back or
 * refused.
 */
#include "Platform/TextForms.h"

#include <gtest/gtest.h>

TEST(TextFormsTest, uuidsAreWrittenUpperCaseAndReadInEitherCase)
{
    const QString lower = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    auto id = TextForms::uuidFromText(lower);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(TextForms::uuidText(*id), lower.toUpper());
    EXPECT_EQ(TextForms::uuidFromText(lower.toUpper()), id);
    // Braces, missing hyphens, a non-hex last digit and an underscore for the last hyphen are each
    // refused; only the plain hyphenated form is read.
    for (const char* bad : {"", "{3f2504e0-4f89-11d3-9a0c-0305e82c3301}", "3f2504e04f8911d39a0c0305e82c3301",
                            "3f2504e0-4f89-11d3-9a0c-0305e82c330g", "3f2504e0-4f89-11d3-9a0c_0305e82c3301"})
        EXPECT_FALSE(TextForms::uuidFromText(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(TextFormsTest, datesAreWholeSecondsInUtc)
{
    // 14:05:07.900 at five hours behind UTC is 19:05:07.900 in UTC. The fraction is cut off, not
    // rounded, so the text ends in 07 and not 08.
    const QDateTime when(QDate(2025, 3, 9), QTime(14, 5, 7, 900), Qt::OffsetFromUTC, -5 * 3600);
    EXPECT_EQ(TextForms::isoDateText(when), QStringLiteral("2025-03-09T19:05:07Z"));
    struct Case {
        const char* text;
        const char* expected;  // empty: refused
    };
    // A time without a zone is taken as UTC, while a date without a time is refused.
    const Case cases[] = {
        {"2025-01-01T00:00:00Z", "2025-01-01T00:00:00Z"},
        {"2025-01-01T00:00:00.750Z", "2025-01-01T00:00:00Z"},
        {"2025-01-01T01:30:00+01:30", "2025-01-01T00:00:00Z"},
        {"2025-01-01T00:00:00", "2025-01-01T00:00:00Z"},
        {"2025-01-01", ""},
        {"yesterday", ""},
    };
    for (const Case& c : cases) {
        auto read = TextForms::dateFromIsoText(QString::fromLatin1(c.text));
        if (*c.expected == '\0') {
            EXPECT_FALSE(read.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(TextForms::isoDateText(*read), QString::fromLatin1(c.expected)) << c.text;
    }
}
