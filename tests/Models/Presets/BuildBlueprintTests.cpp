/*
 * Checks the blueprint record and the cut it assembles from a project's photos and videos. Storage
 * tests cover defaults, strict types and a store file with one bad entry. Assembly tests tag a few
 * items, call assemble and compare the ids it returns. Together they pin the order of work: the
 * scope admits items, zones are ranked, items are sorted inside a zone, and the caps then cut the
 * result.
 */
#include "Models/Presets/BuildBlueprint.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

using Scope = BuildBlueprint::Scope;
using TrimPolicy = BuildBlueprint::TrimPolicy;

// An object as blueprints were written before the three finishing keys existed.
QJsonObject olderBlueprint()
{
    return Json::parse(R"({"id":"0B1E5C7A-1111-4222-8333-444455556666","name":"Ranch","homeStyle":"",
                           "scope":"videosFirst","perZoneCap":2,"totalCap":0,"isDefault":true})")
        ->object();
}

// Index and source have effect only together with a zone; without one the item stays untagged. The
// fresh id is what identifies an item in an assembled result.
ProjectPhoto item(MediaKind kind, std::optional<QString> zone = std::nullopt, std::optional<qint64> index = std::nullopt,
                  MediaTag::Source source = MediaTag::Source::manual)
{
    ProjectPhoto p;
    p.id = QUuid::createUuid();
    p.kind = kind;
    if (zone) {
        MediaTag tag;
        tag.zone = *zone;
        tag.index = index;
        tag.source = source;
        p.tag = tag;
    }
    return p;
}

// The ids of the given items, numbered from 1 as the tests name them.
QList<QUuid> ids(const QList<ProjectPhoto>& items, std::initializer_list<int> numbers)
{
    // Numbers start at 1, hence the n - 1; a 0 or a number past the end would be out of range.
    QList<QUuid> out;
    for (int n : numbers)
        out.append(items.at(n - 1).id);
    return out;
}

// A cap of 0 means no limit, so tests that leave the caps out see the complete order.
BuildBlueprint blueprint(Scope scope, qint64 perZoneCap = 0, qint64 totalCap = 0)
{
    BuildBlueprint b;
    b.name = QStringLiteral("Test");
    b.scope = scope;
    b.perZoneCap = perZoneCap;
    b.totalCap = totalCap;
    return b;
}

const auto video = MediaKind::video;
const auto still = MediaKind::still;

}  // namespace

TEST(BuildBlueprintTest, theStarterIsTheStandardWithAFreshIdEachTime)
{
    // Two starters differ in their id alone, which is shown below by copying one id over and
    // comparing.
    const BuildBlueprint a = BuildBlueprint::starter();
    const BuildBlueprint b = BuildBlueprint::starter();
    EXPECT_EQ(a.name, QStringLiteral("The Standard"));
    EXPECT_EQ(a.homeStyle, QString());
    EXPECT_EQ(a.scope, Scope::videosFirst);
    EXPECT_EQ(a.perZoneCap, 2);
    EXPECT_EQ(a.totalCap, 0);
    EXPECT_TRUE(a.isDefault);
    EXPECT_TRUE(a.captionsFromTags);
    EXPECT_FALSE(a.narration);
    EXPECT_EQ(a.trimPolicy, TrimPolicy::openWide);

    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.id.isNull());
    BuildBlueprint sameId = b;
    sameId.id = a.id;
    EXPECT_EQ(sameId, a);
}

