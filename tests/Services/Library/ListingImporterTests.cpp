/*
 * Drives the listing importer with small media files written below a temporary root, and checks
 * both its reports and what ends up in the store. Picked folders and appended files enter the
 * store at once with their source paths, and a background copy later moves those paths into the
 * library; such tests call settle() before looking at the copies. Dropped files go the other way:
 * they are copied first, and the listing appears when the callback reports. Further tests follow a
 * new listing into an archive and a render, and cover admission, card tags and the choice of
 * formats by orientation.
 */
#include "Services/Library/ListingImporter.h"
#include "Services/Composition/RenderChoices.h"
#include "Services/Composition/RenderPipeline.h"
#include "Services/Library/LibraryCopy.h"
#include "Services/Library/ListingArchiveExporter.h"
#include "Services/Library/ListingArchiveImporter.h"
#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"
#include "Platform/TextForms.h"
#include "Support/AppPaths.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <latch>
#include <QFile>
#include <QFileInfo>

#include "Platform/Log.h"

#include <gtest/gtest.h>

using namespace StoreFixtures;
using Report = ImportReport;
using Skipped = QMap<QString, int>;

namespace {

// The self-test store never saves, so every background task can be waited for. Its library is
// never launched.
class ImportTest : public ::testing::Test {
protected:
    // Copies still under way use the store and the temporary root, so they have to finish before
    // those members are destroyed.
    void TearDown() override { settle(); }

    // Drains up to 20 times and returns as soon as no listing is marked as copying. Running out of
    // rounds records a failure but does not stop the test that called it.
    void settle()
    {
        for (int round = 0; round < 20; ++round) {
            drain();
            if (store.copyingProjectIDs().isEmpty())
                return;
        }
        ADD_FAILURE() << "library copies still running";
    }

    QString folder(const QString& relative)
    {
        const QString path = root.filePath(relative);
        QDir().mkpath(path);
        return path;
    }
    QString still(const QString& relative, QSize size = {32, 24}) { return MediaFixtures::writeJpeg(root.filePath(relative), size); }
    QString clip(const QString& relative, QSize size = {64, 48})
    {
        MediaFixtures::ClipOptions options;
        options.size = size;
        // A sample rate of 0 leaves the sound out. The test that needs sound in its clip sets up
        // its own options instead.
        options.audioSampleRate = 0;
        return MediaFixtures::writeClip(root.filePath(relative), options);
    }
    QString text(const QString& relative) { return root.writeFile(relative, "notes"); }

    // Takes an optional so that a report's projectID can be passed as it is; an empty one matches
    // no listing. The result is a reference, so a test that compares a listing before and after a
    // change copies it first.
    const Project& listing(const std::optional<QUuid>& id)
    {
        const auto it = std::find_if(store.projects().cbegin(), store.projects().cend(),
                                     [&](const Project& p) { return p.id == id; });
        EXPECT_NE(it, store.projects().cend());
        return *it;
    }
    static QStringList paths(const Project& listing)
    {
        QStringList out;
        for (const ProjectPhoto& item : listing.photos)
            out.append(item.path);
        return out;
    }

    // The order of these members matters: the store takes its defaults from the root, the library
    // takes the store, and the importer belongs to the library. Destruction runs the other way
    // round.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), AppPaths::applicationFolder()};
    ListingLibrary library{store};
    ListingImporter& importer = library.importer();
};

}  // namespace

