#include "SelfTest/KeylessStandIn.h"
#include "SelfTest/DiagRender.h"
#include "SelfTest/PrivateScratch.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/RunningInstance.h"

#include "support/FakeClock.h"
#include "support/FakeVideoGenerator.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"
#include "support/TempDirScope.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct DiagOutput {
    int status = -1;
    QStringList lines;
};

// The diagnostic's cards are drawn small here: at full size its proofs take long under the
// sanitizers.
const SelfTest::DiagRenderOptions kSmall{QSize(320, 180), 0.1};

class DiagRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No request of this test may leave the machine, whatever the render asks for.
        root.defaults().setString(QStringLiteral("provider.fal.queueBase"), QStringLiteral("http://127.0.0.1:9"));
        const QString media = root.filePath(QStringLiteral("Shoot"));
        QDir().mkpath(media);
        const QString still = MediaFixtures::writeJpeg(QDir(media).filePath(QStringLiteral("front.jpg")), QSize(320, 240));
        MediaFixtures::ClipOptions walk;
        walk.seconds = 3.5;
        clip = MediaFixtures::writeClip(QDir(media).filePath(QStringLiteral("walk.mp4")), walk);
        ASSERT_FALSE(still.isEmpty());
        ASSERT_FALSE(clip.isEmpty());

        ProjectStore store({AppPaths::applicationFolder(), &root.defaults(), std::make_shared<FakeClock>()});
        Project harbor = Project::make(QStringLiteral("Harbor House"), QStringLiteral("12 Harbor Lane"));
        harbor.photos = {ProjectPhoto::make(still)};
        // Named apart from "harbor": the store does not promise an order among listings saved
        // at one moment, so only one listing may match the name the test asks for.
        Project second = Project::make(QStringLiteral("Quay Loft"), QStringLiteral("14 Harbor Lane"));
        Project filmed = Project::make(QStringLiteral("Filmed Place"), QStringLiteral("3 Reel Road"));
        filmed.photos = {ProjectPhoto::make(still), ProjectPhoto::make(clip)};
        // The 16:9 film of each listing is every item, as the user has picked them.
        for (Project* listing : {&harbor, &filmed}) {
            // A cut holds item ids, not paths, in the order of the photos. The empty listing is
            // left out of the loop and gets none.
            QList<QUuid> cut;
            for (const ProjectPhoto& item : listing->photos)
                cut.append(item.id);
            listing->horizontalCut = cut;
        }
        // The tests pick by position: ids[1] is Quay Loft, the listing without media.
        ids = {harbor.id, second.id, filmed.id};
        store.setProjects({harbor, second, filmed});
        // The store is local to this method, so the listings must be on disk before it ends.
        store.saveNow();
    }

    DiagOutput run(const QString& listing, const QStringList& flags = {})
    {
        testing::internal::CaptureStdout();
        DiagOutput captured;
        // The list imitates a whole command line, with program name and switch in front and the
        // further flags behind the listing, which is also passed by itself.
        captured.status = SelfTest::runDiagRender(
            listing, QStringList{"quintara", "--diag-render", listing} + flags, kSmall);
        captured.lines =
            QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
        return captured;
    }

    // Where the proofs are written: this user's private scratch, never the shared folder.
    QString proof(const QString& name) const
    {
        return SelfTest::privateBase() + QStringLiteral("/diag-render/") + name;
    }

    TempAppRoot root;
    TempDirScope temp;
    QString clip;
    QList<QUuid> ids;
};

std::string shownDiag(const DiagOutput& run)
{
    return run.lines.join('\n').toStdString();
}

}  // namespace

