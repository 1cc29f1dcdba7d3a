/*
 * Checks how listing photos become zone verdicts, and how those verdicts become tags, a spend
 * entry and a pick order. Most tests build a listing in a temporary store, queue replies on the
 * fake model, and run either classify, which only asks and parses, or the full room analysis,
 * which also books the cost and updates the store. Verdicts are keyed by photo id while the model
 * answers with indices, so much of the work here is proving that the mapping holds when files are
 * unreadable or requests are split. Failed, refused and stopped analyses are held to one rule: the
 * ledger and the listing stay as they were. The pick order is tested without a store or a
 * connection.
 */
#include "Services/LanguageModel/ClaudeTagger.h"
#include "ClaudeClientFixtures.h"
#include "Services/Keychain/KeychainStore.h"
#include "Support/ListingTagReader.h"
#include "Support/ListingTagWriter.h"
#include "Support/SpendLedger.h"
#include "support/FakeLanguageModel.h"
#include "support/ListingStoreFixture.h"
#include "support/MediaFixtures.h"
#include "support/MediaTagPrinting.h"
#include "support/StoreFixtures.h"

#include "ClaudeClientFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

using Kind = ClaudeError::Kind;
using ClaudeTagger::Verdict;
using ClaudeTagger::Verdicts;

namespace ClaudeTagger {

// GoogleTest finds this through the namespace of its argument, so it has to stay in ClaudeTagger;
// elsewhere a failed comparison would not print readable verdicts. A dash stands for an absent sub
// or room, which keeps it apart from an empty string.
void PrintTo(const Verdict& verdict, std::ostream* os)
{
    *os << verdict.zone.toStdString() << " sub=" << verdict.sub.value_or("-").toStdString()
        << " room=" << verdict.room.value_or("-").toStdString() << (verdict.hero ? " hero" : "");
}

}  // namespace ClaudeTagger

namespace {

// The list is serialised into the text of a text block, so it is JSON carried as a string inside
// the JSON reply. The tagger must parse twice, and either layer can be broken separately in the
// tests.
FakeHttpServer::Reply shots(const QJsonArray& list)
{
    return FakeLanguageModel::answer(
        {QString::fromUtf8(QJsonDocument(QJsonObject{{"shots", list}}).toJson(QJsonDocument::Compact))});
}

// The index is a double because JSON numbers are, which lets a case send 2.9 or -1.
QJsonObject shot(double index, const char* zone, bool hero = false)
{
    return {{"index", index}, {"zone", zone}, {"hero", hero}};
}

// Works on its own copy and replaces a key that is already there, so a valid shot can have one
// field spoiled: with(shot(0, "K"), "index", "1") turns the number into a string.
QJsonObject with(QJsonObject object, const char* key, const QJsonValue& value)
{
    object.insert(key, value);
    return object;
}

Verdict verdict(const char* zone, std::optional<QString> sub = std::nullopt, std::optional<QString> room = std::nullopt,
                bool hero = false)
{
    return {QString::fromLatin1(zone), std::move(sub), std::move(room), hero};
}

// Gives the blocks of the first message, where the pictures come first and the instruction text
// last.
QJsonArray contentOf(const QJsonObject& body)
{
    return body.value("messages").toArray().at(0)["content"].toArray();
}

// A listing of small stills (and, where a name is empty, an item whose file is missing) in the
// store, beside a ledger and the fake provider.
class ClaudeTaggerTest : public ListingStoreFixture {
protected:
    // Positions in missing get a path in a folder where nothing is written, so the item stays in
    // the listing but cannot be read. The returned project matches what was put in the store,
    // which later comparisons depend on.
    Project listing(int stills, const QList<int>& missing = {})
    {
        Project project = StoreFixtures::listing(QStringLiteral("12 Oak Lane"));
        for (int i = 0; i < stills; ++i) {
            const QString name = QStringLiteral("shot-%1.jpg").arg(i);
            const QString path = missing.contains(i) ? root.filePath(QStringLiteral("gone/") + name)
                                                     : MediaFixtures::writeJpeg(root.filePath(name), QSize(32, 24));
            project.photos.append(ProjectPhoto::make(path));
        }
        store->setProjects({project});
        return project;
    }

