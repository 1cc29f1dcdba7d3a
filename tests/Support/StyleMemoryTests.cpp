/*
 * Checks how a project's style events are appended to a file of one JSON object per line, how they
 * are read back, and which facts a clip digest keeps. The fixture tests write through StyleMemory
 * into a temporary app root with a hand-stepped clock, then look at the result both as raw bytes
 * or JSON and as parsed events. The on/off choice is an argument of the write calls, so most tests
 * pass true without touching the setting. The digest tests need no files and work on single items
 * built in memory.
 */
#include "Platform/Log.h"
#include "Support/AppPaths.h"
#include "Support/StyleMemory.h"
#include "support/FakeClock.h"
#include "support/LaneFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

class StyleMemoryTest : public ::testing::Test {
protected:
    TempAppRoot root;
    FakeClock clock{QDateTime(QDate(2025, 3, 1), QTime(17, 5, 9), Qt::UTC)};
    // Members are initialised in declaration order, so the temporary root must stand above this
    // line for the folder to be worked out after it is in place.
    QString folder = StyleMemory::folder();
    Project project = withID(LaneFixtures::listing("sv"));

    // A fixed identifier makes the event file's name predictable; one test compares it letter by
    // letter.
    static Project withID(Project listing)
    {
        listing.id = QUuid::fromString(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
        return listing;
    }

    QString path() const { return StyleMemory::filePath(project.id, folder); }

    // Gives empty bytes for a missing file as well as an empty one, so a check on content has to
    // come with a count or size.
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QList<QJsonObject> lines() const
    {
        QList<QJsonObject> out;
        // The line feed after the last event leaves an empty last piece, which is skipped. A line
        // that is not valid JSON still counts, as an empty object.
        for (const QByteArray& line : fileBytes().split('\n'))
            if (!line.isEmpty())
                out.append(QJsonDocument::fromJson(line).object());
        return out;
    }
};

// Both kinds get a trim start of 2, so a test can show that the digest of a still drops it and
// that of a video keeps it.
ProjectPhoto styleItem(MediaKind kind)
{
    ProjectPhoto item = ProjectPhoto::make(QStringLiteral("x"), kind);
    item.clip.trimStart = 2;
    return item;
}

}  // namespace

TEST_F(StyleMemoryTest, switchedOffWritesNothing)
{
    EXPECT_FALSE(StyleMemory::isEnabled());
    StyleMemory::recordProposal(project, RenderFormat::horizontal16x9, nullptr, folder, StyleMemory::isEnabled(), clock);
    StyleMemory::markRender(project, folder, false, clock);
    // Not even the folder may appear while recording is off.
    EXPECT_FALSE(QFileInfo::exists(folder));

    root.defaults().setBool(StyleMemory::settingKey(), true);
    EXPECT_TRUE(StyleMemory::isEnabled());
    EXPECT_EQ(folder, AppPaths::applicationFolder() + QStringLiteral("/StyleMemory"));
    // The file name is the identifier in upper case and without braces, though the fixture parsed
    // it from lower case.
    EXPECT_EQ(QFileInfo(path()).fileName(), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF.jsonl"));
}

TEST_F(StyleMemoryTest, eventsAreAppendedOneCompactLineEach)
{
    StyleMemory::recordProposal(project, RenderFormat::vertical9x16, nullptr, folder, true, clock);
    const QByteArray first = fileBytes();
    EXPECT_EQ(first.count('\n'), 1);
    EXPECT_TRUE(first.endsWith("\n"));
    // Indented JSON puts a space after each key's colon. The colons inside the time are followed
    // by digits, so they do not trip this check.
    EXPECT_FALSE(first.contains(": "));  // compact

    clock.advance(std::chrono::seconds(1));
    StyleMemory::markRender(project, folder, true, clock);
    const QByteArray both = fileBytes();
    // The earlier bytes must still be there unchanged, which a rewrite of the file with other
    // formatting or key order would break.
    EXPECT_TRUE(both.startsWith(first));
    EXPECT_EQ(both.count('\n'), 2);

    const QList<StyleMemoryEvent> events = StyleMemory::events(project.id, folder);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events.at(0).kind, StyleMemoryEvent::Kind::proposal);
    EXPECT_EQ(events.at(0).date, QDateTime(QDate(2025, 3, 1), QTime(17, 5, 9), Qt::UTC));
    EXPECT_EQ(events.at(1).kind, StyleMemoryEvent::Kind::render);
    // The clock started at 17:05:09 and moved one second, and the date is written in UTC with
    // whole seconds.
    EXPECT_EQ(lines().at(1).value(QStringLiteral("date")).toString(), QStringLiteral("2025-03-01T17:05:10Z"));
}

