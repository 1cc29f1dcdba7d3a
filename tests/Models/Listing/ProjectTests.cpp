/*
 * Reads listings from JSON, writes them back, and checks that older stored forms turn into the
 * current fields. The tests start from a small accepted object or a stored fixture, change a few
 * keys and pass the result through read(), which wraps Project::fromJson and reports its error
 * text. toJson then shows what a save keeps, so several tests go from object to project, back to
 * an object and to a project again. Each test creates its TempAppRoot before it makes or reads a
 * Project, because a new listing takes at least one value from the settings reached through it.
 */
#include "Models/Listing/Project.h"
#include "Platform/Log.h"
#include "support/TempAppRoot.h"
#include "support/TestFixtures.h"

#include <cmath>

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Loads a stored listing by its bare file name. The failure message carries that name, so a
// misspelt fixture can be told apart from a listing that does not decode.
QJsonObject fixture(const char* name)
{
    QFile file(TestFixtures::path(QStringLiteral("/listings/")) + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return Json::parse(file.readAll())->object();
}

// What is absent here takes its default on reading, so when a test inserts one key, that key alone
// explains a changed result.
QJsonObject minimalListing()
{
    return Json::parse(R"({"id":"6F1C2A3E-0000-4000-8000-0000000000B1","name":"N","address":"A",
                           "createdAt":"2025-01-01T00:00:00Z","photos":[]})")->object();
}

// After a failed read this returns a default Project, so the calling test runs on and reports its
// other mismatches too. The streamed message is evaluated only when the check fails, so error() is
// not asked of a successful result.
Project read(const QJsonObject& object)
{
    auto project = Project::fromJson(object);
    EXPECT_TRUE(project.has_value()) << project.error().description().toStdString();
    return project.value_or(Project());
}

// lastDigits must be the complete last group of twelve hexadecimal digits, because
// QUuid::fromString gives a null id for a malformed text. The fixed prefix is the one the ids in
// these listings share.
QUuid uuid(const char* lastDigits)
{
    return QUuid::fromString(QStringLiteral("6F1C2A3E-0000-4000-8000-") + QString::fromLatin1(lastDigits));
}

// Keeps the stored order and any duplicates, so one list comparison checks presence, order and
// repetition together.
QStringList outputIDs(const Project& p)
{
    QStringList ids;
    for (const Output& o : p.outputs)
        ids << o.id;
    return ids;
}

}  // namespace

TEST(ProjectTest, aNewListingRoundTripsGainingOnlyThePingDeliverable)
{
    TempAppRoot root;
    // Has to be set before make() runs, because the new listing takes its vertical cover choice
    // from here. The horizontal choice is left unset and comes out true.
    root.defaults().setBool(ThumbnailDefaults::kVerticalKey, false);
    Project made = Project::make(QStringLiteral("Elm"), QStringLiteral("9 Elm St"));
    EXPECT_EQ(made.wantsVerticalThumbnail, false);
    EXPECT_EQ(made.wantsHorizontalThumbnail, true);
    made.photoSortLabel = QStringLiteral("By Room");

    const QJsonObject written = toJson(made);
    // A new listing writes its horizontal cut as an empty array, which is a different state from
    // having no key: the minimal listing, without the key, reads back with no cut at all.
    EXPECT_EQ(written.value(QStringLiteral("horizontalCut")), QJsonArray());
    // The media lists are left out because they are unset. photoSortLabel is left out although it
    // was set just above, so its text does not survive a save.
    for (const char* key : {"horizontalMedia", "verticalMedia", "ririvMedia", "pingMedia", "photoSortLabel", "legacyBranding"})
        EXPECT_FALSE(written.contains(QString::fromLatin1(key))) << key;

    // Lists what one save and reload changes: the ping row is appended, the creation time comes
    // back in whole seconds and in UTC, and the unwritten sort label returns as "Custom". All
    // other fields must match exactly.
    Project expected = made;
    expected.outputs.append(Output::defaultPing());
    expected.createdAt = QDateTime::fromSecsSinceEpoch(made.createdAt.toSecsSinceEpoch(), Qt::UTC);
    expected.photoSortLabel = QStringLiteral("Custom");
    EXPECT_EQ(read(written), expected);
    // Equal projects have to hash alike, or a lookup in a hashed container could miss one that is
    // there.
    EXPECT_EQ(qHash(read(written)), qHash(expected));
}