TEST_F(ImportTest, pickedFoldersBecomeOneListingNamedAfterTheFirstWithMediaAndItsMediaMoveIntoTheLibrary)
{
    // This folder is picked first but holds just a text file, so the name and the main folder
    // reference have to come from the second one.
    const QString empty = folder(QStringLiteral("shoot/0 notes"));
    text(QStringLiteral("shoot/0 notes/read me.txt"));
    const QString second = folder(QStringLiteral("shoot/12 Elm St"));
    const QString b = still(QStringLiteral("shoot/12 Elm St/b.jpg"));
    const QString a = clip(QStringLiteral("shoot/12 Elm St/a.mp4"));
    text(QStringLiteral("shoot/12 Elm St/list.txt"));
    // A file of no bytes is counted as unreadable, not under its jpg ending.
    root.writeFile(QStringLiteral("shoot/12 Elm St/empty.jpg"), {});
    const QString third = folder(QStringLiteral("shoot/drone"));
    const QString c = clip(QStringLiteral("shoot/drone/c.mov"));

    const Report report = importer.importFolders({empty, second, third});

    ASSERT_TRUE(report.projectID);
    EXPECT_EQ(report.photos, 1);
    EXPECT_EQ(report.videos, 2);
    // Skips are added up over all the picked folders: one txt in the first and one in the second
    // make 2.
    EXPECT_EQ(report.skipped, (Skipped{{QStringLiteral("txt"), 2}, {QStringLiteral("unreadable"), 1}}));
    ASSERT_EQ(store.projects().size(), 1);
    // Copied by value, because the background copy changes the paths in the store and the source
    // paths are needed again below.
    const Project made = listing(report.projectID);
    EXPECT_EQ(made.name, QStringLiteral("12 Elm St"));
    EXPECT_EQ(made.address, made.name);
    // Within a folder the files come in name order, although b.jpg was written before a.mp4. The
    // folders themselves keep the order in which they were picked.
    EXPECT_EQ(paths(made), (QStringList{a, b, c}));
    // Items 0 and 2 are the clips a.mp4 and c.mov. The still between them is not in the starting
    // horizontal cut.
    EXPECT_EQ(made.horizontalCut, (QList<QUuid>{made.photos.at(0).id, made.photos.at(2).id}));
    // The sources stay reachable through bookmarked references until the copy is done.
    ASSERT_TRUE(made.folderRef);
    EXPECT_EQ(made.folderRef->path, second);
    EXPECT_TRUE(made.folderRef->bookmark.has_value());
    // One extra reference, for the third folder: the folder without media leaves none behind.
    ASSERT_EQ(made.extraFolderRefs.size(), 1);
    EXPECT_EQ(made.extraFolderRefs.at(0).path, third);
    EXPECT_TRUE(made.extraFolderRefs.at(0).bookmark.has_value());
    EXPECT_TRUE(store.copyingProjectIDs().contains(made.id));

    settle();
    const Project copied = listing(report.projectID);
    QList<LibraryCopy::Pair> pairs;
    for (int i = 0; i < 3; ++i) {
        // The copy's path is the media root, the listing's id, the item's id and then the file
        // name, so files of the same name in different folders stay apart.
        const QString expected = AppPaths::importedMedia() + u'/' + TextForms::uuidText(made.id) + u'/' +
                                 TextForms::uuidText(made.photos.at(i).id) + u'/' + QFileInfo(made.photos.at(i).path).fileName();
        EXPECT_EQ(copied.photos.at(i).path, expected);
        pairs.append({made.photos.at(i).path, expected});
    }
    EXPECT_TRUE(LibraryCopy::verify(pairs).isEmpty());
    // Once the copy is done the listing refers to its library folder, with no bookmark, and the
    // references to the other sources are dropped.
    EXPECT_EQ(copied.folderRef, (FileRef{AppPaths::libraryMedia(made.id), std::nullopt, std::nullopt}));
    EXPECT_TRUE(copied.extraFolderRefs.isEmpty());
}

TEST_F(ImportTest, foldersWithoutMediaMakeNoListingAndReportWhatTheySkipped)
{
    const QString one = folder(QStringLiteral("a"));
    text(QStringLiteral("a/x.txt"));
    const QString two = folder(QStringLiteral("b"));
    text(QStringLiteral("b/y.txt"));
    root.writeFile(QStringLiteral("b/z.pdf"), "%PDF");

    const Report report = importer.importFolders({one, two});
    EXPECT_FALSE(report.projectID);
    EXPECT_EQ(report.photos + report.videos, 0);
    // The counts are reported even though there is no listing to attach them to: x.txt and y.txt
    // make 2, z.pdf makes 1.
    EXPECT_EQ(report.skipped, (Skipped{{QStringLiteral("txt"), 2}, {QStringLiteral("pdf"), 1}}));
    EXPECT_TRUE(store.projects().isEmpty());
    EXPECT_TRUE(store.copyingProjectIDs().isEmpty());
}

TEST_F(ImportTest, aNewListingStartsFromTheRememberedEnginesAndTheDefaultPreset)
{
    // The remembered engine is set for the vertical cut alone. It turns on verticalWalkthrough
    // below, while walkthroughMode stays off.
    root.defaults().setString(QStringLiteral("lastEngineVertical"), QStringLiteral("aiCinematic"));
    Preset preset;
    preset.id = QUuid::createUuid();
    // Flipping the default guarantees a style that differs from it, so the comparison below cannot
    // pass unless the preset was applied.
    preset.horizontalStyle.cutOnBeats = !preset.horizontalStyle.cutOnBeats;
    preset.verticalMusicTrackPath = QStringLiteral("/music/reel.m4a");
    preset.renderFormats = {RenderFormat::portrait4x5};
    preset.voiceoverTone = QStringLiteral("warm");
    store.setPresets({preset});
    const QStringList media{still(QStringLiteral("m/a.jpg"))};
    const Project defaults = Project::make(QString(), QString());

    store.setDefaultPresetID(preset.id);
    const Project withPreset = listing(importer.makeProject(media, FileRef::make(folder(QStringLiteral("m"))), QStringLiteral("A"), {}).projectID);
    EXPECT_TRUE(withPreset.verticalWalkthrough);
    EXPECT_FALSE(withPreset.walkthroughMode);
    EXPECT_EQ(withPreset.horizontalStyle, preset.horizontalStyle);
    EXPECT_EQ(withPreset.verticalMusicTrackPath, preset.verticalMusicTrackPath);
    EXPECT_EQ(withPreset.renderFormats, preset.renderFormats);
    // The preset has a single tone and both voiceovers receive it. The voice, which this preset
    // leaves alone, stays at its default.
    EXPECT_EQ(withPreset.horizontalVoiceover.tone, QStringLiteral("warm"));
    EXPECT_EQ(withPreset.verticalVoiceover.tone, QStringLiteral("warm"));
    EXPECT_EQ(withPreset.horizontalVoiceover.voiceID, defaults.horizontalVoiceover.voiceID);

    // A default that names no preset leaves every setting at its default.
    store.setDefaultPresetID(QUuid::createUuid());
    const QUuid chosen = QUuid::createUuid();
    // The last argument gives the new listing its id, so a caller can know the id before the
    // listing exists.
    const Report report = importer.makeProject(media, FileRef::make(folder(QStringLiteral("m"))), QStringLiteral("B"), {}, chosen);
    EXPECT_EQ(report.projectID, chosen);
    const Project plain = listing(chosen);
    EXPECT_EQ(plain.horizontalStyle, defaults.horizontalStyle);
    EXPECT_EQ(plain.renderFormats, defaults.renderFormats);
    EXPECT_EQ(plain.horizontalVoiceover, defaults.horizontalVoiceover);
    // Newest first.
    EXPECT_EQ(store.projects().at(0).id, chosen);

    // An empty media list creates nothing, and the store still holds the two listings made above.
    EXPECT_FALSE(importer.makeProject({}, FileRef::make(folder(QStringLiteral("m"))), QStringLiteral("C"), {}).projectID);
    EXPECT_EQ(store.projects().size(), 2);
}