TEST_F(StyleMemoryTest, proposalAndRenderCarryOnlyTheirOwnFields)
{
    project.horizontalCut = LaneFixtures::ids("ba");
    // An empty cut, unlike the one above; the render event must still list its lane.
    project.ririvCut = QList<QUuid>();
    BuildBlueprint blueprint = BuildBlueprint::starter();
    // The same proposal is recorded without and then with a blueprint, so the first line shows
    // which keys are left out and the second what they hold.
    StyleMemory::recordProposal(project, RenderFormat::horizontal16x9, nullptr, folder, true, clock);
    StyleMemory::recordProposal(project, RenderFormat::horizontal16x9, &blueprint, folder, true, clock);
    StyleMemory::markRender(project, folder, true, clock);
    const QList<QJsonObject> written = lines();
    ASSERT_EQ(written.size(), 3);

    const QJsonObject& bare = written.at(0);
    EXPECT_EQ(bare.value(QStringLiteral("kind")).toString(), QStringLiteral("proposal"));
    EXPECT_EQ(bare.value(QStringLiteral("format")).toString(), QStringLiteral("horizontal16x9"));
    EXPECT_FALSE(bare.contains(QStringLiteral("blueprintID")));
    EXPECT_FALSE(bare.contains(QStringLiteral("blueprintName")));
    EXPECT_FALSE(bare.contains(QStringLiteral("laneOrders")));

    const StyleMemoryEvent withBlueprint = StyleMemory::events(project.id, folder).at(1);
    EXPECT_EQ(withBlueprint.blueprintID, blueprint.id);
    EXPECT_EQ(withBlueprint.blueprintName, blueprint.name);
    EXPECT_EQ(LaneFixtures::letters(withBlueprint.order), "ba");
    EXPECT_EQ(withBlueprint.clips.size(), 2);

    const QJsonObject& render = written.at(2);
    for (const char* absent : {"format", "blueprintID", "blueprintName"})
        EXPECT_FALSE(render.contains(QLatin1String(absent))) << absent;
    EXPECT_TRUE(render.value(QStringLiteral("order")).toArray().isEmpty());
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. The vertical lane
    // is listed although this test sets no vertical cut.
    EXPECT_EQ(render.value(QStringLiteral("laneOrders")).toObject().keys(),
              (QStringList{QStringLiteral("horizontal16x9"), QStringLiteral("ririv9x16"), QStringLiteral("vertical9x16")}));
    // toArray() gives an empty array for a missing key too; it is the key check above that proves
    // the lane was written.
    EXPECT_TRUE(render.value(QStringLiteral("laneOrders")).toObject().value(QStringLiteral("ririv9x16")).toArray().isEmpty());
}

TEST_F(StyleMemoryTest, renderDigestsEachItemOnceForItsFirstLane)
{
    project = withID(LaneFixtures::listing("ss"));
    // Item a is in both lanes and b only in the vertical one. Three placements must give two
    // digests: a judged by the horizontal lane, b by the vertical.
    project.horizontalCut = LaneFixtures::ids("a");
    project.verticalCut = LaneFixtures::ids("ab");
    // Each item has a caption only for the lane that should digest it. If a were digested for the
    // vertical lane, hasCaption would be false.
    project.photos[0].horizontalOverlayText = QStringLiteral("Kitchen");
    project.photos[1].verticalOverlayText = QStringLiteral("Den");
    StyleMemory::markRender(project, folder, true, clock);

    const StyleMemoryEvent render = StyleMemory::events(project.id, folder).front();
    ASSERT_EQ(render.clips.size(), 2);
    EXPECT_EQ(render.clips.at(0).id, LaneFixtures::id('a'));
    EXPECT_TRUE(render.clips.at(0).hasCaption);  // its horizontal caption, not the vertical one
    EXPECT_EQ(render.clips.at(1).id, LaneFixtures::id('b'));
    EXPECT_TRUE(render.clips.at(1).hasCaption);
    // The lane order still names both items; only the digests are free of repeats.
    EXPECT_EQ(LaneFixtures::letters(render.laneOrders->value(QStringLiteral("vertical9x16"))), "ab");
}