TEST(ProjectTest, aMinimalObjectReadsWithTheDefaultsOfAnOlderListing)
{
    TempAppRoot root;
    // Not all keys have a default: an empty object is refused, while the minimal one is accepted.
    EXPECT_FALSE(Project::fromJson(QJsonObject()).has_value());
    const Project p = read(minimalListing());
    // A missing outputs key yields eleven rows with ping last. An empty array is a different input
    // and yields only six, as the test of repaired deliverables shows.
    EXPECT_EQ(p.outputs.size(), 11);
    EXPECT_EQ(p.outputs.last(), Output::defaultPing());
    EXPECT_EQ(p.horizontalStyle.clipDuration, 4.0);  // the older horizontal style, not the built-in one
    EXPECT_EQ(p.verticalStyle, FormatStyle::defaultFor(RenderFormat::vertical9x16));
    EXPECT_EQ(p.ririvStyle, FormatStyle::defaultFor(RenderFormat::ririv9x16));
    EXPECT_EQ(p.renderFormats, QList<RenderFormat>({RenderFormat::horizontal16x9, RenderFormat::vertical9x16}));
    EXPECT_TRUE(p.showDisclaimer && p.duckMusic);
    EXPECT_EQ(p.musicVolume, 1.0);
    EXPECT_EQ(p.ririvStyleID, QStringLiteral("ririv"));
    EXPECT_EQ(p.headlineLabel, QStringLiteral("Just Listed"));
    EXPECT_EQ(p.cardFacts, defaultCardFacts());
    EXPECT_EQ(p.wantsHorizontalThumbnail, true);
    EXPECT_FALSE(p.legacyBranding.has_value());
    EXPECT_FALSE(p.horizontalCut.has_value());
    // The missing key has become a definite true by the time of writing, so the saved form states
    // the choice.
    EXPECT_EQ(toJson(p).value(QStringLiteral("wantsVerticalThumbnail")), QJsonValue(true));
}

TEST(ProjectTest, keyRules)
{
    TempAppRoot root;
    struct Case {
        const char* key;
        QJsonValue value;
        bool ok;
    };
    // Null counts as absent for showDisclaimer, which has a default, but not for photos. A wrong
    // type fails the whole listing, and so does a text in a cut that is not an id. An unknown
    // engine text is accepted, yet a number under animationEngine is not. Unknown keys, and
    // aiBRollSeconds with a text in it, are ignored.
    const Case cases[] = {
        {"showDisclaimer", QJsonValue::Null, true},
        {"showDisclaimer", QStringLiteral("no"), false},
        {"photos", QJsonValue::Null, false},
        {"photos", QJsonArray{QJsonObject{{"path", "/a.jpg"}}}, false},  // one bad item fails the listing
        {"horizontalCut", QJsonArray{QStringLiteral("nope")}, false},
        {"renderFormats", QJsonArray{1}, false},
        {"horizontalEngine", QStringLiteral("legacyAIEngine"), true},
        {"animationEngine", 3, false},
        {"musicVolume", QStringLiteral("loud"), false},
        {"theme", QStringLiteral("dark"), false},
        {"unknownKey", QJsonObject{{"x", 1}}, true},
        {"aiBRollSeconds", QStringLiteral("x"), true},
    };
    for (const Case& c : cases) {
        QJsonObject o = minimalListing();
        o.insert(QString::fromLatin1(c.key), c.value);
        EXPECT_EQ(Project::fromJson(o).has_value(), c.ok) << c.key;
    }

    // An unknown text is dropped and the others keep their order, whereas a number in the same
    // list fails the read, as in the table above. An empty list stays empty and is not replaced by
    // the two default formats.
    QJsonObject formats = minimalListing();
    formats.insert(QStringLiteral("renderFormats"), QJsonArray{"horizontal16x9", "square", "vertical9x16"});
    EXPECT_EQ(read(formats).renderFormats, QList<RenderFormat>({RenderFormat::horizontal16x9, RenderFormat::vertical9x16}));
    formats.insert(QStringLiteral("renderFormats"), QJsonArray());
    EXPECT_TRUE(read(formats).renderFormats.isEmpty());

    // The engine text accepted above is not preserved: it is written back as kenBurns, so one save
    // replaces it for good.
    QJsonObject engine = minimalListing();
    engine.insert(QStringLiteral("horizontalEngine"), QStringLiteral("legacyAIEngine"));
    EXPECT_EQ(toJson(read(engine)).value(QStringLiteral("horizontalEngine")), QJsonValue(QStringLiteral("kenBurns")));
}

