/*
 * Checks how media items get their tags from sidecars, embedded data, file names, a scene
 * classifier and room verdicts, and which of these may replace a tag already there. Each test adds
 * a listing, starts detectTags and calls settle, because results reach the store only after
 * background work has handed them back. Edits made between the start and settle therefore play the
 * part of a user acting during a scan. Room verdicts take another path: applyClaudeTags changes
 * the store before it returns. Tests also watch visionPassAt, the stamp that marks a listing as
 * analysed.
 */
#include "Services/Library/TagDetector.h"
#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/ListingTagWriter.h"
#include "support/FakeClock.h"
#include "support/FakeSceneClassifier.h"
#include "support/MediaFixtures.h"
#include "support/MediaTagPrinting.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace StoreFixtures;

namespace {

// Sets the confidence to 1.0, which the tests expect of every tag but a classifier's; those set
// their own value afterwards.
MediaTag tagOf(const char* zone, MediaTag::Source source, std::optional<qint64> index = std::nullopt,
               std::optional<QString> sub = std::nullopt)
{
    MediaTag tag;
    tag.zone = QString::fromLatin1(zone);
    tag.sub = std::move(sub);
    tag.index = index;
    tag.source = source;
    tag.confidence = 1.0;
    return tag;
}

class TagDetectorTest : public ::testing::Test {
protected:
    TagDetectorTest()
    {
        // Saves sleep on this clock; moving it by itself lets every background task finish.
        clock->setAutoAdvance(true);
        // The launched app shares this test's clock and folder. The store pointer below is only
        // borrowed, since launched keeps the ownership.
        launched = launch({AppPaths::applicationFolder(), &root.defaults(), clock});
        store = launched.store.get();
        // The classifier is shared with the detector, so a test can read afterwards which images
        // it was shown.
        tags().setSceneClassifier(classifier);
    }

    TagDetector& tags() { return launched.library->tags(); }
    QString still(const QString& name) const { return MediaFixtures::writeJpeg(root.filePath(name), QSize(32, 24)); }
    // The folder "gone" is never created, so the path names a file that can't be read.
    QString missing(const QString& name) const { return root.filePath(QStringLiteral("gone/") + name); }

    ProjectPhoto photo(const QString& path, std::optional<MediaTag> tag = std::nullopt)
    {
        ProjectPhoto item = ProjectPhoto::make(path);
        item.tag = std::move(tag);
        return item;
    }

    // Appends to the listings already stored, so one test can add several in turn. The photos are
    // copied into the project, so tags have to be set on them before this call or through setTag
    // after it.
    QUuid add(const QList<ProjectPhoto>& photos)
    {
        Project project = listing(QStringLiteral("Tags"));
        project.photos = photos;
        store->setProjects(store->projects() + QList<Project>{project});
        return project.id;
    }

    const Project& project(const QUuid& id) const
    {
        for (const Project& p : store->projects())
            if (p.id == id)
                return p;
        // An unknown id ends the test with an exception, so a wrong id can't pass for an item
        // without a tag.
        throw std::logic_error("no such listing");
    }
    std::optional<MediaTag> tag(const QUuid& listing, int index) const { return project(listing).photos.at(index).tag; }

    // Detection hands over to the vision pass, which hands back once more.
    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            drain();
    }

    // Changes a copy of the list and writes it back whole, as an edit from elsewhere would. It
    // does not wait for anything, so a scan that is running sees the change only when its result
    // is applied.
    void setTag(const QUuid& listing, int index, const MediaTag& tag)
    {
        QList<Project> projects = store->projects();
        for (Project& p : projects)
            if (p.id == listing)
                p.photos[index].tag = tag;
        store->setProjects(projects);
    }

    // Members are destroyed in reverse order, so launched goes before the classifier, the clock
    // and the folder it works with. Keep it declared after them.
    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Gives one fixed answer, kitchen at 0.8, for any image. The tests below expect it to become
    // zone K with that confidence.
    std::shared_ptr<FakeSceneClassifier> classifier =
        std::make_shared<FakeSceneClassifier>(QList<SceneObservation>{{QStringLiteral("kitchen"), 0.8}});
    Launched launched;
    ProjectStore* store = nullptr;
};

}  // namespace

