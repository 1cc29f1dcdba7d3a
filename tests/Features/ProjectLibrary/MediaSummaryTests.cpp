/*
 * Checks how a listing's media is summed up as an icon, a colour, a counted text and a help text,
 * using projects built with a given number of stills and clips.
 */
#include "Features/ProjectLibrary/MediaSummary.h"
#include "Models/Listing/Project.h"

#include <gtest/gtest.h>

namespace {

// Stills are added first and clips after them, each kind numbered from 0. The paths are only
// labels here, as no files are created.
Project withMedia(int stills, int videos)
{
    Project project = Project::make(QStringLiteral("Row"), QString());
    for (int i = 0; i < stills; ++i)
        project.photos.append(ProjectPhoto::make(QStringLiteral("/media/still%1.jpg").arg(i), MediaKind::still));
    for (int i = 0; i < videos; ++i)
        project.photos.append(ProjectPhoto::make(QStringLiteral("/media/clip%1.mov").arg(i), MediaKind::video));
    return project;
}

}  // namespace

TEST(MediaSummaryTest, namesTheMediaByKindWithCountedNouns)
{
    using K = LibraryGlyph::Kind;
    struct Case {
        int stills;
        int videos;
        K icon;
        QColor color;
        QString text;
        QString help;
    };
    // A kind with no items is left out of the text, and each noun follows its own count: 1 still
    // and 1 clip give "1 photo · 1 video", 12 and 3 give "12 photos · 3 videos". The help text
    // names the kinds without numbers.
    const Case cases[] = {
        {0, 0, K::emptySquare, MediaSummary::secondary(), QStringLiteral("Empty"), QStringLiteral("No media")},
        {1, 0, K::photo, MediaSummary::blue(), QStringLiteral("1 photo"), QStringLiteral("Photos")},
        {12, 0, K::photo, MediaSummary::blue(), QStringLiteral("12 photos"), QStringLiteral("Photos")},
        {0, 1, K::video, MediaSummary::purple(), QStringLiteral("1 video"), QStringLiteral("Video clips")},
        {0, 2, K::video, MediaSummary::purple(), QStringLiteral("2 videos"), QStringLiteral("Video clips")},
        {1, 1, K::photoStack, MediaSummary::teal(), QStringLiteral("1 photo \u00B7 1 video"), QStringLiteral("Photos + video")},
        {12, 3, K::photoStack, MediaSummary::teal(), QStringLiteral("12 photos \u00B7 3 videos"),
         QStringLiteral("Photos + video")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stills << " stills, " << c.videos << " clips");
        const MediaSummary summary = MediaSummary::of(withMedia(c.stills, c.videos));
        EXPECT_EQ(summary.icon, c.icon);
        EXPECT_EQ(summary.color, c.color);
        // Comparing as std::string lets a failure print readable text.
        EXPECT_EQ(summary.text.toStdString(), c.text.toStdString());
        EXPECT_EQ(summary.help.toStdString(), c.help.toStdString());
    }
}