TEST(ProjectTest, deliverablesAreRepairedOnEveryRead)
{
    TempAppRoot root;
    QJsonObject empty = minimalListing();
    empty.insert(QStringLiteral("outputs"), QJsonArray());
    EXPECT_EQ(outputIDs(read(empty)), QStringList({"ririv", "loop", "teaser", "feature1", "feature2", "ping"}));

    // The lone teaser keeps its place at the front and the missing rows follow it. ririv is not
    // added here, although the empty list above receives it, so that row follows a different rule
    // from loop, the features and ping.
    QJsonObject teaserOnly = minimalListing();
    teaserOnly.insert(QStringLiteral("outputs"), QJsonArray{toJson(*Output::standardRow(QStringLiteral("teaser")))});
    EXPECT_EQ(outputIDs(read(teaserOnly)), QStringList({"teaser", "loop", "feature1", "feature2", "ping"}));

    // The repair adds rows that are missing but does not merge repeated ones, so both loops stay.
    QJsonObject twoLoops = minimalListing();
    const QJsonObject loop = toJson(*Output::standardRow(QStringLiteral("loop")));
    twoLoops.insert(QStringLiteral("outputs"), QJsonArray{loop, loop});
    EXPECT_EQ(outputIDs(read(twoLoops)).count(QStringLiteral("loop")), 2);

    const Project older = read(fixture("older-loose-keys.json"));
    EXPECT_EQ(outputIDs(older), QStringList({"youtube", "mls", "ririv", "loop", "teaser", "feature1", "feature2", "ping"}));
    EXPECT_EQ(older.outputs[0].name, QStringLiteral("Cinematic Tour"));
    EXPECT_EQ(older.outputs[1].name, QStringLiteral("No Brand (old)"));  // only the exact old name is renamed
}

TEST(ProjectTest, olderLooseKeysBecomeTheCurrentFields)
{
    TempAppRoot root;
    const Project p = read(fixture("older-loose-keys.json"));
    EXPECT_EQ(p.horizontalStyle.clipDuration, 6.0);
    EXPECT_EQ(p.horizontalStyle.pairSeconds, 10.0);
    EXPECT_EQ(p.horizontalStyle.transitionStyle, TransitionStyle::dipToBlack);
    EXPECT_EQ(p.horizontalStyle.transitionDuration, 0.4);
    EXPECT_TRUE(p.horizontalStyle.cutOnBeats);
    EXPECT_EQ(p.horizontalStyle.cardDuration, 3.0);
    // The loose style keys feed the horizontal lane alone, and the vertical lane keeps its
    // built-in style. The music path also goes to the horizontal lane only, while the voiceover is
    // copied to both.
    EXPECT_EQ(p.verticalStyle, FormatStyle::defaultFor(RenderFormat::vertical9x16));
    EXPECT_EQ(p.horizontalMusicTrackPath, QStringLiteral("/Music/legacy.mp3"));
    EXPECT_FALSE(p.verticalMusicTrackPath.has_value());
    EXPECT_EQ(p.horizontalVoiceover.script, QStringLiteral("Welcome to Oak Street."));
    EXPECT_EQ(p.horizontalVoiceover.tone, QStringLiteral("luxury"));
    EXPECT_EQ(p.horizontalVoiceover.trackPath, QStringLiteral("/vo/oak.m4a"));
    EXPECT_EQ(p.verticalVoiceover, p.horizontalVoiceover);
    // Stops the test when there is no value, because the next checks dereference the optional.
    ASSERT_TRUE(p.legacyBranding.has_value());
    EXPECT_EQ(p.legacyBranding->agentName, QStringLiteral("Old A."));
    EXPECT_EQ(p.legacyBranding->logoRef, (FileRef{QStringLiteral("/Logos/old.png"), {}, {}}));

    // Written back, only the current form remains.
    const QJsonObject written = toJson(p);
    for (const char* key : {"clipDuration", "musicTrackPath", "animationEngine", "aiBRollSeconds", "voiceoverScript", "agentName", "logoPath"})
        EXPECT_FALSE(written.contains(QString::fromLatin1(key))) << key;
    EXPECT_TRUE(written.contains(QStringLiteral("horizontalStyle")));
    // The style survives because it is now stored under horizontalStyle. The captured branding
    // does not: it exists only in the project read from the older form, so code that wants to
    // carry it elsewhere has to do so before a save.
    const Project again = read(written);
    EXPECT_EQ(again.horizontalStyle, p.horizontalStyle);
    EXPECT_FALSE(again.legacyBranding.has_value());

    // A newer key wins over its older form; a profile link means the branding is not captured.
    QJsonObject both = fixture("older-loose-keys.json");
    // The fixture's musicTrackPath is still in the object and gave /Music/legacy.mp3 above, so the
    // two forms compete for one field here.
    both.insert(QStringLiteral("horizontalMusicTrackPath"), QStringLiteral("/Music/new.mp3"));
    both.insert(QStringLiteral("agentProfileID"), QStringLiteral("6F1C2A3E-0000-4000-8000-0000000000C1"));
    const Project linked = read(both);
    EXPECT_EQ(linked.horizontalMusicTrackPath, QStringLiteral("/Music/new.mp3"));
    EXPECT_FALSE(linked.legacyBranding.has_value());
}