TEST_F(DiagRenderTest, theFirstListingMatchingByNameOrUpperCaseIdIsDiagnosedWithItsCardProofs)
{
    const DiagOutput byName = run(QStringLiteral("harbor"), {QStringLiteral("--spec-only")});
    ASSERT_EQ(byName.status, 0) << shownDiag(byName);
    ASSERT_GE(byName.lines.size(), 4) << shownDiag(byName);
    EXPECT_TRUE(byName.lines[0].startsWith(QStringLiteral("job: address=\"12 Harbor Lane\" eyebrow=\"")))
        << shownDiag(byName);
    EXPECT_TRUE(byName.lines[1].startsWith(QStringLiteral("     theme primary="))) << shownDiag(byName);
    EXPECT_TRUE(byName.lines[2].startsWith(QStringLiteral("spec: lines=[{text: "))) << shownDiag(byName);
    EXPECT_TRUE(byName.lines[2].contains(QStringLiteral(" hold=3.5 style="))) << shownDiag(byName);
    const QString png = proof(QStringLiteral("diag-intro-direct.png"));
    const QString card = proof(QStringLiteral("diag-intro-card.mp4"));
    // Only the start of the path is compared; it shows that the private folder lies inside the
    // temporary folder set up for this test.
    EXPECT_TRUE(png.startsWith(temp.filePath(QStringLiteral("quintara-selftest-")))) << png.toStdString();
    EXPECT_EQ(byName.lines.mid(3), (QStringList{"frame: " + png, "cardclip: " + card}));
    EXPECT_EQ(QImage(png).size(), QSize(320, 180));
    // The frame size comes from kSmall and the length from the hold of 3.5 seconds printed in the
    // spec line, with 0.1 allowed for the encoded film.
    const FilmProbe::Facts facts = FilmProbe::read(card);
    EXPECT_EQ(facts.size, QSize(320, 180));
    EXPECT_NEAR(facts.duration, 3.5, 0.1);

    // Quay Loft has no media and still yields a job line. Its address, 14 and not 12 Harbor Lane,
    // tells which listing the id picked.
    const DiagOutput byId = run(ids[1].toString(QUuid::WithoutBraces).toUpper(), {QStringLiteral("--spec-only")});
    ASSERT_FALSE(byId.lines.isEmpty());
    EXPECT_TRUE(byId.lines[0].startsWith(QStringLiteral("job: address=\"14 Harbor Lane\""))) << shownDiag(byId);
    const DiagOutput lowerId = run(ids[1].toString(QUuid::WithoutBraces).toLower(), {QStringLiteral("--spec-only")});
    EXPECT_EQ(lowerId.status, 1) << "an id matches only in its upper-case form";
}

TEST_F(DiagRenderTest, aLinkPlantedInTheSharedTemporaryFolderRedirectsNoProof)
{
    // Writing through one of the planted links would change this text, so reading "keep"
    // afterwards shows that none was followed.
    const QString target = root.writeFile(QStringLiteral("precious.txt"), "keep");
    const QStringList planted{QStringLiteral("diag-intro-direct.png"), QStringLiteral("diag-intro-card.mp4"),
                              QStringLiteral("diag-intro-card-ff.mp4"), QStringLiteral("diag-mx-solo.mp4")};
    for (const QString& name : planted)
        ASSERT_TRUE(QFile::link(target, temp.filePath(name))) << name.toStdString();
    // The splice flag is needed as well, because one of the planted names, diag-mx-solo.mp4,
    // belongs to an output of the splice matrix.
    const DiagOutput spliced = run(QStringLiteral("Filmed"), {QStringLiteral("--spec-only"), QStringLiteral("--splice")});
    EXPECT_EQ(spliced.status, 0) << shownDiag(spliced);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(proof(QStringLiteral("diag-intro-direct.png"))).isFile());
    // isFile() follows links and would accept a link to a file, so a link has to be ruled out
    // separately.
    EXPECT_FALSE(QFileInfo(proof(QStringLiteral("diag-intro-direct.png"))).isSymLink());
}