// What New Listing gives a listing is what the store and an archive give it back: the same
// deliverables, the Ping among them, whichever way the listing was last opened.
TEST_F(ImportTest, aNewListingHasTheDeliverablesItComesBackWithFromTheStoreAndFromAnArchive)
{
    const QString shoot = folder(QStringLiteral("shoot/12 Maple Court"));
    still(QStringLiteral("shoot/12 Maple Court/a.jpg"));
    clip(QStringLiteral("shoot/12 Maple Court/b.mp4"));
    const Report report = importer.importFolders({shoot});
    settle();
    const Project made = listing(report.projectID);

    // The Ping is looked up by its id and then compared whole, so one with the right id but
    // altered settings would fail too.
    const auto ping = std::ranges::find(made.outputs, QStringLiteral("ping"), &Output::id);
    ASSERT_NE(ping, made.outputs.end());
    EXPECT_EQ(*ping, Output::defaultPing());
    const auto reread = Project::fromJson(toJson(made));
    ASSERT_TRUE(reread);
    // Reading the JSON must neither add deliverables nor drop them.
    EXPECT_EQ(reread->outputs, made.outputs);

    const QString bundle = root.filePath(QStringLiteral("travel/12 Maple Court.quintara"));
    QDir().mkpath(root.filePath(QStringLiteral("travel")));
    const auto exported = ListingArchiveExporter::run(ListingArchiveExporter::snapshot(made, store, {}), bundle);
    ASSERT_TRUE(exported) << exported.error().description().toStdString();
    // A second store that starts empty, so the listing that comes back is built from the bundle
    // and not found among those already stored.
    ProjectStore elsewhere{ProjectStore::SelfTestEmpty{}, root.defaults(), AppPaths::applicationFolder()};
    const auto reopened = ListingArchiveImporter::importBundle(bundle, elsewhere);
    ASSERT_TRUE(reopened) << reopened.error().description().toStdString();
    EXPECT_EQ(reopened->project.outputs, made.outputs);
}