TEST(StyleClipDigestTest, recordsTheFactsThatShowStyle)
{
    ProjectPhoto still = styleItem(MediaKind::still);
    still.clip.trimLength = 3;
    still.tag = MediaTag();
    still.tag->zone = QStringLiteral("K");
    still.tag->source = MediaTag::Source::vision;
    StyleClipDigest digest = StyleClipDigest::of(still, RenderFormat::vertical9x16);
    EXPECT_FALSE(digest.isVideo);
    // The item does have a trim start of 2, but the digest of a still leaves it out and keeps the
    // trim length.
    EXPECT_EQ(digest.trimStart, std::nullopt);
    EXPECT_EQ(digest.trimLength, 3.0);
    EXPECT_EQ(digest.zone, std::nullopt);

    // Only the tag's source changes here: the zone set by hand is recorded, while the same zone
    // suggested by vision was not.
    still.tag->source = MediaTag::Source::manual;
    still.verticalOverlayText = QString();
    digest = StyleClipDigest::of(still, RenderFormat::portrait4x5);
    EXPECT_EQ(digest.zone, QStringLiteral("K"));
    EXPECT_FALSE(digest.hasCaption);  // present but empty

    const ProjectPhoto video = styleItem(MediaKind::video);
    digest = StyleClipDigest::of(video, RenderFormat::horizontal16x9);
    EXPECT_TRUE(digest.isVideo);
    EXPECT_EQ(digest.trimStart, 2.0);
    EXPECT_EQ(digest.trimLength, std::nullopt);
    // An unset zone leaves its key out instead of writing null, and reading the object back must
    // give an equal digest.
    const QJsonObject json = toJson(digest);
    EXPECT_FALSE(json.contains(QStringLiteral("zone")));
    EXPECT_EQ(StyleClipDigest::fromJson(json), digest);
}

TEST(StyleClipDigestTest, rampRule)
{
    struct Case {
        std::optional<QList<SpeedSection>> sections;
        std::optional<SpeedRamp> ramp;
        bool hasRamp;
    };
    // Values a hair from 1, such as 1.0005 and 1.0001, do not count as a ramp, while 0.5 and 1.5
    // do. The ramp starting {2, 4} counts but {2, 2} does not, although both carry 1.5.
    const Case cases[] = {
        {QList<SpeedSection>{{0, 1.0005}, {2, 1.0005}}, std::nullopt, false},
        {QList<SpeedSection>{{0, 1}, {2, 0.5}}, std::nullopt, true},
        {std::nullopt, SpeedRamp{2, 4, 1.5, 0}, true},
        {QList<SpeedSection>{}, SpeedRamp{2, 2, 1.5, 0}, false},
        {QList<SpeedSection>{{0, 1}}, SpeedRamp{1, 3, 1.0001, 0}, false},
        {std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        ProjectPhoto item = styleItem(MediaKind::video);
        item.clip.speedSections = c.sections;
        item.clip.speedRamp = c.ramp;
        // The pointer difference prints the index of the failing case; it works only because c is
        // a reference into the array.
        EXPECT_EQ(StyleClipDigest::of(item, RenderFormat::horizontal16x9).hasRamp, c.hasRamp) << &c - cases;
    }
}

TEST_F(StyleMemoryTest, damagedLinesAreSkippedAndNeverSwallowTheNextEvent)
{
    StyleMemory::recordProposal(project, RenderFormat::horizontal16x9, nullptr, folder, true, clock);
    QByteArray bytes = fileBytes();
    const QByteArray good = bytes;
    // The file becomes a good line, a broken line, the good line again and a cut tail, so two
    // events must survive.
    bytes += "{\"kind\":\"proposal\",\"da\n" + good;
    bytes += good.left(20);  // a last line cut short, without its line feed
    // writeFile() is given a path relative to the temporary root, hence the conversion.
    root.writeFile(QDir(root.path()).relativeFilePath(path()), bytes);
    EXPECT_EQ(StyleMemory::events(project.id, folder).size(), 2);

    // The file now ends without a line feed. An event appended straight after the tail would join
    // it into one unreadable line, and the count would stay at 2 instead of reaching 3.
    StyleMemory::markRender(project, folder, true, clock);
    const QList<StyleMemoryEvent> events = StyleMemory::events(project.id, folder);
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events.back().kind, StyleMemoryEvent::Kind::render);

    // These bytes are not valid UTF-8. Unlike a broken JSON line, they cost the whole file, the
    // good first line included.
    root.writeFile(QDir(root.path()).relativeFilePath(path()), good + "\xff\xfe\n");
    EXPECT_TRUE(StyleMemory::events(project.id, folder).isEmpty());
    EXPECT_TRUE(StyleMemory::events(QUuid::createUuid(), folder).isEmpty());
}

TEST_F(StyleMemoryTest, anUnreadableFileIsLeftAloneAndLogged)
{
    // A directory at this path makes opening it for writing fail, whatever rights the test runs
    // with.
    ASSERT_TRUE(QDir().mkpath(path()));  // stands where the file would be
    Log::Capture log;
    StyleMemory::markRender(project, folder, true, clock);
    // The failed append must not remove or replace what it found, and it reports once.
    EXPECT_TRUE(QFileInfo(path()).isDir());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().front().startsWith(QStringLiteral("Quintara: StyleMemory append failed: ")));
}