TEST_F(TagDetectorTest, detectionFollowsTheRankOfEachSource)
{
    const MediaTag bedroom = tagOf("S", MediaTag::Source::xmp, 3);
    const MediaTag pool = tagOf("O", MediaTag::Source::xmp, 2);

    // Each file carries what it carries; the item's current tag decides what may replace it.
    const QString manualWithSidecar = still(QStringLiteral("a.jpg"));
    // The sidecar says S 3 while the item itself will carry a manual tag, so the manual tag has to
    // win over the file.
    ASSERT_TRUE(ListingTagWriter::writeSidecar(bedroom, manualWithSidecar));
    const QString xmpWithNameOnly = still(QStringLiteral("K_04_b.jpg"));
    const QString xmpWithOtherSidecar = still(QStringLiteral("c.jpg"));
    ASSERT_TRUE(ListingTagWriter::writeSidecar(pool, xmpWithOtherSidecar));
    const QString nameWithSidecar = still(QStringLiteral("K_01_d.jpg"));
    ASSERT_TRUE(ListingTagWriter::writeSidecar(bedroom, nameWithSidecar));
    const QString visionWithName = still(QStringLiteral("L_02_e.jpg"));
    const QString embedded = root.filePath(QStringLiteral("f.jpg"));
    // Writes the tag into a new file, f.jpg, made from the untagged f-source.jpg. Such an embedded
    // tag is expected to be read with the source xmp, just like a sidecar.
    ASSERT_TRUE(ListingTagWriter::embed(pool, still(QStringLiteral("f-source.jpg")), embedded));
    const QString nothing = still(QStringLiteral("g.jpg"));

    const MediaTag manual = tagOf("E", MediaTag::Source::manual, 9);
    const MediaTag fromXmp = tagOf("F", MediaTag::Source::xmp, 1);
    const MediaTag fromName = tagOf("K", MediaTag::Source::filename, 1);
    const MediaTag suggested = tagOf("K", MediaTag::Source::vision);
    const QUuid id = add({photo(manualWithSidecar, manual), photo(xmpWithNameOnly, fromXmp),
                          photo(xmpWithOtherSidecar, fromXmp), photo(nameWithSidecar, fromName),
                          photo(visionWithName, suggested), photo(embedded), photo(nothing)});

    // With false, only the files' own data and names are read and the classifier stays out.
    tags().detectTags(id, false);
    settle();

    // Manual outranks a sidecar, and xmp outranks a file name: K_04_b.jpg would give K 4, but the
    // item keeps F 1.
    EXPECT_EQ(tag(id, 0), manual);
    EXPECT_EQ(tag(id, 1), fromXmp);
    struct Expected {
        int item;
        const char* zone;
        qint64 index;
        MediaTag::Source source;
    };
    // A source may replace its own rank or a lower one. Item 2 goes from xmp F 1 to the sidecar's
    // O 2, item 3 from its name's K 1 to the sidecar's S 3, and item 4 from a classifier's
    // suggestion to L 2, read from L_02_e.jpg. Item 5 had no tag and takes the embedded one.
    const Expected replaced[] = {
        {2, "O", 2, MediaTag::Source::xmp},
        {3, "S", 3, MediaTag::Source::xmp},
        {4, "L", 2, MediaTag::Source::filename},
        {5, "O", 2, MediaTag::Source::xmp},
    };
    for (const Expected& e : replaced) {
        const auto found = tag(id, e.item);
        ASSERT_TRUE(found) << e.item;
        EXPECT_EQ(found->zone, QString::fromLatin1(e.zone)) << e.item;
        EXPECT_EQ(found->index, e.index) << e.item;
        EXPECT_EQ(found->source, e.source) << e.item;
        EXPECT_EQ(found->confidence, 1.0) << e.item;
    }
    // The file g.jpg carries no tag and no code in its name. It stays untagged although the
    // classifier would have answered kitchen, which shows that the vision pass did not run.
    EXPECT_FALSE(tag(id, 6));
    // Detection alone never stamps the vision pass.
    EXPECT_FALSE(project(id).visionPassAt);
}