// The Ping of a listing New Listing has just made, with clips among its first items, rendered as
// the render sheet renders it: the first six stills of the Ririv cut, a second each, silent,
// under the texting cap, in one file named as the deliverable is.
TEST_F(ImportTest, thePingOfANewListingWithClipsIsItsFirstSixStillsUnderItsOwnName)
{
    const QString shoot = folder(QStringLiteral("shoot/12 Maple Court"));
    const QColor blue(20, 40, 210);
    for (int i = 0; i < 10; ++i) {
        // Two digits, 00 to 09, make the name order the same as the number order. With clips at 00
        // and 03, the first six stills are 01, 02, 04, 05, 06 and 07.
        const QString name = QStringLiteral("shoot/12 Maple Court/%1").arg(i, 2, 10, QLatin1Char('0'));
        if (i == 0 || i == 3)
            clip(name + QStringLiteral(".mp4"));
        else
            MediaFixtures::writeJpeg(root.filePath(name + QStringLiteral(".jpg")), {64, 40}, 0, blue, blue);
    }
    const Report report = importer.importFolders({shoot});
    ASSERT_EQ(report.videos, 2);
    settle();
    const Project& made = listing(report.projectID);

    RenderChoices choices;
    choices.lane = RenderFormatLane::ping;
    choices.ticked = SharePreset::offered(made, RenderFormatLane::ping);
    // Exactly one deliverable is offered in this lane, which is what lets first() stand for the
    // whole choice.
    ASSERT_EQ(choices.ticked.size(), 1);
    // Renders at an eighth of the scale. None of the checks below look at the picture's
    // dimensions.
    choices.scaleOverride = 0.125;
    const RenderJob job = choices.makeJob(made, store, choices.ticked.first());
    ASSERT_EQ(job.photos.size(), 6);
    EXPECT_TRUE(std::ranges::all_of(job.photos, [](const RenderJob::Photo& shot) { return shot.kind == MediaKind::still; }));
    EXPECT_EQ(job.fileSizeCapMB, 12.0);
    const auto films = RenderPipeline().render(job, RenderFormat::ping9x16, nullptr, {});
    ASSERT_TRUE(films) << films.error().description().toStdString();
    ASSERT_EQ(films->size(), 1);

    const QString film = films->first();
    EXPECT_EQ(QFileInfo(film).fileName().toStdString(), "Ping – 12 Maple Court.mp4");
    // Listing the whole output folder also shows that the render leaves no second film or working
    // file beside it.
    EXPECT_EQ(QDir(QFileInfo(film).path()).entryList(QDir::Files).join(u'|').toStdString(), "Ping – 12 Maple Court.mp4");
    const FilmProbe::Facts facts = FilmProbe::read(film);
    ASSERT_TRUE(facts.opened);
    EXPECT_NEAR(facts.duration, 6.0, 0.1);
    // Six stills of one second each: at 30 frames a second, for example, that is 180 frames.
    EXPECT_EQ(facts.frames, qRound64(6 * facts.frameRate));
    EXPECT_FALSE(facts.hasAudio);
    // The job's cap of 12 MB counted in bytes, which is 12,582,912.
    EXPECT_LT(QFileInfo(film).size(), 12 * 1024 * 1024);
    // Every second is a still: the grey clips between them are not in the film.
    for (int second = 0; second < 6; ++second) {
        // Samples the middle of each second, 0.5 to 5.5, away from the changes between stills. The
        // stills have 210 blue against 20 red, so a margin of 30 leaves room for encoding losses
        // and still rules out grey.
        const QColor mean = FilmProbe::meanColor(FilmProbe::frameAt(film, second + 0.5));
        EXPECT_GT(mean.blue(), mean.red() + 30) << second;
    }
}

TEST_F(ImportTest, appendingAddsEveryFileAgainAsNewItemsWithAReferenceForEachSource)
{
    // The folder is still empty, so nothing is made. That does not stop the same folder from being
    // imported once it holds a photo.
    const Report first = importer.importFolders({folder(QStringLiteral("house"))});
    EXPECT_FALSE(first.projectID);
    still(QStringLiteral("house/a.jpg"));
    const QUuid id = *importer.importFolders({root.filePath(QStringLiteral("house"))}).projectID;
    const QString extra = folder(QStringLiteral("more"));
    const QString clipPath = clip(QStringLiteral("more/walk.mp4"));

    const Report once = importer.appendFolder(extra, id);
    // The same folder is appended twice on purpose. Nothing is merged: the second call adds the
    // clip again as an item with an id of its own.
    const Report twice = importer.appendFolder(extra, id);
    EXPECT_EQ(once.projectID, id);
    EXPECT_EQ(twice.videos, 1);
    // Nothing has been drained yet, so both new items still show the source path of the clip.
    const Project& twiceAdded = listing(id);
    ASSERT_EQ(twiceAdded.photos.size(), 3);
    EXPECT_EQ(twiceAdded.photos.at(1).path, clipPath);
    EXPECT_EQ(twiceAdded.photos.at(2).path, clipPath);
    EXPECT_NE(twiceAdded.photos.at(1).id, twiceAdded.photos.at(2).id);
    // References are not merged either: two appends of one folder leave two of them.
    EXPECT_EQ(twiceAdded.extraFolderRefs.size(), 2);

    const QString picked = still(QStringLiteral("loose/p.jpg"));
    const Report files = importer.appendFiles({picked, text(QStringLiteral("loose/q.txt"))}, id);
    EXPECT_EQ(files.photos, 1);
    EXPECT_EQ(files.skipped, (Skipped{{QStringLiteral("txt"), 1}}));
    // Single files get a reference to the file itself, not to its folder. The photo raises the
    // count from 2 to 3 and the skipped text file adds none.
    EXPECT_EQ(listing(id).extraFolderRefs.size(), 3);
    EXPECT_EQ(listing(id).extraFolderRefs.last().path, picked);
    EXPECT_TRUE(listing(id).extraFolderRefs.last().bookmark.has_value());

    const Report unknown = importer.appendFiles({picked, text(QStringLiteral("loose/r.txt"))}, QUuid::createUuid());
    EXPECT_FALSE(unknown.projectID);
    // With an unknown listing the photo is not counted, because it was added nowhere, but what was
    // skipped is still reported.
    EXPECT_EQ(unknown.photos, 0);
    EXPECT_EQ(unknown.skipped, (Skipped{{QStringLiteral("txt"), 1}}));

    settle();
    // Each copy lies below the id of its item, which is how the two items made from one walk.mp4
    // get separate files.
    for (const ProjectPhoto& item : listing(id).photos)
        EXPECT_TRUE(item.path.startsWith(AppPaths::libraryMedia(id) + u'/' + TextForms::uuidText(item.id))) << item.path.toStdString();
}