TEST(ProjectTest, olderMediaListsAreSplitIntoOrderAndExclusions)
{
    TempAppRoot root;
    const Project p = read(fixture("older-media-lists.json"));
    const QUuid a = uuid("00000000000A"), b = uuid("00000000000B"), c = uuid("00000000000C"), x = uuid("0000000000FF");
    // The stored vertical list is c, a. The missing photo b is appended to the order and also
    // recorded as excluded, so it stays out of the film but has a place if it is brought back.
    EXPECT_EQ(p.verticalMedia, QList<QUuid>({c, a, b}));
    EXPECT_EQ(p.verticalExcluded, QList<QUuid>({b}));
    // x belongs to none of the listing's photos, yet it keeps its place in the order and does not
    // appear among the exclusions.
    EXPECT_EQ(p.horizontalMedia, QList<QUuid>({x, a, b, c}));
    EXPECT_EQ(p.horizontalExcluded, QList<QUuid>({b, c}));
    EXPECT_EQ(p.ririvMedia, QList<QUuid>({b}));  // only the two older lanes are split
    EXPECT_TRUE(p.ririvExcluded.isEmpty());
    EXPECT_EQ(p.photos[2].kind, MediaKind::video);

    struct Case {
        QJsonValue vertical;
        std::optional<QList<QUuid>> order;
        QList<QUuid> excluded;
    };
    // Naming all photos in their own order carries no information, so no order is stored. An empty
    // list means that nothing was chosen and excludes all three photos, while null means that no
    // choice was made and excludes none. Treating null and empty alike would empty a lane or fill
    // it.
    const Case cases[] = {
        {QJsonArray{TextForms::uuidText(a), TextForms::uuidText(b), TextForms::uuidText(c)}, std::nullopt, {}},
        {QJsonArray(), std::nullopt, {a, b, c}},
        {QJsonValue::Null, std::nullopt, {}},
    };
    for (const Case& k : cases) {
        QJsonObject o = fixture("older-media-lists.json");
        o.insert(QStringLiteral("verticalMedia"), k.vertical);
        const Project split = read(o);
        EXPECT_EQ(split.verticalMedia, k.order);
        EXPECT_EQ(split.verticalExcluded, k.excluded);
    }

    // A listing of the current form is left alone, even when only one exclusion key is there.
    QJsonObject current = fixture("older-media-lists.json");
    // The presence of the key marks the current form, even with a null value. The vertical list
    // therefore stays c, a, and b is neither appended nor excluded.
    current.insert(QStringLiteral("horizontalExcluded"), QJsonValue::Null);
    const Project kept = read(current);
    EXPECT_EQ(kept.verticalMedia, QList<QUuid>({c, a}));
    EXPECT_TRUE(kept.verticalExcluded.isEmpty());
}

