/*
 * Checks which disclosure a film carries, following one RenderJob from the factory, through
 * FilmDisclosure's choice of wording, to the layers CompositorOverlays lays over the picture. Two
 * paths are compared throughout: a composed film, which may contain generated clips, and a stills
 * film, which gets a single caption image. The plain tests build their job or material by hand.
 * The fixture at the end runs RenderJobFactory on a stored listing, so wording picked there can be
 * followed into the overlay.
 */
#include "Services/Composition/Cards/DisclaimerRenderer.h"
#include "Services/Composition/Cards/DisclosureBadge.h"
#include "Services/Composition/Compositor/CompositorOverlays.h"
#include "Services/Composition/Disclosure/FilmDisclosure.h"
#include "Services/Composition/RenderJobFactory.h"

#include "support/BrandedStoreFixture.h"
#include "support/LaneFixtures.h"

#include <gtest/gtest.h>

namespace {

const QSize kSize(640, 360);
const QString kMendWords = QStringLiteral("Animated from supplied photos · Quintara");

// Builds a job around a single still, so its aiGenerated flag alone decides whether the supplied
// media count as AI. Prominence and the static flag are set here because the first test checks
// that both reach the OverlayMaterial.
RenderJob jobWith(bool generatedMedia, bool discloseStills, const QString& text)
{
    RenderJob job;
    RenderJob::Photo photo = RenderJob::Photo::make(QUuid::createUuid(), QStringLiteral("/m/a.jpg"), MediaKind::still, {});
    photo.aiGenerated = generatedMedia;
    photo.useGenerator = true;  // a wish only: whether clips are made is the film's to say
    job.photos = {photo};
    job.walkthrough = true;
    job.discloseAnimatedStills = discloseStills;
    job.disclaimerText = text;
    job.disclosureProminence = DisclosureProminence::prominent;
    job.disclosureStatic = true;
    return job;
}

// What each film of a job carries: a seal only over AI media, the caption where a film without
// AI media discloses animated stills, the built-in wording where an AI film was given none, and
// nothing on the clean copy.
TEST(BadgeMendTest, aFilmDisclosesAIMediaAlwaysAndNeverSealsAFilmWithout)
{
    const QString builtIn = DisclaimerRenderer::builtInDefaultText;
    struct Case {
        const char* name;
        bool generatedMedia;
        bool makesAIClips;  // composed films only: a stills film never makes clips
        bool discloseStills;
        QString text;
        std::optional<QString> composed;  // what each film shows; none: nothing drawn
        std::optional<QString> stills;
    };
    // In the "AI clips made" row the photo is not generated and the stills switch is off. The
    // composed film still shows the words because clips were made, while the stills film shows
    // nothing. Blank wording counts as none: an AI film then falls back to the built-in text, and
    // a film without AI media stays bare.
    const Case cases[] = {
        {"generated media", true, false, false, kMendWords, kMendWords, kMendWords},
        {"AI clips made", false, true, false, kMendWords, kMendWords, std::nullopt},
        {"AI clips made, stills disclosed", false, true, true, kMendWords, kMendWords, kMendWords},
        {"generated media with the switch off", true, false, false, QString(), builtIn, builtIn},
        {"AI clips with blank wording", false, true, false, QStringLiteral(" \n"), builtIn, std::nullopt},
        {"stills disclosed", false, false, true, kMendWords, kMendWords, kMendWords},
        {"stills not disclosed", false, false, false, kMendWords, std::nullopt, std::nullopt},
        {"stills disclosed without wording", false, false, true, QStringLiteral("  "), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderJob job = jobWith(c.generatedMedia, c.discloseStills, c.text);

        // The last argument asks for the clean copy. With false the wording is drawn, and with
        // true, below, it must be absent even for AI media.
        const OverlayMaterial composed = FilmDisclosure::composedOverlays(job, c.makesAIClips, false);
        EXPECT_EQ(composed.disclaimerText, c.composed);
        EXPECT_EQ(composed.showsAIMedia, c.generatedMedia || c.makesAIClips);
        EXPECT_EQ(composed.disclosureProminence, DisclosureProminence::prominent);
        EXPECT_TRUE(composed.disclosureStatic);
        EXPECT_EQ(FilmDisclosure::composedOverlays(job, c.makesAIClips, true).disclaimerText, std::nullopt);

        const QImage caption = FilmDisclosure::stillsCaption(job, kSize, false);
        // Where no caption is due the expected value is a null QImage, and two null images compare
        // equal.
        EXPECT_EQ(caption, c.stills ? DisclaimerRenderer::caption(*c.stills, kSize) : QImage());
        EXPECT_TRUE(FilmDisclosure::stillsCaption(job, kSize, true).isNull());
    }
}

TEST(BadgeMendTest, aComposedFilmWithoutAIMediaGetsTheCaptionInsteadOfTheSeal)
{
    OverlayMaterial material;
    material.disclaimerText = kMendWords;
    material.disclosureProminence = DisclosureProminence::prominent;
    // The transposed size turns 640x360 into 360x640, so the layout is checked in landscape and
    // portrait.
    for (const QSize size : {kSize, kSize.transposed()}) {
        SCOPED_TRACE(size.width());
        material.showsAIMedia = false;
        const std::optional<LayerTree> captioned = CompositorOverlays::overlayTool({}, {}, 0, material, 6, size);
        // The optional is dereferenced on the next line, so the test has to stop here when it is
        // empty.
        ASSERT_TRUE(captioned);
        ASSERT_EQ(captioned->layers().size(), 1);
        const Layer& caption = captioned->layers().first();
        EXPECT_EQ(caption.contents, DisclaimerRenderer::caption(kMendWords, size));
        EXPECT_EQ(caption.frame, DisclaimerRenderer::captionFrame(QSizeF(caption.contents.size()), QSizeF(size)));
        EXPECT_TRUE(caption.animations.list().isEmpty());  // there from the first frame to the last

        material.showsAIMedia = true;
        const std::optional<LayerTree> sealed = CompositorOverlays::overlayTool({}, {}, 0, material, 6, size);
        ASSERT_TRUE(sealed);
        // The 6 must match the one given to overlayTool, since the complete layer lists are
        // compared.
        EXPECT_EQ(sealed->layers(), DisclosureBadge::makeLayers(kMendWords, size, 6, DisclosureProminence::prominent, false));
    }
}

// The listing's disclaimer switch hides the wording of films without AI media only.
class BadgeFactoryTest : public BrandedStoreFixture {
protected:
    void SetUp() override
    {
        BrandedStoreFixture::SetUp();
        project = LaneFixtures::listing("ssvs");
        project.showDisclaimer = false;
    }

    // Reads project at the moment of the call, so a test can edit the listing between two calls
    // and compare the jobs.
    RenderJob make()
    {
        return RenderJobFactory::make(project, store,
                                      {RenderVariant::branded, RenderFormat::vertical9x16, false, QStringLiteral("tag"),
                                       std::nullopt, false});
    }
};

TEST_F(BadgeFactoryTest, aFilmWithAIMediaKeepsItsWordingWhenTheDisclaimerIsSwitchedOff)
{
    EXPECT_TRUE(make().disclaimerText.isEmpty());
    // One photo with a provenance is enough to make it an AI film. The index needs a listing of at
    // least three photos.
    project.photos[2].aiProvenance = QStringLiteral("kling");
    const RenderJob job = make();
    EXPECT_EQ(job.disclaimerText, QStringLiteral("AI-generated motion · Quintara"));
    // No clips are reported as made here, so the wording rests on the photo's provenance alone.
    EXPECT_EQ(FilmDisclosure::composedOverlays(job, false, false).disclaimerText, job.disclaimerText);
}

}  // namespace