TEST_F(ImportTest, droppedFilesAreCopiedIntoTheNewListingsFolderUnderFreeNames)
{
    // Three files share one name in different folders. The folder of the first one, Cottage, names
    // the listing.
    const QStringList dropped{still(QStringLiteral("Cottage/IMG.jpg")), still(QStringLiteral("x/IMG.jpg")),
                              still(QStringLiteral("y/IMG.jpg")), text(QStringLiteral("y/notes.txt"))};
    std::optional<Report> report;
    importer.importLooseFiles(dropped, [&](Report r) { report = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return report.has_value(); }));

    ASSERT_TRUE(report->projectID);
    EXPECT_EQ(report->photos, 3);
    EXPECT_EQ(report->skipped, (Skipped{{QStringLiteral("txt"), 1}}));
    const Project& made = listing(report->projectID);
    const QString dir = AppPaths::libraryMedia(made.id);
    EXPECT_EQ(made.name, QStringLiteral("Cottage"));
    // Dropped files lie side by side in the listing's folder, with no folder for each item, so a
    // repeated name gets a number: IMG.jpg, IMG-1.jpg, IMG-2.jpg.
    EXPECT_EQ(paths(made), (QStringList{dir + QStringLiteral("/IMG.jpg"), dir + QStringLiteral("/IMG-1.jpg"), dir + QStringLiteral("/IMG-2.jpg")}));
    // Pairs copies and sources by index. This works because the media keep the order of the drop
    // and the text file comes last.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readFile(made.photos.at(i).path), readFile(dropped.at(i)));
    EXPECT_EQ(made.folderRef, (FileRef{dir, std::nullopt, std::nullopt}));
    // The files were already in the library when the listing was made, so no background copy
    // follows.
    EXPECT_TRUE(store.copyingProjectIDs().isEmpty());
}

TEST_F(ImportTest, droppedFilesThatAreNoMediaOrCannotBeCopiedMakeNoListing)
{
    std::optional<Report> report;
    importer.importLooseFiles({text(QStringLiteral("d/a.txt"))}, [&](Report r) { report = std::move(r); });
    // There is no waiting here: with no media in the drop there is nothing to copy, and the
    // callback runs before importLooseFiles returns.
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->projectID);
    EXPECT_EQ(report->skipped, (Skipped{{QStringLiteral("txt"), 1}}));

    // A link named like a photo that leads elsewhere is never read.
    const QString link = root.filePath(QStringLiteral("d/photo.jpg"));
    ASSERT_TRUE(QFile::link(text(QStringLiteral("d/secret.key")), link));
    // Cleared so that the wait below cannot be satisfied by the report of the first drop.
    report.reset();
    importer.importLooseFiles({link}, [&](Report r) { report = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return report.has_value(); }));
    EXPECT_FALSE(report->projectID);
    EXPECT_TRUE(store.projects().isEmpty());
}

TEST_F(ImportTest, droppedFilesTellTheirProgressAndACancelledCopyMakesNothing)
{
    const QStringList dropped{still(QStringLiteral("Den/1.jpg")), still(QStringLiteral("Den/2.jpg"))};
    std::optional<Report> report;
    // Holds the copy inside its first progress report until the test has cancelled, so the cancel
    // cannot come too late. The callback has to run on another thread: on this one, wait() would
    // block before count_down() could be reached.
    std::latch cancelled(1);
    // Atomic because the copying thread writes it and the test reads it.
    std::atomic<int> lastDone = 0;
    TaskHandle handle = importer.importLooseFiles(
        dropped, [&](Report r) { report = std::move(r); },
        [&](int done, int total) {
            EXPECT_EQ(total, 2);
            lastDone = done;
            cancelled.wait();
        });
    ASSERT_TRUE(handle.isValid());
    handle.cancel();
    cancelled.count_down();
    ASSERT_TRUE(waitUntil([&] { return report.has_value(); }));

    EXPECT_FALSE(report->projectID);
    EXPECT_EQ(report->photos, 0);
    // It is 0 if the cancel came before the first report, and 1 if one file was already finished.
    EXPECT_LE(lastDone, 1) << "the copy stops at the latest after the file it was on";
    EXPECT_TRUE(store.projects().isEmpty());
    EXPECT_TRUE(QDir(AppPaths::applicationFolder() + QStringLiteral("/ImportedMedia")).isEmpty());
}