TEST_F(TagDetectorTest, aTagAlreadyInPlaceChangesNothingAndSavesNothing)
{
    const QString path = still(QStringLiteral("K_01_a.jpg"));
    const QUuid id = add({photo(path)});
    tags().detectTags(id, false);
    settle();
    const auto read = tag(id, 0);
    ASSERT_TRUE(read);
    store->saveNow();
    const QString file = store->filePath(StoreFileKind::projects);
    // Removing the saved file makes any later save visible, because the file would then appear
    // again. The assertion also proves that saveNow had written it.
    ASSERT_TRUE(QFile::remove(file));

    int changes = 0;
    // Connected only after the first detection, so the change which that one made is not counted.
    QObject::connect(store, &ProjectStore::projectsChanged, [&] { ++changes; });
    tags().detectTags(id, false);
    settle();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(tag(id, 0), read);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(TagDetectorTest, aTagSetByHandWhileAScanRunsIsNeverReplaced)
{
    const MediaTag manual = tagOf("B", MediaTag::Source::manual, 1);

    // Detection: the scan copied the item untagged and found a code in its name.
    const QUuid detected = add({photo(still(QStringLiteral("K_01_a.jpg")))});
    tags().detectTags(detected, false);
    // The scan has started but its result is not applied yet. The manual tag has to be in the
    // store before settle, or the test would only repeat the plain ranking rule.
    setTag(detected, 0, manual);
    settle();
    EXPECT_EQ(tag(detected, 0), manual);

    // Vision pass: the item was untagged when the pass copied it.
    const QUuid classified = add({photo(still(QStringLiteral("b.jpg")))});
    tags().detectTags(classified, true);
    drain();  // detection applied; the vision pass is running on its copy
    setTag(classified, 0, manual);
    settle();
    EXPECT_EQ(tag(classified, 0), manual);
    // The suggestion for the item was dropped, yet the pass did finish, so the listing is still
    // stamped.
    EXPECT_TRUE(project(classified).visionPassAt);
}

TEST_F(TagDetectorTest, theVisionPassFillsOnlyUntaggedItemsFromStillsAndVideoFrames)
{
    const QString clip = MediaFixtures::writeClip(root.filePath(QStringLiteral("walk.mp4")));
    const MediaTag authored = tagOf("E", MediaTag::Source::manual, 1);
    // The four items are an untagged still, an untagged video, a still tagged by hand and a file
    // that doesn't exist.
    const QUuid id = add({photo(still(QStringLiteral("a.jpg"))), photo(clip), photo(still(QStringLiteral("c.jpg")), authored),
                          photo(missing(QStringLiteral("d.jpg")))});
    // If the clip were taken for a photo, the test would no longer cover video frames.
    ASSERT_EQ(project(id).photos.at(1).kind, MediaKind::video);

    const QDateTime started = clock->now();
    tags().detectTags(id, true);
    settle();

    // A classifier's tag has no index and carries the confidence the classifier gave, here 0.8.
    MediaTag kitchen = tagOf("K", MediaTag::Source::vision);
    kitchen.confidence = 0.8;
    EXPECT_EQ(tag(id, 0), kitchen);
    EXPECT_EQ(tag(id, 1), kitchen);
    EXPECT_EQ(tag(id, 2), authored);
    EXPECT_FALSE(tag(id, 3));
    // Two readable items were classified; the missing file gave nothing to look at.
    EXPECT_EQ(classifier->seenSizes().size(), 2);
    ASSERT_TRUE(project(id).visionPassAt);
    // The clock may move while tasks run, so the stamp is compared with the start time and not
    // with one exact moment.
    EXPECT_GE(*project(id).visionPassAt, started);
}

TEST_F(TagDetectorTest, whenTheVisionPassStampsTheListing)
{
    // Every file missing, as on a drive that is not connected: examined, but not stamped.
    const QUuid offline = add({photo(missing(QStringLiteral("a.jpg"))), photo(missing(QStringLiteral("b.mov")))});
    tags().detectTags(offline, true);
    settle();
    EXPECT_FALSE(project(offline).visionPassAt);

    // Nothing left untagged: stamped at once, without looking at any file.
    const QUuid tagged = add({photo(missing(QStringLiteral("c.jpg")), tagOf("K", MediaTag::Source::manual, 1))});
    tags().detectTags(tagged, true);
    settle();
    EXPECT_TRUE(project(tagged).visionPassAt);
    // Covers both listings so far. It has to stay ahead of the next one, whose file is a real
    // image that the classifier may be shown.
    EXPECT_TRUE(classifier->seenSizes().isEmpty());

    // A listing deleted while its scan runs: the result is dropped.
    const QUuid deleted = add({photo(still(QStringLiteral("d.jpg")))});
    tags().detectTags(deleted, true);
    // Empties the store before settle, so the result comes back for a listing that is no longer
    // there and must not bring it back.
    store->setProjects({});
    settle();
    EXPECT_TRUE(store->projects().isEmpty());

    // An unknown listing: nothing happens at all.
    int changes = 0;
    QObject::connect(store, &ProjectStore::projectsChanged, [&] { ++changes; });
    tags().detectTags(QUuid::createUuid(), true);
    settle();
    EXPECT_EQ(changes, 0);
}

TEST_F(TagDetectorTest, roomVerdictsNumberTheRetaggedItemsPerSubCodeInMasterOrder)
{
    const MediaTag authoredKitchen = tagOf("K", MediaTag::Source::xmp, 7);
    const MediaTag oldSuggestion = tagOf("S", MediaTag::Source::vision);
    QList<ProjectPhoto> photos;
    for (int i = 0; i < 8; ++i)
        photos.append(photo(missing(QStringLiteral("%1.jpg").arg(i))));
    photos[2].tag = authoredKitchen;
    photos[5].tag = oldSuggestion;
    // The files are missing on purpose: applying verdicts works on the stored items alone and
    // needs no image.
    const QUuid id = add(photos);

    auto verdict = [](const char* zone, std::optional<QString> sub = std::nullopt) {
        return ClaudeTagger::Verdict{QString::fromLatin1(zone), std::move(sub), QStringLiteral("kitchen"), true};
    };
    const QString dining = QStringLiteral("LD");
    // A QHash keeps no useful order, so the numbering has to follow the order of the items in the
    // listing and not that of the verdicts.
    QHash<QUuid, ClaudeTagger::Verdict> verdicts;
    const QList<ProjectPhoto>& items = project(id).photos;
    verdicts.insert(items[0].id, verdict("K"));
    verdicts.insert(items[1].id, verdict("L", dining));
    verdicts.insert(items[2].id, verdict("K"));
    verdicts.insert(items[3].id, verdict("K"));
    verdicts.insert(items[4].id, verdict("L", dining));
    verdicts.insert(items[5].id, verdict("K"));
    verdicts.insert(items[6].id, verdict("L"));
    // items[7] has no verdict.

    const QDateTime now = clock->now();
    // Takes effect at once, so no settle is needed before the checks.
    tags().applyClaudeTags(id, verdicts);

    auto expected = [](const char* zone, qint64 index, std::optional<QString> sub = std::nullopt) {
        MediaTag tag = tagOf(zone, MediaTag::Source::vision, index, std::move(sub));
        tag.room = QStringLiteral("kitchen");
        return tag;
    };
    // Each pair of zone and sub-code counts from 1 on its own. Items 0, 3 and 5 become K 1, 2 and
    // 3, items 1 and 4 become 1 and 2 under LD, and item 6, with zone L but no sub-code, starts
    // again at 1. Item 2 keeps its xmp tag K 7, which neither uses up a number nor raises the
    // count. Item 5 shows that an earlier vision tag may be replaced.
    EXPECT_EQ(tag(id, 0), expected("K", 1));
    EXPECT_EQ(tag(id, 1), expected("L", 1, dining));
    EXPECT_EQ(tag(id, 2), authoredKitchen);
    EXPECT_EQ(tag(id, 3), expected("K", 2));
    EXPECT_EQ(tag(id, 4), expected("L", 2, dining));
    EXPECT_EQ(tag(id, 5), expected("K", 3));
    EXPECT_EQ(tag(id, 6), expected("L", 1));
    EXPECT_FALSE(tag(id, 7));
    ASSERT_TRUE(project(id).visionPassAt);
    EXPECT_GE(*project(id).visionPassAt, now);
}

TEST_F(TagDetectorTest, roomVerdictsStampOnlyWhenThereAreAny)
{
    const QUuid id = add({photo(missing(QStringLiteral("a.jpg")), tagOf("K", MediaTag::Source::manual, 1))});
    // An empty set of verdicts means nothing was analysed, so the listing must stay unstamped.
    tags().applyClaudeTags(id, {});
    EXPECT_FALSE(project(id).visionPassAt);

    // Verdicts that match no item, and one for a hand-tagged item, still mark the analysis done.
    tags().applyClaudeTags(id, {{QUuid::createUuid(), ClaudeTagger::Verdict{QStringLiteral("K"), std::nullopt, std::nullopt, false}},
                                {project(id).photos[0].id, ClaudeTagger::Verdict{QStringLiteral("L"), std::nullopt, std::nullopt, false}}});
    EXPECT_TRUE(project(id).visionPassAt);
    // The verdict said L, but a tag set by hand stays as it was.
    EXPECT_EQ(tag(id, 0), tagOf("K", MediaTag::Source::manual, 1));
}
