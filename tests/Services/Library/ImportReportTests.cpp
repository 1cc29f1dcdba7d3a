#include "Services/Library/ImportReport.h"

#include <gtest/gtest.h>

using Skipped = QMap<QString, int>;

TEST(ImportReportTextTest, describesWhatWasAddedAndWhatWasSkipped)
{
    struct Case {
        int added;
        Skipped skipped;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {3, {}, std::nullopt},
        {0, {}, QStringLiteral("Added 0 items.")},
        {1, {{QStringLiteral("txt"), 2}, {QStringLiteral("unreadable"), 1}}, QStringLiteral("Added 1 item. Skipped 3: 2 .txt, 1 unreadable.")},
        {12, {{QStringLiteral("unreadable"), 1}, {QStringLiteral("pdf"), 4}}, QStringLiteral("Added 12 items. Skipped 5: 4 .pdf, 1 unreadable.")},
        {0, {{QStringLiteral("txt"), 1000}}, QStringLiteral("Added 0 items. Skipped 1000: 1000 .txt.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportReport::describe(c.added, c.skipped), c.text) << c.added;
}