// Bytes no reader takes, the same every run.
static QByteArray importNoise(int size)
{
    QRandomGenerator generator(7);
    // The bytes may start uninitialized because the loop overwrites each of them. bounded(256)
    // gives 0 to 255, so a byte can take any value.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

TEST_F(ImportTest, filesThatCannotBeReadAreLeftOutNamedWithTheReasonAndTheRestAdded)
{
    // Long enough, with sound, that its index alone outgrows the 2 KB the cut copy keeps.
    MediaFixtures::ClipOptions options;
    options.frameRate = 30;
    options.seconds = 6;
    options.noise = true;
    const QString good = MediaFixtures::writeClip(root.filePath(QStringLiteral("picked/clip1.mp4")), options);
    QFile whole(good);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // A true beginning of a film that can be read, so the refusal of clip3.mp4 comes from the
    // missing rest and not from a wrong format.
    const QByteArray head = whole.read(2048);
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        QImage(16, 16, QImage::Format_RGB32).save(&buffer, "BMP");
    }
    // One row for each file, with the verdict expected of it. The rows without bytes need their
    // file on disk before admission: clip1.mp4 is written above and porch.jpg just below.
    struct Case {
        QString name;
        QByteArray bytes;  // empty: a real file already written
        bool added;
    };
    const Case cases[] = {
        {QStringLiteral("clip1.mp4"), {}, true},
        {QStringLiteral("porch.jpg"), {}, true},
        {QStringLiteral("clip3.mp4"), head, false},          // cut to its first 2 KB
        {QStringLiteral("noise.mp4"), importNoise(64 * 1024), false},
        {QStringLiteral("noise.jpg"), importNoise(4096), false},
        {QStringLiteral("notes.mov"), QByteArray("just words, no pictures\n"), false},
        {QStringLiteral("plan.jpg"), bmp, false},  // a BMP under a photo's name
    };
    still(QStringLiteral("picked/porch.jpg"));
    QStringList picked;
    for (const Case& c : cases) {
        if (!c.bytes.isEmpty())
            root.writeFile(QStringLiteral("picked/") + c.name, c.bytes);
        picked.append(root.filePath(QStringLiteral("picked/") + c.name));
    }
    // This file cannot be a row of the table, where empty bytes mean that the file already exists.
    picked.append(root.writeFile(QStringLiteral("picked/empty.mp4"), ""));
    // Refused for its ending, before the content matters, and therefore counted under m4a and not
    // as unreadable.
    picked.append(root.writeFile(QStringLiteral("picked/voice.m4a"), "sound"));

    // Two steps: the scan sorts out empty files and other kinds, then admission tries to read what
    // remains. The refusals of both end up in one list.
    const AdmittedScan admitted = ImportAdmission::admit(ImageLoader::scanFiles(picked));
    QStringList refusedNames;
    for (const ImportRefusal& refusal : admitted.refused) {
        refusedNames.append(refusal.fileName);
        EXPECT_FALSE(refusal.reason.trimmed().isEmpty()) << refusal.fileName.toStdString();
        // The import gives the reader's own reason, as a film that met the still would.
        if (refusal.fileName == QStringLiteral("plan.jpg"))
            EXPECT_TRUE(refusal.reason.contains(QStringLiteral("BMP"))) << refusal.reason.toStdString();
    }
    for (const Case& c : cases) {
        // Each file must be on exactly one side, either refused by name or among the files handed
        // on, so none can disappear unmentioned.
        EXPECT_EQ(refusedNames.contains(c.name), !c.added) << c.name.toStdString();
        EXPECT_EQ(admitted.scan.urls.contains(root.filePath(QStringLiteral("picked/") + c.name)), c.added)
            << c.name.toStdString();
    }
    EXPECT_EQ(refusedNames.count(QStringLiteral("empty.mp4")), 1) << "the file the scan found empty is named too";
    EXPECT_EQ(refusedNames.count(QStringLiteral("voice.m4a")), 1) << "and so is one of another kind";
    // The six are clip3.mp4, noise.mp4, noise.jpg, notes.mov, plan.jpg and empty.mp4.
    EXPECT_EQ(admitted.scan.skipped, (Skipped{{QStringLiteral("unreadable"), 6}, {QStringLiteral("m4a"), 1}}));

    Project target = StoreFixtures::listing(QStringLiteral("Elm"));
    store.setProjects({target});
    // Takes the finished admission instead of paths, and its refusals reach the report unchanged.
    const Report report = importer.appendFiles(admitted, target.id);
    EXPECT_EQ(report.photos, 1);
    EXPECT_EQ(report.videos, 1);
    EXPECT_EQ(report.refused, admitted.refused);
    EXPECT_EQ(listing(target.id).photos.size(), 2) << "only what can be read becomes an item";

    const QStringList lines =
        ImportReport::withRefusals(*ImportReport::describe(2, report.skipped), report.refused).split(u'\n');
    EXPECT_EQ(lines.first(), QStringLiteral("Added 2 items. Skipped 7: 6 unreadable, 1 .m4a."));
    // Seven lines name the files. The summary is the first of the other two.
    EXPECT_EQ(lines.size(), 2 + 7) << "every file skipped has its line";
    EXPECT_TRUE(std::ranges::any_of(lines, [](const QString& line) {
        // The opening words are 26 characters long, so more than 30 means that at least five
        // follow, the full stop included: a reason has to be there.
        return line.startsWith(QStringLiteral("clip3.mp4 cannot be read: ")) && line.size() > 30 && line.endsWith(u'.');
    })) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("empty.mp4 cannot be read: it is empty.")));
    EXPECT_EQ(lines.last(), QStringLiteral("voice.m4a is left out: a .m4a file is neither a photo nor a clip."));
}