TEST(ProjectTest, anOlderRirivSetupOnTheVerticalLaneMovesToTheRirivLane)
{
    TempAppRoot root;
    const Project p = read(fixture("older-ririv-on-vertical.json"));
    // The vertical lane's Ririv-paced style ends up on the Ririv lane together with its media and
    // music, and the vertical lane returns to standard pacing. The listing then has one lane with
    // each setup instead of a Ririv film under the vertical name.
    EXPECT_EQ(p.ririvStyle.pacingRecipe, PacingRecipe::ririv);
    EXPECT_EQ(p.ririvStyle.clipDuration, 1.5);
    EXPECT_EQ(p.verticalStyle.pacingRecipe, PacingRecipe::standard);
    EXPECT_EQ(p.ririvMedia, QList<QUuid>({uuid("00000000000B")}));
    EXPECT_EQ(p.ririvExcluded, QList<QUuid>({uuid("00000000000A")}));
    EXPECT_EQ(p.ririvMusicTrackPath, QStringLiteral("/Music/beat.mp3"));
    EXPECT_EQ(p.verticalCut, QList<QUuid>({uuid("00000000000B")}));
    EXPECT_EQ(p.horizontalStyle.pairSeconds, 8.0);  // older pair seconds win over both stored styles
    EXPECT_EQ(p.verticalStyle.pairSeconds, 8.0);
    // Guards the dereference that follows.
    ASSERT_TRUE(p.thumbnailConfig.has_value());
    EXPECT_EQ(p.thumbnailConfig->headline, QStringLiteral("Vertical"));  // a heroless horizontal one gives way

    // A stored ririvStyle means the move has nothing to do, so the vertical lane keeps its Ririv
    // pacing. The style inserted here is a copy of the horizontal one, which shows that the Ririv
    // lane gets its recipe whatever style was stored for it.
    QJsonObject stored = fixture("older-ririv-on-vertical.json");
    QJsonObject ririv = stored.value(QStringLiteral("horizontalStyle")).toObject();
    stored.insert(QStringLiteral("ririvStyle"), ririv);
    EXPECT_EQ(read(stored).ririvStyle.pacingRecipe, PacingRecipe::ririv);  // always Ririv-paced after a read
    EXPECT_EQ(read(stored).verticalStyle.pacingRecipe, PacingRecipe::ririv);

    // With no stored horizontal style to draw on, the vertical lane gets the built-in vertical
    // clip length after the move.
    QJsonObject noHorizontal = fixture("older-ririv-on-vertical.json");
    noHorizontal.remove(QStringLiteral("horizontalStyle"));
    EXPECT_EQ(read(noHorizontal).verticalStyle.clipDuration, FormatStyle::defaultFor(RenderFormat::vertical9x16).clipDuration);
}

TEST(ProjectTest, coverSettingsPreferTheCurrentKeyThenHeroes)
{
    TempAppRoot root;
    const QJsonObject hero = QJsonObject{{"id", "6F1C2A3E-0000-4000-8000-0000000000D1"}, {"source", QJsonObject{{"still", QJsonObject{{"path", "/a.jpg"}}}}}};
    const QJsonObject withHero{{"headline", "H"}, {"heroes", QJsonArray{hero}}};
    // Undefined marks a key that is not inserted at all, which is a different input from an
    // explicit null.
    struct Case {
        QJsonValue current, horizontal, vertical;
        const char* expected;  // headline, or empty for none
    };
    // The order of choice is the current key, then a horizontal cover that has heroes, then the
    // vertical cover, then a horizontal one without heroes. "h" wins in the second case only
    // because there is no vertical cover. "C" wins in the third although the horizontal cover has
    // a hero.
    const Case cases[] = {
        {QJsonValue::Undefined, withHero, QJsonObject{{"headline", "V"}}, "H"},
        {QJsonValue::Undefined, QJsonObject{{"headline", "h"}}, QJsonValue::Undefined, "h"},
        {QJsonObject{{"headline", "C"}}, withHero, QJsonObject{{"headline", "V"}}, "C"},
        {QJsonValue::Undefined, QJsonValue::Undefined, QJsonValue::Undefined, ""},
    };
    for (const Case& c : cases) {
        QJsonObject o = minimalListing();
        if (!c.current.isUndefined())
            o.insert(QStringLiteral("thumbnailConfig"), c.current);
        if (!c.horizontal.isUndefined())
            o.insert(QStringLiteral("horizontalThumbnailConfig"), c.horizontal);
        if (!c.vertical.isUndefined())
            o.insert(QStringLiteral("verticalThumbnailConfig"), c.vertical);
        const Project p = read(o);
        EXPECT_EQ(p.thumbnailConfig ? p.thumbnailConfig->headline : QString(), QString::fromLatin1(c.expected));
    }
    // Having the current key does not rescue the listing: a number as the headline of an older
    // cover still makes the read fail.
    QJsonObject malformed = minimalListing();
    malformed.insert(QStringLiteral("thumbnailConfig"), QJsonObject());
    malformed.insert(QStringLiteral("horizontalThumbnailConfig"), QJsonObject{{"headline", 1}});
    EXPECT_FALSE(Project::fromJson(malformed).has_value());
}