TEST(BuildBlueprintTest, writesAllTenKeysAndReadsThemBack)
{
    BuildBlueprint b = BuildBlueprint::starter();
    b.homeStyle = QStringLiteral("luxury");
    b.totalCap = 12;
    b.captionsFromTags = false;
    b.narration = true;
    b.trimPolicy = TrimPolicy::smartWindow;

    const QJsonObject o = toJson(b);
    EXPECT_EQ(o.size(), 10);
    // The id is written in upper case without braces, while QUuid prints lower case by itself.
    EXPECT_EQ(o.value(QStringLiteral("id")).toString(), b.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(o.value(QStringLiteral("scope")), QJsonValue(QStringLiteral("videosFirst")));
    EXPECT_EQ(o.value(QStringLiteral("trimPolicy")), QJsonValue(QStringLiteral("smartWindow")));
    EXPECT_EQ(o.value(QStringLiteral("perZoneCap")), QJsonValue(2));
    EXPECT_EQ(o.value(QStringLiteral("narration")), QJsonValue(true));
    EXPECT_EQ(BuildBlueprint::fromJson(o), b);

    // Every field counts for equality and hashing.
    BuildBlueprint other = b;
    other.narration = false;
    EXPECT_NE(other, b);
    // Shows that narration feeds the hash; equality of hashes alone would prove nothing about
    // equal values.
    EXPECT_NE(qHash(other), qHash(b));
}

TEST(BuildBlueprintTest, anOlderBlueprintReadsWithTheFinishingDefaults)
{
    auto read = BuildBlueprint::fromJson(olderBlueprint());
    ASSERT_TRUE(read.has_value()) << read.error().description().toStdString();
    EXPECT_EQ(read->name, QStringLiteral("Ranch"));
    EXPECT_EQ(read->scope, Scope::videosFirst);
    EXPECT_EQ(read->perZoneCap, 2);
    EXPECT_TRUE(read->isDefault);
    EXPECT_TRUE(read->captionsFromTags);
    EXPECT_FALSE(read->narration);
    EXPECT_EQ(read->trimPolicy, TrimPolicy::openWide);

    // Only the id and the name are needed.
    auto bare = BuildBlueprint::fromJson(QJsonObject{{"id", olderBlueprint().value("id")}, {"name", "Bare"}});
    ASSERT_TRUE(bare.has_value());
    // These fallbacks are not the starter's values: an absent scope means allVideos and an absent
    // cap means 0, where the starter has videosFirst and 2.
    EXPECT_EQ(bare->scope, Scope::allVideos);
    EXPECT_EQ(bare->homeStyle, QString());
    EXPECT_EQ(bare->perZoneCap, 0);
    EXPECT_EQ(bare->totalCap, 0);
    EXPECT_FALSE(bare->isDefault);
}

TEST(BuildBlueprintTest, readingIsStrictAboutTypesAndCaseNames)
{
    const struct {
        const char* key;
        QJsonValue value;
        bool ok;
    } cases[] = {
        {"scope", QJsonValue::Null, true},
        {"scope", QStringLiteral("everything"), false},
        {"scope", QStringLiteral("AllVideos"), false},
        {"trimPolicy", QStringLiteral("tight"), false},
        {"trimPolicy", QStringLiteral("aiPick"), true},
        {"perZoneCap", QStringLiteral("2"), false},
        {"perZoneCap", 1.5, false},
        {"totalCap", -3, true},
        {"isDefault", 1, false},
        {"homeStyle", QJsonValue::Null, true},
        {"id", QJsonValue::Null, false},
        {"id", QStringLiteral("not-a-uuid"), false},
        {"name", QJsonValue::Null, false},
        {"name", 7, false},
        {"somethingNewer", QStringLiteral("ignored"), true},
    };
    for (const auto& c : cases) {
        // Starts from a readable blueprint and overwrites one key, so a refusal can be put down to
        // that key.
        QJsonObject o = olderBlueprint();
        o.insert(QString::fromLatin1(c.key), c.value);
        EXPECT_EQ(BuildBlueprint::fromJson(o).has_value(), c.ok) << c.key;
    }
    QJsonObject noName = olderBlueprint();
    noName.remove(QStringLiteral("name"));
    EXPECT_FALSE(BuildBlueprint::fromJson(noName).has_value());

    QJsonObject nullScope = olderBlueprint();
    nullScope.insert(QStringLiteral("scope"), QJsonValue::Null);
    // The older blueprint said videosFirst, so allVideos shows that the null was read as absent.
    EXPECT_EQ(BuildBlueprint::fromJson(nullScope)->scope, Scope::allVideos);
}

TEST(BuildBlueprintTest, aStoreFileLosesOnlyTheBlueprintThatFailsToRead)
{
    QJsonObject bad = olderBlueprint();
    bad.insert(QStringLiteral("scope"), QStringLiteral("dronesOnly"));
    const BuildBlueprint first = BuildBlueprint::starter();
    BuildBlueprint third = BuildBlueprint::starter();
    third.name = QStringLiteral("Third");
    // The bad entry sits in the middle, so the check covers both reading on after a failure and
    // keeping the order of the survivors.
    const QJsonArray file{toJson(first), bad, toJson(third)};

    auto read = Json::readLossyDocument<BuildBlueprint>(Json::serialize(file));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->values, (QList<BuildBlueprint>{first, third}));
    EXPECT_EQ(read->dropped, 1);
}