TEST_F(DiagRenderTest, itRefusesWithoutAMatchAndWhileTheApplicationRuns)
{
    const DiagOutput missing = run(QStringLiteral("Nowhere"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.lines, QStringList{"FAILED: no listing matching \"Nowhere\""});

    // The claim is held until the test ends. "Harbor" does match a listing, so the refusal below
    // comes from the claim and not from the search.
    const auto running = RunningInstance::claim();
    ASSERT_TRUE(running);
    const DiagOutput refused = run(QStringLiteral("Harbor"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.lines, QStringList{"FAILED: quit Quintara first."});
}

TEST_F(DiagRenderTest, theSpliceMatrixJoinsTheCardToTheListingsFirstFilmClip)
{
    // Harbor House holds one still and no clip. The splice step then ends with a note, and the
    // status stays 0.
    const DiagOutput none = run(QStringLiteral("Harbor House"), {QStringLiteral("--splice"), QStringLiteral("--spec-only")});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.lines.last(), QStringLiteral("splice: no film clip found")) << shownDiag(none);

    const DiagOutput spliced = run(QStringLiteral("Filmed"), {QStringLiteral("--spec-only"), QStringLiteral("--splice")});
    EXPECT_EQ(spliced.status, 0);
    // The blank after the word keeps out lines such as "splice: no film clip found", which begin
    // with "splice:".
    const QStringList splices = spliced.lines.filter(QRegularExpression(QStringLiteral("^splice ")));
    ASSERT_EQ(splices.size(), 7) << shownDiag(spliced);
    // The order matters, since name i is compared with printed line i.
    const QStringList names{"fade", "disc", "span", "full", "ffre", "zoom", "solo"};
    for (int i = 0; i < names.size(); ++i) {
        const QString output = proof(QStringLiteral("diag-mx-%1.mp4").arg(names[i]));
        if (names[i] == QStringLiteral("ffre")) {
            // A variant that fails does not fail the run: the status above is 0, and the variants
            // after this one still print their outputs.
            EXPECT_TRUE(splices[i].startsWith(QStringLiteral("splice ffre FAILED: "))) << "no -ff card was made";
            continue;
        }
        EXPECT_EQ(splices[i], QStringLiteral("splice %1: %2").arg(names[i], output));
        EXPECT_TRUE(QFileInfo(output).size() > 0) << output.toStdString();
    }
    EXPECT_NEAR(FilmProbe::read(proof(QStringLiteral("diag-mx-solo.mp4"))).duration, 3.5, 0.2)
        << "the solo variant holds the card alone";
}

TEST_F(DiagRenderTest, withoutFurtherFlagsTheListingsFilmIsRendered)
{
    const DiagOutput rendered = run(QStringLiteral("Harbor House"));
    EXPECT_EQ(rendered.status, 0) << shownDiag(rendered);
    ASSERT_FALSE(rendered.lines.isEmpty());
    ASSERT_TRUE(rendered.lines.last().startsWith(QStringLiteral("OK: "))) << shownDiag(rendered);
    // Skipping the four characters of "OK: " leaves the path of the film.
    const QString film = rendered.lines.last().mid(4);
    // Only the folder is fixed here, derived from the listing's address; the file name is left
    // open.
    EXPECT_TRUE(film.startsWith(AppPaths::outputFolder(QStringLiteral("12 Harbor Lane")))) << film.toStdString();
    EXPECT_TRUE(FilmProbe::read(film).opened);
}

TEST(KeylessStandInTest, keepsTheBackEndsIdentityAndMakesNoNewClip)
{
    const FakeVideoGenerator kling(QStringLiteral("kling-v2"), QStringLiteral("kling"));
    const KeylessStandIn offline(kling);
    EXPECT_EQ(offline.providerID(), QStringLiteral("kling"));
    EXPECT_EQ(offline.modelVersion(), QStringLiteral("kling-v2"));
    // The request goes to a clone, so the copy has to refuse as well. The call count of zero below
    // shows that the wrapped back end was not asked.
    const auto clip = offline.clone()->generate(ClipRequest{QByteArray("jpeg"), {}, 5, QStringLiteral("1280:720"), {}, {}}, {});
    // error() may be read only once the result is known to be a failure, hence the assertion that
    // stops the test.
    ASSERT_FALSE(clip);
    EXPECT_EQ(clip.error().kind, VideoGeneratorError::Kind::missingAPIKey);
    EXPECT_EQ(kling.calls(), 0);
}