TEST(ProjectTest, legacyBrandingIsCapturedOnlyWhenSomethingIsThereAndNothingIsLinked)
{
    TempAppRoot root;
    struct Case {
        QJsonObject extra;
        bool captured;
    };
    // An empty theme object is enough to count as branding, since its presence is what matters. A
    // linked branding profile prevents the capture even with an agent name there. A null logoRef
    // does not hide the older logoPath beside it.
    const Case cases[] = {
        {QJsonObject{{"agentName", ""}, {"phone", ""}}, false},
        {QJsonObject{{"theme", QJsonObject()}}, true},
        {QJsonObject{{"logoPath", ""}}, true},
        {QJsonObject{{"agentName", "A"}, {"brandingProfileID", "6F1C2A3E-0000-4000-8000-0000000000C2"}}, false},
        {QJsonObject{{"logoRef", QJsonValue::Null}, {"logoPath", "/l.png"}}, true},
    };
    for (const Case& c : cases) {
        QJsonObject o = minimalListing();
        for (auto it = c.extra.begin(); it != c.extra.end(); ++it)
            o.insert(it.key(), it.value());
        EXPECT_EQ(read(o).legacyBranding.has_value(), c.captured) << QJsonDocument(c.extra).toJson().toStdString();
    }
    QJsonObject both = minimalListing();
    both.insert(QStringLiteral("logoRef"), QJsonObject{{"path", "/ref.png"}});
    both.insert(QStringLiteral("logoPath"), 5);  // not read when the reference is there
    EXPECT_EQ(read(both).legacyBranding->logoRef->path, QStringLiteral("/ref.png"));
}

TEST(ProjectTest, aFullListingRoundTripsAndNumbersThatAreNotFiniteStillWrite)
{
    TempAppRoot root;
    Project p = Project::make(QStringLiteral("Full"), QStringLiteral("1 Full Way"));
    ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/m/a.jpg"));
    ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/m/b.mov"));
    p.photos = {still, clip};
    p.horizontalMedia = QList<QUuid>{clip.id, still.id};
    // Only some lanes get a media list, so set and unset lists are both covered by the same round
    // trip.
    p.pingMedia = QList<QUuid>{still.id};
    p.shelvedIDs = {clip.id};
    p.ririvHits = QList<QString>{QStringLiteral("POOL"), QStringLiteral("VIEWS")};
    p.socialHook = QStringLiteral("hook");
    p.folderRef = FileRef{QStringLiteral("/shoot"), QByteArray("bm"), QStringLiteral("Shoot")};
    p.extraFolderRefs = {FileRef{QStringLiteral("/more"), {}, {}}};
    p.brokerageProfileID = QUuid::createUuid();
    p.complianceBodyIDs = {QUuid::createUuid()};
    p.discloseAnimatedStills = false;
    p.vibe = QStringLiteral("airy");
    p.lotSizeUnit = QStringLiteral("lotSqft");
    // The second text is not one of the known property fields. It has to survive the round trip as
    // it is, because card facts are kept as texts.
    p.cardFacts = {QStringLiteral("beds"), QStringLiteral("price?")};
    p.visionPassAt = QDateTime(QDate(2025, 6, 1), QTime(8, 0), Qt::UTC);
    p.thumbnailConfig = ThumbnailConfig();
    p.musicVolume = 0.4;
    // Added by hand because a read would append it otherwise, and the project would then differ
    // from the one written.
    p.outputs.append(Output::defaultPing());
    // A whole second in UTC, since fractions of a second are lost in a save. The sort label is
    // left as make() set it for a similar reason: it is not written.
    p.createdAt = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(read(toJson(p)), p);

    // Opened before the write so that lines logged from there on are caught.
    Log::Capture capture;
    p.musicVolume = std::nan("");
    p.horizontalStyle.clipDuration = INFINITY;
    // Goes through real JSON text, which has no form for NaN or infinity. The volume returns as
    // 1.0, the same as for a missing key, while the clip length returns as 0.0, so the two fields
    // recover differently. The listing stays readable and the log records that something happened.
    const Project back = read(Json::parse(Json::serialize(toJson(p)))->object());
    EXPECT_EQ(back.musicVolume, 1.0);
    EXPECT_EQ(back.horizontalStyle.clipDuration, 0.0);
    EXPECT_FALSE(capture.lines().isEmpty());
}
