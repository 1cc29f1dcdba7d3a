/*
 * Follows a draft preview from start to end: a normal render job is cut down to a cheap one,
 * rendered into a private folder and reported through signals. The fixture's renderer is a fake
 * whose films are scripted by file tag, so a test decides whether a film finishes, fails or stays
 * running. Tests start a draft, wait for the finished or failed signal and then examine the job
 * that the renderer received. Where nothing more may happen, they drain pending events before they
 * check. The cache count and the folder rules are tested without starting a draft.
 */
#include "Features/Render/DraftPreview.h"

#include "Features/Render/RenderSheetRules.h"
#include "Services/Composition/RenderJobFactory.h"
#include "support/FakeFilmRenderer.h"
#include "support/RenderCacheFixture.h"
#include "support/StoreFixtures.h"

#include "support/RenderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <sys/stat.h>

namespace DraftPreviewTesting {

class DraftPreviewTest : public RenderFixture {
protected:
    DraftPreviewTest()
    {
        services.pipeline = films.pipeline();
        services.cacheDirectory = root.filePath(QStringLiteral("RenderCache"));
        // The draft folder lies under the test's own root, because starting a draft empties it.
        services.folder = root.filePath(QStringLiteral("caches/Quintara/QuintaraPreview"));
    }

    RenderJob job(const QString& tag, RenderFormat format = RenderFormat::horizontal16x9)
    {
        RenderJobFactory::Request request;
        request.format = format;
        request.fileTag = tag;
        RenderJob made = RenderJobFactory::make(stored(), store, request);
        // These settings are the opposite of what a draft uses, so a draft that passed the job on
        // unchanged would be caught.
        made.alsoCleanCopy = true;
        made.renderScale = 2;
        made.meterAIClip = [](double) {};
        return made;
    }

    FakeFilmRenderer films;
    DraftPreview::Services services;
};

TEST_F(DraftPreviewTest, countsTheAIClipsMissingFromTheCacheButNeverStudioShots)
{
    RenderCacheFixture cache(root.filePath(QStringLiteral("cache")));
    const QString made = cache.clip(QStringLiteral("made"));
    // With false the cache knows a path for the clip but holds no file there, which is what
    // missing means below.
    const QString lost = cache.clip(QStringLiteral("lost"), false);
    // Units are counted, not distinct clips: a pair and a b-roll over the same lost clip make 2.
    // The studio shot in that row adds nothing, although it has no cached clip either.
    const struct {
        QList<ClipUnit> units;
        int missing;
    } cases[] = {
        {{}, 0},
        {{RenderCacheFixture::pair(made), RenderCacheFixture::bRoll(made)}, 0},
        {{RenderCacheFixture::pair(lost)}, 1},
        {{RenderCacheFixture::pair(lost), RenderCacheFixture::bRoll(lost), RenderCacheFixture::studio(QStringLiteral("/x.jpg"))}, 2},
        {{RenderCacheFixture::reframe(made)}, 0},
        {{RenderCacheFixture::reframe(lost)}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DraftPreview::missingClips(c.units, cache.cache().directory()), c.missing);
}

TEST_F(DraftPreviewTest, theDraftFolderIsPrivateAndClearingItNeverFollowsLinks)
{
    const QString outside = root.filePath(QStringLiteral("keep"));
    QDir().mkpath(outside);
    const QString kept = root.writeFile(QStringLiteral("keep/film.mp4"), "film");

    ASSERT_TRUE(DraftPreview::makePrivateFolder(services.folder));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(services.folder).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permissions; 0700 leaves access to the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A recursive delete that followed this link would empty the folder outside, so the link
    // itself has to go while its target stays.
    ASSERT_TRUE(QFile::link(outside, services.folder + QStringLiteral("/link")));
    DraftPreview::clearFolder(services.folder);
    EXPECT_FALSE(QFileInfo::exists(services.folder));
    EXPECT_TRUE(QFileInfo::exists(kept));

    // A link planted in the folder's place is taken away, not its target's contents, and never used.
    ASSERT_TRUE(QFile::link(outside, services.folder));
    EXPECT_FALSE(DraftPreview::makePrivateFolder(services.folder));
    DraftPreview::clearFolder(services.folder);
    EXPECT_TRUE(QFileInfo::exists(kept));
    // Succeeds only if clearFolder took the link away, since the same call refused while the link
    // was there.
    EXPECT_TRUE(DraftPreview::makePrivateFolder(services.folder));
}

TEST_F(DraftPreviewTest, rendersAtHalfSizeWithoutCleanCopyOrBillingIntoAFreshFolder)
{
    addStills(2);
    // 0.29 times 100 comes out just under 29 in binary, so the expected "29%" also shows that the
    // draft's line corrects this before cutting off the decimals.
    films.script(QStringLiteral("draft"), {.stages = {RenderStage::compositing(), RenderStage::renderingVideo(0.29)}});
    const QString stale = root.writeFile(QStringLiteral("caches/Quintara/QuintaraPreview/old.mp4"), "old");
    DraftPreview draft(services);
    QSignalSpy finished(&draft, &DraftPreview::finished);
    QStringList stages;
    // An empty stage is kept as "-", so the list also records when the line went away.
    QObject::connect(&draft, &DraftPreview::stageChanged, [&] { stages.append(draft.stage().value_or(QStringLiteral("-"))); });

    draft.start(stored(), job(QStringLiteral("draft")), RenderFormat::horizontal16x9, KlingQuality::pro);
    // The first stage is set, and the old draft removed, within start itself, before the event
    // loop runs.
    EXPECT_EQ(draft.stage(), QStringLiteral("Preparing…"));
    EXPECT_FALSE(QFileInfo::exists(stale));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return finished.count() == 1; }));

    EXPECT_EQ(finished.at(0).at(0).toString(), services.folder + QStringLiteral("/draft.mp4"));
    EXPECT_FALSE(draft.stage().has_value());
    EXPECT_EQ(stages, (QStringList{QStringLiteral("Preparing…"), QStringLiteral("Compositing draft…"),
                                   QStringLiteral("Rendering draft… 29%"), QStringLiteral("-")}));
    const RenderJob rendered = films.jobOf(QStringLiteral("draft"));
    EXPECT_EQ(rendered.renderScale, 0.5);
    EXPECT_FALSE(rendered.alsoCleanCopy);
    EXPECT_FALSE(rendered.meterAIClip);
    EXPECT_EQ(rendered.outputFolder, services.folder);
    // Without a generator the render cannot make new AI clips, and without a meter it books none;
    // it has to make do with what the cache holds.
    EXPECT_EQ(films.generatorOf(QStringLiteral("draft")), nullptr);

    // A stage reported after the end never brings the line back.
    films.progressOf(QStringLiteral("draft"))(RenderStage::renderingVideo(0.5));
    StoreFixtures::drain();
    EXPECT_FALSE(draft.stage().has_value());
}