TEST_F(ImportTest, aDroppedFileThatCannotBeReadIsNeitherCopiedNorAdded)
{
    const QStringList dropped{still(QStringLiteral("Den/1.jpg")), root.writeFile(QStringLiteral("Den/2.mp4"), importNoise(8192)),
                              root.writeFile(QStringLiteral("Den/notes.txt"), "words")};
    std::optional<Report> report;
    importer.importLooseFiles(dropped, [&](Report r) { report = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return report.has_value(); }));

    ASSERT_TRUE(report->projectID);
    EXPECT_EQ(report->photos + report->videos, 1);
    EXPECT_EQ(report->skipped, (Skipped{{QStringLiteral("unreadable"), 1}, {QStringLiteral("txt"), 1}}));
    ASSERT_EQ(report->refused.size(), 2);
    EXPECT_EQ(report->refused[0].fileName, QStringLiteral("2.mp4"));
    // The last field marks a refusal by kind. It is true for the text file, whose ending alone
    // rules it out.
    EXPECT_EQ(report->refused[1], (ImportRefusal{QStringLiteral("notes.txt"), QStringLiteral("a .txt file is neither a photo nor a clip"), true}));

    // A drop of nothing but other kinds of file names them all the same.
    std::optional<Report> none;
    importer.importLooseFiles({root.writeFile(QStringLiteral("Den/voice.m4a"), "sound")}, [&](Report r) { none = std::move(r); });
    // As nothing in this drop can be copied, the report is there without waiting.
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->projectID);
    ASSERT_EQ(none->refused.size(), 1);
    EXPECT_EQ(none->refused[0].fileName, QStringLiteral("voice.m4a"));
    // The folder of the first drop holds just the photo: 2.mp4 was turned away before the copy,
    // not copied and then removed.
    EXPECT_EQ(QDir(AppPaths::libraryMedia(*report->projectID)).entryList(QDir::Files), QStringList{QStringLiteral("1.jpg")});
}

TEST_F(ImportTest, cardBoardZonesBecomeManualTagsNumberedPerSubCodeElseZone)
{
    Project made = StoreFixtures::listing(QStringLiteral("Card"));
    // No files are written at these paths. The tags find their items by comparing paths.
    made.photos = {ProjectPhoto::make(QStringLiteral("/card/x.jpg")), ProjectPhoto::make(QStringLiteral("/card/w.jpg")),
                   ProjectPhoto::make(QStringLiteral("/card/y.jpg")), ProjectPhoto::make(QStringLiteral("/card/z.jpg"))};
    // The second photo already has a tag and is missing from the map below, so it must keep that
    // tag and must not shift the numbering.
    MediaTag earlier{QStringLiteral("B"), {}, 4, {}, {}, {}, MediaTag::Source::xmp, 1.0};
    made.photos[1].tag = earlier;
    store.setProjects({made});
    const QString k = QStringLiteral("K");

    // Numbers count separately for each zone and sub-code. x and y share K without a sub-code and
    // get 1 and 2; z is K with PB, so its count starts again at 1.
    importer.applyIngestTags(made.id, {{QStringLiteral("/card/x.jpg"), {k, {}}},
                                    {QStringLiteral("/card/y.jpg"), {k, {}}},
                                    {QStringLiteral("/card/z.jpg"), {k, QStringLiteral("PB")}}});
    const auto& photos = store.projects().at(0).photos;
    const auto manual = [](QString zone, std::optional<QString> sub, qint64 index) {
        return MediaTag{zone, sub, index, {}, {}, {}, MediaTag::Source::manual, 1.0};
    };
    EXPECT_EQ(photos.at(0).tag, manual(k, {}, 1));
    EXPECT_EQ(photos.at(1).tag, earlier);
    EXPECT_EQ(photos.at(2).tag, manual(k, {}, 2));
    EXPECT_EQ(photos.at(3).tag, manual(k, QStringLiteral("PB"), 1));
}

TEST_F(ImportTest, aCardGroupIsTaggedBeforeItsCopyAndTheCardIsSafeToFormatOnlyOnceEveryCopyVerifies)
{
    const QString card = folder(QStringLiteral("CARD"));
    const QStringList shots{clip(QStringLiteral("CARD/DCIM/C0001.MP4")), clip(QStringLiteral("CARD/DCIM/C0002.MP4"))};

    const Report report = importer.makeProject(shots, FileRef::make(card), QStringLiteral("Morning shoot"), {});
    ASSERT_TRUE(report.projectID);
    library.copier().copyIntoLibrary(*report.projectID);
    // The tags are keyed by the paths on the card, so they have to be applied while the items
    // still have those paths. Once the copy has replaced them, the keys would match nothing.
    importer.applyIngestTags(*report.projectID, {{shots.at(1), {QStringLiteral("K"), {}}}});
    // The bookmark on the card's folder is still there, which shows that the copy has not finished
    // when the tags go in.
    EXPECT_TRUE(listing(report.projectID).folderRef->bookmark.has_value());
    settle();

    const Project& made = listing(report.projectID);
    EXPECT_EQ(made.photos.at(1).tag->zone, QStringLiteral("K"));
    QList<LibraryCopy::Pair> pairs{{shots.at(0), made.photos.at(0).path}, {shots.at(1), made.photos.at(1).path}};
    EXPECT_TRUE(LibraryCopy::verify(pairs).isEmpty());

    // A copy damaged afterwards, even by one byte at its start, keeps the card from being formatted.
    QFile damaged(made.photos.at(0).path);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    const char first = damaged.read(1).at(0);
    damaged.seek(0);
    // The exclusive or with a value other than zero always changes the byte. The seek before it is
    // needed because reading moved the position on, and without it the second byte would be
    // overwritten.
    damaged.write(QByteArray(1, char(first ^ 0x5A)));
    // Closing writes the change out before verify reads the file.
    damaged.close();
    // The file keeps its length, so the damage shows up in the content alone. The undamaged second
    // copy is not named.
    EXPECT_EQ(LibraryCopy::verify(pairs), QStringList{QStringLiteral("C0001.MP4")});
}