    // Keys are positions in project.photos, not the indices the model saw. The two drift apart as
    // soon as an unreadable item is skipped or the pictures are split over several requests.
    Verdicts byIndex(const Project& project, const QMap<int, Verdict>& verdicts) const
    {
        Verdicts out;
        for (auto it = verdicts.cbegin(); it != verdicts.cend(); ++it)
            out.insert(project.photos.at(it.key()).id, it.value());
        return out;
    }

    // Uses the real switch check, so a test turns the provider on or off through the stored
    // defaults. The default stop token belongs to no source and can therefore never ask for a
    // stop.
    std::expected<Verdicts, ClaudeError> analyse(const Project& project, const ClaudeConnection& connection,
                                                 std::stop_token stop = {})
    {
        return ClaudeTagger::runRoomAnalysis(project, *store, ledger, connection, ClaudeTagger::anthropicSwitchedOn,
                                             stop);
    }

    // Nothing of a failed or refused analysis may be left behind.
    void expectUntouched(const Project& project)
    {
        EXPECT_TRUE(ledger.entries().isEmpty());
        // An empty list in memory is not enough: the ledger must not have written a file either.
        EXPECT_FALSE(QFile::exists(ledger.filePath()));
        // Compares with the project as the test built it, so this only works for a listing that
        // was not changed after it was stored.
        EXPECT_EQ(stored(project.id).photos, project.photos);
        EXPECT_FALSE(stored(project.id).visionPassAt);
    }