TEST_F(DraftPreviewTest, aFailureIsReportedAndACancellationIsNot)
{
    addStills(1);
    films.script(QStringLiteral("broken"), {.error = RenderPipelineError::failed(QStringLiteral("disk full"))});
    // A held film keeps running until it is stopped, which gives the test something to cancel.
    films.script(QStringLiteral("held"), {.held = true});
    DraftPreview draft(services);
    QSignalSpy failed(&draft, &DraftPreview::failed);

    draft.start(stored(), job(QStringLiteral("broken")), RenderFormat::horizontal16x9, KlingQuality::pro);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return failed.count() == 1; }));
    EXPECT_TRUE(failed.at(0).at(0).toString().startsWith(QStringLiteral("Preview failed: ")));
    EXPECT_TRUE(failed.at(0).at(0).toString().contains(QStringLiteral("disk full")));

    draft.start(stored(), job(QStringLiteral("held")), RenderFormat::horizontal16x9, KlingQuality::pro);
    // Waits until the film is truly running, so that cancel meets a render under way and not one
    // still to begin.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return films.isRunning(QStringLiteral("held")); }));
    draft.cancel();
    // The stage line clears within cancel, while the renderer stops later and is waited for below.
    EXPECT_FALSE(draft.stage().has_value());
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return films.stopped().contains(QStringLiteral("held")); }));
    StoreFixtures::drain();
    // The count of 1 is the earlier broken film. The same object was started again after that
    // failure, so a failed draft doesn't block the next one.
    EXPECT_EQ(failed.count(), 1);
}

TEST_F(DraftPreviewTest, anAICutWithAClipNotInTheCacheRefusesWithoutRendering)
{
    addStills(1, true);
    // Makes sure of the precondition: a cut without AI clips would have none missing and would be
    // rendered.
    ASSERT_TRUE(stored().cutUsesAI(RenderFormat::horizontal16x9));
    DraftPreview draft(services);
    QSignalSpy failed(&draft, &DraftPreview::failed);

    draft.start(stored(), job(QStringLiteral("ai")), RenderFormat::horizontal16x9, KlingQuality::pro);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed.at(0).at(0).toString(), RenderSheetRules::missingClipText(1));
    // The refusal comes before the renderer is called, so no film may have been started, not even
    // one stopped at once.
    EXPECT_TRUE(films.started().isEmpty());
    EXPECT_FALSE(draft.stage().has_value());
    // This also holds if the folder was never created, as a folder that doesn't exist lists no
    // entries.
    EXPECT_TRUE(QDir(services.folder).isEmpty());
}

}  // namespace DraftPreviewTesting