TEST_F(ImportTest, aListingOfMostlyPortraitClipsDeliversVerticalOnly)
{
    // Builds a listing with the given numbers of clips and stills. The size applies to the clips;
    // the stills keep their landscape default.
    const auto make = [&](const QString& name, int clips, int stills, QSize clipSize) {
        Project p = StoreFixtures::listing(name);
        for (int i = 0; i < clips; ++i)
            p.photos.append(ProjectPhoto::make(clip(name + QStringLiteral("/c%1.mp4").arg(i), clipSize)));
        for (int i = 0; i < stills; ++i)
            p.photos.append(ProjectPhoto::make(still(name + QStringLiteral("/s%1.jpg").arg(i))));
        return p;
    };
    const Project portrait = make(QStringLiteral("portrait"), 3, 1, {48, 64});
    const Project landscape = make(QStringLiteral("landscape"), 3, 1, {64, 48});
    // Two clips among four items are no majority, so this listing is not measured at all, even
    // though its clips are portrait.
    const Project balanced = make(QStringLiteral("balanced"), 2, 2, {48, 64});
    store.setProjects({portrait, landscape, balanced});

    // An invalid handle means that no task was started, here for the balanced listing and next for
    // an id the store does not know.
    EXPECT_FALSE(importer.applyOrientationDefault(balanced.id).isValid());
    EXPECT_FALSE(importer.applyOrientationDefault(QUuid::createUuid()).isValid());
    for (const Project& p : {portrait, landscape}) {
        TaskHandle measuring = importer.applyOrientationDefault(p.id);
        ASSERT_TRUE(measuring.isValid());
        measuring.wait();
    }
    // Waiting ends the measuring, and draining then lets its results reach the store.
    drain();

    EXPECT_EQ(listing(portrait.id).renderFormats, QList<RenderFormat>{RenderFormat::vertical9x16});
    // Landscape clips are measured too, but the verdict leaves the formats as they were.
    EXPECT_EQ(listing(landscape.id).renderFormats, landscape.renderFormats);
    EXPECT_EQ(listing(balanced.id).renderFormats, balanced.renderFormats);
}

// An item the orientation's look cannot read is a failure, never a clip without a picture: it is
// told by its file's name and why, in the import's words, and the verdict is the others'.
TEST_F(ImportTest, anItemTheOrientationCannotReadIsToldNotPassedOver)
{
    Project p = StoreFixtures::listing(QStringLiteral("told"));
    for (int i = 0; i < 3; ++i)
        p.photos.append(ProjectPhoto::make(clip(QStringLiteral("told/c%1.mp4").arg(i), {48, 64})));
    // The ending makes this a clip, so it counts as one and is measured, but its 4096 equal bytes
    // are no film.
    p.photos.append(ProjectPhoto::make(root.writeFile(QStringLiteral("told/broken.mp4"), QByteArray(4096, 'x'))));
    store.setProjects({p});

    // The capture and the connection below have to be in place before the task starts, so that
    // neither the log line nor the signal is missed.
    const Log::Capture log;
    QList<ImportRefusal> told;
    QObject::connect(&importer, &ListingImporter::itemsUnread, [&](const QUuid& id, const QList<ImportRefusal>& unread) {
        EXPECT_EQ(id, p.id);
        told.append(unread);
    });
    TaskHandle measuring = importer.applyOrientationDefault(p.id);
    ASSERT_TRUE(measuring.isValid());
    measuring.wait();
    drain();

    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().fileName, QStringLiteral("broken.mp4"));
    EXPECT_FALSE(told.first().reason.isEmpty());
    // The kind was right and the content could not be read, so this is not a refusal by kind.
    EXPECT_FALSE(told.first().byKind);
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: broken.mp4 cannot be read: "))) << log.lines().join(u'\n').toStdString();
    // The three clips that could be read are all 48 by 64, and their verdict stands in spite of
    // the fourth.
    EXPECT_EQ(listing(p.id).renderFormats, QList<RenderFormat>{RenderFormat::vertical9x16});
}