TEST(BuildBlueprintTest, assemblesTheSixItemExampleByScopeZoneOrderAndCaps)
{
    // 1 K#2 video, 2 L#1 still (vision's tag), 3 X#1 video, 4 K#1 still, 5 untagged video, 6 E#1 video.
    const QList<ProjectPhoto> items{
        item(video, QStringLiteral("K"), 2),
        item(still, QStringLiteral("L"), 1, MediaTag::Source::vision),
        item(video, QStringLiteral("X"), 1),
        item(still, QStringLiteral("K"), 1),
        item(video),
        item(video, QStringLiteral("E"), 1),
    };
    // The zones here rank E, L, K, X, with untagged items last. videosFirst works inside a zone:
    // video 1 (K#2) precedes still 4 (K#1), yet still 2 stays ahead of both because L ranks before
    // K. taggedOnly ignores the kind, so K runs by index: 4, then 1. One per zone drops 4, and a
    // total of two keeps 6 and 2. A tag set by vision counts like a manual one.
    const struct {
        const char* name;
        BuildBlueprint blueprint;
        std::initializer_list<int> expected;
    } cases[] = {
        {"all videos", blueprint(Scope::allVideos), {6, 1, 3, 5}},
        {"videos first", blueprint(Scope::videosFirst), {6, 2, 1, 4, 3, 5}},
        {"tagged only", blueprint(Scope::taggedOnly), {6, 2, 4, 1, 3}},
        {"videos first, one per zone", blueprint(Scope::videosFirst, 1), {6, 2, 1, 3, 5}},
        {"videos first, two in all", blueprint(Scope::videosFirst, 0, 2), {6, 2}},
        {"negative caps cap nothing", blueprint(Scope::videosFirst, -1, -5), {6, 2, 1, 4, 3, 5}},
        {"a total cap above the count", blueprint(Scope::taggedOnly, 0, 99), {6, 2, 4, 1, 3}},
        {"the starter", BuildBlueprint::starter(), {6, 2, 1, 4, 3, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.blueprint.assemble(items), ids(items, c.expected)) << c.name;
}

TEST(BuildBlueprintTest, untaggedItemsShareOneZoneBucket)
{
    const QList<ProjectPhoto> items{item(video), item(still), item(video)};
    // The bucket is sorted before it is capped: with a cap of 2 the second video is kept and the
    // still, although earlier in the input, is dropped.
    EXPECT_EQ(blueprint(Scope::videosFirst, 1).assemble(items), ids(items, {1}));
    EXPECT_EQ(blueprint(Scope::videosFirst, 2).assemble(items), ids(items, {1, 3}));
}

TEST(BuildBlueprintTest, codesOutsideTheZoneOrderShareARankButNotABucket)
{
    // "k" is not "K": matching is exact, so it ranks with "Q" after every listed zone.
    const QList<ProjectPhoto> items{
        item(still, QStringLiteral("Q"), 1),
        item(video, QStringLiteral("k"), 3),
        item(video, QStringLiteral("Q"), 2),
        item(video, QStringLiteral("R"), 9),
        item(video),
    };
    // R is a listed zone and comes first. Q and "k" share the next rank, so their items mix:
    // videos by index (3 is #2, 2 is #3), then still 1, and the untagged item at the end.
    EXPECT_EQ(blueprint(Scope::videosFirst).assemble(items), ids(items, {4, 3, 2, 1, 5}));
    EXPECT_EQ(blueprint(Scope::taggedOnly).assemble(items), ids(items, {4, 1, 3, 2}));
    // Caps count by code, not by rank. Q keeps item 1 and loses item 3, while "k" has its own
    // allowance and keeps item 2.
    EXPECT_EQ(blueprint(Scope::taggedOnly, 1).assemble(items), ids(items, {4, 1, 2}));
}

TEST(BuildBlueprintTest, withinAZoneItemsWithoutAnIndexFollowInTheirInputOrder)
{
    const QList<ProjectPhoto> items{
        item(video, QStringLiteral("D")),
        item(video, QStringLiteral("D"), 5),
        item(video, QStringLiteral("D")),
        item(video, QStringLiteral("D"), 1),
        item(still, QStringLiteral("D"), 0),
    };
    // Indexed videos lead, 1 before 5. Items 1 and 3 have no index and keep their input order,
    // which calls for a stable tie-break.
    EXPECT_EQ(blueprint(Scope::allVideos).assemble(items), ids(items, {4, 2, 1, 3}));
    EXPECT_EQ(blueprint(Scope::videosFirst).assemble(items), ids(items, {4, 2, 1, 3, 5}));
    // Index 0 is a real index and sorts before 1; it is not taken for a missing one.
    EXPECT_EQ(blueprint(Scope::taggedOnly).assemble(items), ids(items, {5, 4, 2, 1, 3}));
}

TEST(BuildBlueprintTest, nothingAdmittedGivesAnEmptyCut)
{
    // Neither still passes allVideos, tagged or not. In the next check the missing tags shut out
    // both items, the video included.
    const QList<ProjectPhoto> stills{item(still, QStringLiteral("E"), 1), item(still)};
    EXPECT_TRUE(blueprint(Scope::allVideos).assemble(stills).isEmpty());
    EXPECT_TRUE(blueprint(Scope::taggedOnly).assemble({item(video), item(still)}).isEmpty());
    EXPECT_TRUE(BuildBlueprint::starter().assemble({}).isEmpty());
}