    FakeLanguageModel fake;
    // Built from members of the base fixture, which C++ constructs before this one. It shares the
    // fixture's clock, so the dates of entries can be compared exactly.
    SpendLedger ledger{root.defaults(), QString(), clock};
};

TEST_F(ClaudeTaggerTest, TheRequestShowsEveryReadablePictureWithTheTaggersSchema)
{
    // Item 1 has no file, so items 0, 2 and 3 are sent as 0, 1 and 2.
    const Project project = listing(4, {1});
    fake.setMessageReply(shots({shot(0, "E"), shot(1, "K", true), shot(2, "L")}));
    const auto verdicts = ClaudeTagger::classify(project, fake.connection());
    ASSERT_TRUE(verdicts) << verdicts.error().description().toStdString();
    // The unreadable item takes no index: the model's 1 is the third item.
    EXPECT_EQ(*verdicts, byIndex(project, {{0, verdict("E")}, {2, verdict("K", {}, {}, true)}, {3, verdict("L")}}));

    ASSERT_EQ(fake.messageCount(), 1);
    const auto request = fake.messageRequests().at(0);
    EXPECT_EQ(request.header("x-api-key"), FakeLanguageModel::testKey.toUtf8());
    const QJsonObject body = fake.lastMessageBody();
    EXPECT_EQ(body.value("model").toString(), "claude-opus-4-8");
    EXPECT_EQ(body.value("max_tokens").toInt(), 4096);
    const QJsonArray content = contentOf(body);
    // Three pictures and one text block. The count in the text must match what was sent, not the
    // four items of the listing.
    ASSERT_EQ(content.size(), 4);
    EXPECT_EQ(content[0]["source"]["media_type"].toString(), "image/jpeg");
    EXPECT_EQ(content[3]["text"].toString(), "There are 3 images, indexed 0 to 2 in order. Classify every one.");

    const QString system = body.value("system").toString();
    EXPECT_TRUE(system.startsWith("You are classifying real estate listing media into the shoot's SOP zones.\nZones: "
                                  "E exterior/curb appeal · D drone/aerial · A approach & entry ·"));
    EXPECT_TRUE(system.contains("· T twilight · V views · W water & land · G gate/entrance · B barns & improvements.\n"
                                "Subs (only when they apply): PB primary bath · PC primary closet · LD dining.\n"));
    EXPECT_TRUE(system.contains("room label of one to three words (\"Chef's Kitchen\", \"Primary Bath\" — omit for "
                                "generic or unclear shots), and hero: true for roughly the 10–14 strongest"));
    EXPECT_TRUE(system.endsWith("\n\"shots\" must cover ALL indices, each exactly once."));

    const QJsonObject format = body.value("output_config")["format"].toObject();
    EXPECT_EQ(format.value("type").toString(), "json_schema");
    const QJsonObject schema = format.value("schema").toObject();
    // The schema sent must be the published one; the checks below then pin the parts the parser
    // relies on.
    EXPECT_EQ(schema, ClaudeTagger::schema());
    EXPECT_EQ(schema.value("required").toArray(), QJsonArray{"shots"});
    const QJsonObject item = schema["properties"]["shots"]["items"].toObject();
    EXPECT_EQ(item.value("required").toArray(), (QJsonArray{"index", "zone", "hero"}));
    // The fallback of true makes this fail when the key is absent too, so the schema has to forbid
    // extra properties explicitly.
    EXPECT_FALSE(item.value("additionalProperties").toBool(true));
    EXPECT_EQ(item["properties"]["zone"]["enum"].toArray(),
              QJsonArray::fromStringList({"E", "D", "A", "L", "K", "P", "S", "F", "O", "N", "X", "T", "V", "W", "G", "B"}));
    EXPECT_EQ(item["properties"]["sub"]["anyOf"][0]["enum"].toArray(), (QJsonArray{"PB", "PC", "LD"}));
    // A room may be null, which gives the model a valid way to say that a label does not apply. It
    // is not in the required list either.
    EXPECT_EQ(item["properties"]["room"]["anyOf"][1]["type"].toString(), "null");
}

TEST_F(ClaudeTaggerTest, ReadsEachShotOfTheReply)
{
    const Project project = listing(4);
    // "Great Room " is 11 characters and 50 follow, 61 in all. With "yz" added, the label must be
    // cut to 60, which leaves 49 of the x's.
    const QString sixtyOne = QStringLiteral("Great Room ") + QString(50, QLatin1Char('x'));
    // Faults are handled at two levels. A bad value inside a shot costs only that shot or field:
    // an unusable index or zone drops the shot, while an odd sub, room or hero is ignored and the
    // verdict stays. A wrong shape, such as a list element that is not an object, fails the whole
    // reply, even if other shots were good. An empty list is a valid answer with no verdicts.
    const struct {
        const char* name;
        FakeHttpServer::Reply reply;
        QMap<int, Verdict> verdicts;
        // Cases that leave this out expect success, and their verdicts are compared. When it is
        // set, the verdicts are not looked at.
        std::optional<Kind> error = std::nullopt;
    } cases[] = {
        {"index 2.9 is 2", shots({shot(2.9, "K", true)}), {{2, verdict("K", {}, {}, true)}}},
        {"bad indices are dropped",
         shots({shot(-1, "K"), shot(4, "K"), with(shot(0, "K"), "index", "1"), with(shot(0, "K"), "index", true),
                QJsonObject{{"zone", "K"}, {"hero", true}}}),
         {}},
        {"only the tagger's zones, exactly",
         shots({shot(0, "M"), shot(1, "k"), shot(2, "V"), with(shot(3, "K"), "zone", QJsonValue())}),
         {{2, verdict("V")}}},
        {"sub-codes",
         shots({with(shot(0, "P"), "sub", "PB"), with(shot(1, "P"), "sub", "pb"), with(shot(2, "L"), "sub", QJsonValue()),
                with(shot(3, "L"), "sub", 7)}),
         {{0, verdict("P", "PB")}, {1, verdict("P")}, {2, verdict("L")}, {3, verdict("L")}}},
        {"room labels are plain text",
         shots({with(shot(0, "K"), "room", " \tChef's  Kitchen \t"), with(shot(1, "K"), "room", "   "),
                with(shot(2, "K"), "room", 5), with(shot(3, "L"), "room", "Great\nRoom\a\u202e\r\n")}),
         {{0, verdict("K", {}, "Chef's Kitchen")}, {1, verdict("K")}, {2, verdict("K")}, {3, verdict("L", {}, "Great Room")}}},
        {"a long room label is cut", shots({with(shot(0, "L"), "room", sixtyOne + QStringLiteral("yz"))}),
         {{0, verdict("L", {}, sixtyOne.left(60))}}},
        {"hero only as a boolean",
         shots({with(shot(0, "E"), "hero", "true"), with(shot(1, "E"), "hero", 1), QJsonObject{{"index", 2}, {"zone", "E"}}}),
         {{0, verdict("E")}, {1, verdict("E")}, {2, verdict("E")}}},
        {"the later answer for an index wins", shots({shot(3, "K"), shot(3, "L", true)}), {{3, verdict("L", {}, {}, true)}}},
        {"an empty list", shots({}), {}},
        {"no shots key", FakeLanguageModel::answer({R"({"shot":[]})"}), {}, Kind::emptyResponse},
        {"shots not a list", FakeLanguageModel::answer({R"({"shots":{"0":"K"}})"}), {}, Kind::emptyResponse},
        {"an element not an object", shots({shot(0, "K"), 1}), {}, Kind::emptyResponse},
        {"text not JSON", FakeLanguageModel::answer({"Here are the zones: K, L"}), {}, Kind::emptyResponse},
        {"JSON not an object", FakeLanguageModel::answer({"[]"}), {}, Kind::emptyResponse},
        {"no text block", FakeLanguageModel::answerBlocks({{{"type", "tool_use"}, {"id", "t"}}}), {}, Kind::emptyResponse},
        {"cut off", FakeLanguageModel::answer({R"({"shots":[]})"}, "max_tokens"), {}, Kind::truncated},
    };
    for (const auto& c : cases) {
        fake.setMessageReply(c.reply);
        const auto verdicts = ClaudeTagger::classify(project, fake.connection());
        // Asserting the outcome first matters, because reading the error of a success, or the
        // value of a failure, is undefined behaviour.
        if (c.error) {
            ASSERT_FALSE(verdicts) << c.name;
            EXPECT_EQ(verdicts.error().kind, *c.error) << c.name;
        } else {
            ASSERT_TRUE(verdicts) << c.name << ": " << verdicts.error().description().toStdString();
            EXPECT_EQ(*verdicts, byIndex(project, c.verdicts)) << c.name;
        }
    }
}

TEST_F(ClaudeTaggerTest, TheFramesErrorsComeBackAsTheyAre)
{
    const Project project = listing(2);
    // The shared fixture runs its failure cases through this callback, so classify must pass on
    // both the connection and the stop token for them to take effect.
    expectFrameFailures(fake, [&](const ClaudeConnection& connection, std::stop_token stop) {
        return ClaudeTagger::classify(project, connection, stop);
    });

    // The failures above have already sent requests, so the blank key is checked against this
    // count and not against zero.
    const int sent = fake.messageCount();
    EXPECT_EQ(ClaudeTagger::classify(project, fake.connection(" \t")).error().kind, Kind::missingKey);
    EXPECT_EQ(fake.messageCount(), sent);
}

TEST_F(ClaudeTaggerTest, PicturesGoInRunsOfTheCapAndTheirIndicesAreReBased)
{
    const Project project = listing(7);
    // The fake's limit is set to the same number as the connection's cap below, so the two agree
    // on how many pictures fit in a request.
    fake.setImageLimit(3);
    // One reply for each request, in order. Each run numbers its pictures from 0, so the offset of
    // the run has to be added: index 2 in the second run is 3 + 2, photo 5, and index 0 in the
    // third is photo 6.
    fake.server().setReplies(FakeLanguageModel::messagesPath,
                             {shots({shot(0, "E"), shot(2, "K")}), shots({shot(0, "L"), shot(2, "P", true)}),
                              shots({shot(0, "X"), shot(1, "K")})});
    ClaudeConnection connection = fake.connection();
    connection.maxImagesPerRequest = 3;
    const auto verdicts = ClaudeTagger::classify(project, connection);
    ASSERT_TRUE(verdicts) << verdicts.error().description().toStdString();
    // The last run holds one picture, so its index 1 names nothing.
    EXPECT_EQ(*verdicts, byIndex(project, {{0, verdict("E")},
                                           {2, verdict("K")},
                                           {3, verdict("L")},
                                           {5, verdict("P", {}, {}, true)},
                                           {6, verdict("X")}}));
    // Seven pictures at a cap of three; the remainder gets a request of its own.
    EXPECT_EQ(fake.imageCounts(), (QList<int>{3, 3, 1}));
    const auto requests = fake.messageRequests();
    // The text must describe its own run. If it counted across the listing, the model's indices
    // would be shifted twice.
    EXPECT_EQ(contentOf(QJsonDocument::fromJson(requests[1].body).object()).at(3)["text"].toString(),
              "There are 3 images, indexed 0 to 2 in order. Classify every one.");
    EXPECT_EQ(contentOf(QJsonDocument::fromJson(requests[2].body).object()).at(1)["text"].toString(),
              "There are 1 images, indexed 0 to 0 in order. Classify every one.");
}

TEST_F(ClaudeTaggerTest, RoomAnalysisBooksOneEstimateAndTagsTheListing)
{
    Project project = listing(3);
    // A tag without a vision source stands for one set by hand. The model will call this photo L,
    // which disagrees with the S here on purpose.
    MediaTag manual;
    manual.zone = QStringLiteral("S");
    manual.index = 4;
    project.photos[1].tag = manual;
    // listing() has already stored the untagged version, so the project must be stored again for
    // the analysis to see the tag.
    store->setProjects({project});
    fake.setMessageReply(shots({with(shot(0, "K", true), "room", "Chef's Kitchen"), shot(1, "L"), shot(2, "K")}));

    const auto applied = analyse(project, fake.connection());
    ASSERT_TRUE(applied) << applied.error().description().toStdString();
    // The result reports the model's verdict for every photo, including the one whose tag is kept.
    // Being in this map does not mean that the tag was changed.
    EXPECT_EQ(*applied, byIndex(project, {{0, verdict("K", {}, "Chef's Kitchen", true)}, {1, verdict("L")}, {2, verdict("K")}}));

    // One entry for the whole analysis, not one for each picture.
    ASSERT_EQ(ledger.entries().size(), 1);
    const SpendEntry& entry = ledger.entries().first();
    EXPECT_EQ(entry.projectID, project.id);
    EXPECT_EQ(entry.provider, SpendProvider::anthropic);
    EXPECT_EQ(entry.detail, "Room analysis");
    EXPECT_DOUBLE_EQ(entry.amountUSD, 0.15);
    // The injected clock makes an exact comparison possible, here and for visionPassAt.
    EXPECT_EQ(entry.date, clock->now());
    EXPECT_TRUE(entry.isEstimate);
    EXPECT_EQ(entry.listingName, "12 Oak Lane");
    EXPECT_TRUE(QFile::exists(ledger.filePath()));

    const Project& tagged = stored(project.id);
    // Both tags are read through the optional below, so they must be known to exist first.
    ASSERT_TRUE(tagged.photos[0].tag && tagged.photos[2].tag);
    EXPECT_EQ(tagged.photos[0].tag->room, "Chef's Kitchen");
    EXPECT_EQ(tagged.photos[0].tag->source, MediaTag::Source::vision);
    // Photos 0 and 2 share zone K, and the later one carries index 2.
    EXPECT_EQ(tagged.photos[2].tag->index, 2);
    // The tag set by hand comes through whole, with its zone and its index of 4.
    EXPECT_EQ(tagged.photos[1].tag, manual);
    EXPECT_EQ(tagged.visionPassAt, clock->now());
}

TEST_F(ClaudeTaggerTest, RoomAnalysisNeedsTheSwitchAndAKey)
{
    const Project project = listing(2);
    ClaudeConnection noKey = fake.connection();
    noKey.key = [] { return std::optional<QString>(); };
    // A provider that is switched off reports the same kind as an absent or blank key, even though
    // its connection has a working one. Callers cannot tell the three apart by kind.
    const struct {
        const char* name;
        ClaudeConnection connection;
        bool switchedOn;
    } cases[] = {
        {"switched off", fake.connection(), false},
        {"no key", noKey, true},
        {"blank key", fake.connection(" \t "), true},
    };
    for (const auto& c : cases) {
        // Set on every pass, because the first case leaves the switch off and the key cases would
        // then be refused for the wrong reason.
        root.defaults().setBool(KeychainStore::enabledDefaultsKey(KeychainStore::Provider::anthropic), c.switchedOn);
        const auto applied = analyse(project, c.connection);
        ASSERT_FALSE(applied) << c.name;
        EXPECT_EQ(applied.error().kind, Kind::missingKey) << c.name;
    }
    EXPECT_EQ(fake.messageCount(), 0);
    expectUntouched(project);
}

TEST_F(ClaudeTaggerTest, RoomAnalysisOfNothingReadableSendsAndBooksNothing)
{
    const Project project = listing(2, {0, 1});
    const auto applied = analyse(project, fake.connection());
    // Having nothing to look at is a success with no verdicts, not an error. It must not count as
    // a completed pass either, so visionPassAt stays unset.
    ASSERT_TRUE(applied);
    EXPECT_TRUE(applied->isEmpty());
    EXPECT_EQ(fake.messageCount(), 0);
    expectUntouched(project);
}

TEST_F(ClaudeTaggerTest, AFailedOrStoppedRoomAnalysisBooksAndChangesNothing)
{
    const Project project = listing(2);
    fake.setMessageReply(FakeLanguageModel::error(500, "Internal error"));
    EXPECT_EQ(analyse(project, fake.connection()).error().kind, Kind::http);

    // The first run is answered, the second fails: nothing of the first is kept.
    fake.server().setReplies(FakeLanguageModel::messagesPath,
                             {shots({shot(0, "K")}), FakeLanguageModel::error(400, "bad image")});
    ClaudeConnection oneByOne = fake.connection();
    // A cap of one turns two photos into two requests, which puts the failure after a good answer.
    // Tags or spend applied run by run would show up in the final check.
    oneByOne.maxImagesPerRequest = 1;
    EXPECT_EQ(analyse(project, oneByOne).error().kind, Kind::http);

    fake.setMessageReply(FakeLanguageModel::slow());
    std::stop_source stop;
    // Stopped once the hanging request has arrived (or the wait runs out, on a loaded machine: a
    // stop that comes early must end the analysis just the same). Counted from the requests so far,
    // which the failed runs above made, retries included.
    const int sent = int(fake.server().requests().size());
    // The analysis blocks this thread, so the stop has to come from another one. The jthread is
    // declared after the values it captures by reference, so it is destroyed, and joined, before
    // they go away.
    std::jthread stopper([&] {
        fake.server().waitForRequests(sent + 1);
        stop.request_stop();
    });
    const auto stopped = analyse(project, fake.connection(), stop.get_token());
    ASSERT_FALSE(stopped);
    // A stop has to be recognisable as a cancellation and not look like a failed request.
    EXPECT_TRUE(stopped.error().isCancelled()) << stopped.error().description().toStdString();
    // One check at the end covers all three attempts, as each would have left its mark in the same
    // ledger and listing.
    expectUntouched(project);
}

TEST_F(ClaudeTaggerTest, ARoomLabelReachesFileMetadataOnlyEscaped)
{
    const Project project = listing(1);
    // Contains the characters that would break out of an XML attribute or element if written as
    // they are.
    const QString room = QStringLiteral("Chef's \"Nook\" <Bar> & Grill");
    // The line break, escape character and tab around the label must be stripped, while the quotes
    // and brackets inside are kept. The stored tag holds the plain text; escaping belongs to the
    // writer.
    fake.setMessageReply(shots({with(shot(0, "K"), "room", QStringLiteral("\n ") + room + QStringLiteral("\x1b\t"))}));
    ASSERT_TRUE(analyse(project, fake.connection()));
    const std::optional<MediaTag> tag = stored(project.id).photos[0].tag;
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->room, room);

