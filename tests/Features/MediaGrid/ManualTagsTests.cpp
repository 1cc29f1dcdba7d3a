/*
 * Tests the edits a person makes to item tags by hand. A new zone builds the tag afresh, while a
 * new room changes a tag that is already there; both mark the result as manual with full
 * confidence. The return value says whether anything could be tagged.
 */
#include "Features/MediaGrid/ManualTags.h"
#include "Models/Listing/Project.h"
#include "support/LaneFixtures.h"

#include <gtest/gtest.h>

using namespace LaneFixtures;

// Named, so these helpers never meet a neighbour's in a batch of test files.
namespace ManualTagsCases {

namespace {

// Fills the other fields too and marks the tag as a guess with 0.4 confidence, so that any value
// carried over by an edit shows up in the comparison.
MediaTag richTag(const QString& zone)
{
    MediaTag tag;
    tag.zone = zone;
    tag.index = 2;
    tag.room = QStringLiteral("Pantry");
    tag.label = QStringLiteral("Island");
    tag.orientation = QStringLiteral("V");
    tag.source = MediaTag::Source::vision;
    tag.confidence = 0.4;
    return tag;
}

}  // namespace

TEST(ManualTags, AZoneByHandReplacesTheTag)
{
    struct Case {
        const char* name;
        QString zone;
        std::optional<QString> room;
    };
    const QList<Case> cases = {{"the same zone keeps the room", QStringLiteral("K"), QStringLiteral("Pantry")},
                               {"another zone drops the room", QStringLiteral("L"), std::nullopt}};
    for (const Case& c : cases) {
        Project project = listing("s");
        project.photos[0].tag = richTag(QStringLiteral("K"));
        EXPECT_TRUE(ManualTags::applyZone(project, c.zone, ids("a")));
        // Starts from an empty tag: index, label and orientation must be gone even when K is set
        // on K again.
        MediaTag expected;
        expected.zone = c.zone;
        expected.room = c.room;
        expected.source = MediaTag::Source::manual;
        expected.confidence = 1.0;
        EXPECT_EQ(project.photos[0].tag, expected) << c.name;
    }
}

TEST(ManualTags, ASelectionIsTaggedTogetherAndUnknownIdsAreIgnored)
{
    Project project = listing("sss");
    project.photos[1].tag = richTag(QStringLiteral("E"));
    // No item is called z. It is skipped while a, b and c are tagged, and the call succeeds
    // because some items were found.
    EXPECT_TRUE(ManualTags::applyZone(project, QStringLiteral("D"), ids("abcz")));
    for (const ProjectPhoto& item : project.photos)
        EXPECT_EQ(item.tag->zone, QStringLiteral("D"));
    EXPECT_FALSE(ManualTags::applyZone(project, QStringLiteral("D"), ids("z")));
}

TEST(ManualTags, ARoomIsNamedOnlyOnATaggedItem)
{
    Project project = listing("ss");
    project.photos[0].tag = richTag(QStringLiteral("K"));
    EXPECT_TRUE(ManualTags::setRoom(project, QStringLiteral("Scullery"), id('a')));
    // Starts from the full tag, since naming a room keeps the zone, index, label and orientation.
    MediaTag expected = richTag(QStringLiteral("K"));
    expected.room = QStringLiteral("Scullery");
    expected.source = MediaTag::Source::manual;
    expected.confidence = 1.0;
    EXPECT_EQ(project.photos[0].tag, expected);
    EXPECT_FALSE(ManualTags::setRoom(project, QStringLiteral("Scullery"), id('b')));
    EXPECT_FALSE(project.photos[1].tag) << "an untagged item gets no tag from a room";
}

}  // namespace ManualTagsCases
