#include "Features/Trim/TrimSheet.h"
#include "support/StoreFixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(TrimSheetTest, theHeaderFollowsTheFormatAndWhetherTheClipCanBeFramedSideways)
{
    struct Case {
        std::optional<RenderFormat> format;
        bool slack;
        QString title;
    };
    const QList<Case> cases = {
        {std::nullopt, true, QStringLiteral("Trim Clip")},
        {RenderFormat::horizontal16x9, false, QStringLiteral("Trim Clip")},
        {RenderFormat::vertical9x16, true, QStringLiteral("Trim & Frame (9:16)")},
        {RenderFormat::portrait4x5, true, QStringLiteral("Trim & Frame (9:16)")},
        {RenderFormat::ririv9x16, false, QStringLiteral("Trim Clip (9:16)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const TrimSheet::Header header = TrimSheet::header(c.format, c.slack);
        EXPECT_EQ(header.title, c.title);
        EXPECT_FALSE(header.subtitle.isEmpty());
    }
}

TEST(TrimSheetTest, aClipNoLongerInTheListingLoadsAsNothing)
{
    Project project = Project::make(QStringLiteral("Gone"), QStringLiteral("1 Gone Rd"));
    TrimSheet sheet(&project, QUuid::createUuid(), std::nullopt);
    // Nothing to probe: the sheet knows at once, and nothing waits in the background.
    StoreFixtures::drain();
    EXPECT_EQ(sheet.duration(), 0);
    EXPECT_EQ(sheet.title(), QStringLiteral("Trim Clip"));
}

}  // namespace