    const QString escaped = QStringLiteral("Chef's &quot;Nook&quot; &lt;Bar&gt; &amp; Grill");
    const QString sidecar = ListingTagWriter::sidecarXML(*tag);
    // The room is written in two places, as an attribute and as a keyword, and each needs the
    // escaping.
    EXPECT_TRUE(sidecar.contains(QStringLiteral("listingtag:room=\"") + escaped + u'"')) << sidecar.toStdString();
    EXPECT_TRUE(sidecar.contains(QStringLiteral("<rdf:li>room:") + escaped + QStringLiteral("</rdf:li>")));

    const QString delivered = root.filePath(QStringLiteral("001_K_shot.jpg"));
    ASSERT_TRUE(ListingTagWriter::embed(*tag, project.photos[0].path, delivered));
    ASSERT_TRUE(ListingTagWriter::writeSidecar(*tag, delivered));
    // Reading back must undo the escaping exactly once, from the picture and from the sidecar
    // alike. The empty fallback tag makes an unreadable one show up as a mismatch instead of an
    // access to an empty optional.
    EXPECT_EQ(ListingTagReader::embeddedXMPTag(delivered).value_or(MediaTag()).room, room);
    EXPECT_EQ(ListingTagReader::sidecarTag(delivered).value_or(MediaTag()).room, room);
}

TEST(ClaudeTaggerSmartPick, PicksHeroesOrEveryClassifiedStillInZoneOrder)
{
    // No files exist at these paths, so the order can depend only on the list, the kinds and the
    // verdicts.
    QList<ProjectPhoto> photos;
    for (int i = 0; i < 12; ++i)
        photos.append(ProjectPhoto::make(QStringLiteral("/listing/%1.jpg").arg(i)));
    photos[10].kind = MediaKind::video;
    // Keeps the order of the positions given, since the expected result is a sequence and not a
    // set.
    auto ids = [&](const QList<int>& positions) {
        QList<QUuid> out;
        for (int position : positions)
            out.append(photos[position].id);
        return out;
    };
    auto verdicts = [&](const QList<std::pair<int, Verdict>>& list) {
        Verdicts out;
        for (const auto& [position, v] : list)
            out.insert(photos[position].id, v);
        return out;
    };
    const Verdict hero = verdict("K", {}, {}, true);
    // Five heroes, but photo 10 is a video, so only the four stills 0, 2, 3 and 4 count. That
    // meets a minimum of 4 and misses a minimum of 5, where a count with the video would have
    // passed.
    const Verdicts mixed = verdicts({{0, hero},
                                     {1, verdict("E")},
                                     {2, verdict("V", {}, {}, true)},
                                     {3, hero},
                                     {4, verdict("E", {}, {}, true)},
                                     {5, verdict("B")},
                                     {10, verdict("E", {}, {}, true)}});

    // With enough heroes only they are picked; otherwise every classified still is, heroes or not.
    // Either way the result is sorted by zone, and by listing position within a zone. For mixed at
    // 5 that gives E (1, 4), K (0, 3), B (5), V (2), so B comes before V, unlike in the schema's
    // list. A minimum of 0 is met by no heroes at all, hence the empty pick. Photos without a
    // verdict are not used to fill up.
    const struct {
        const char* name;
        Verdicts verdicts;
        qsizetype minimum;
        QList<int> picked;
    } cases[] = {
        {"enough heroes: the heroes alone, kitchens in listing order after the exterior", mixed, 4, {4, 0, 3, 2}},
        {"too few heroes: every classified still", mixed, 5, {1, 4, 0, 3, 5, 2}},
        {"minimum 0 with no heroes is empty", verdicts({{1, verdict("E")}, {5, verdict("K")}}), 0, {}},
        {"six heroes meet a minimum of 6",
         verdicts({{0, hero}, {1, hero}, {2, hero}, {3, hero}, {4, hero}, {6, verdict("E", {}, {}, true)}, {7, verdict("E")}}),
         6,
         {6, 0, 1, 2, 3, 4}},
        {"a video is never picked", verdicts({{10, verdict("E", {}, {}, true)}}), 0, {}},
        {"nothing classified", {}, 6, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClaudeTagger::smartPickOrder(photos, c.verdicts, c.minimum), ids(c.picked)) << c.name;
}

}  // namespace
