/*
 * Checks how a render job becomes the content of its intro, outro and floating intro cards. A
 * shared fixture fills one job with a look and footer details before each test, and the tests then
 * add an address, agents or pictures and build cards from it. The outro depends on the number of
 * agents and on the portrait flag, and its last card holds the footer. Image helpers are covered
 * too, with files written to the fixture's folder.
 */
#include "Services/Composition/Cards/CardSpecs.h"

#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

namespace {

const QString kThankYou = QStringLiteral("Thank you for watching");

RenderJob::AgentCard specAgent(const QString& name, const QString& title = QString(),
                               QList<CardContact> contacts = {})
{
    RenderJob::AgentCard agent;
    agent.name = name;
    agent.title = title;
    agent.contactItems = std::move(contacts);
    agent.accentHex = QStringLiteral("#336699");
    return agent;
}

bool showsThankYou(const BrandedCards::Spec& spec)
{
    return spec.agents.isEmpty() && spec.lines.size() == 1 && spec.lines.front().text == kThankYou;
}

// True only when all five footer parts are present, so a false result does not show that a card
// has none of them; the test with several agents therefore looks at single parts as well.
bool carriesFooter(const BrandedCards::Spec& spec)
{
    return !spec.affiliation.isEmpty() && !spec.creatorCredit.isEmpty() && !spec.creatorMark.isNull() &&
        spec.affiliationProminent && spec.showsEqualHousing;
}

class CardSpecsTest : public MediaFixtures::ClipFolderTest {
protected:
    RenderJob job;
    const CardContact phone{ContactKind::phone, QStringLiteral("555 0100")};

    // GoogleTest builds a new fixture for each test, so a test may change the job freely without
    // affecting the next.
    void SetUp() override
    {
        job.theme.primaryColorHex = QStringLiteral("#203040");
        job.cardStyle = CardStyle::bold;
        job.cardDuration = 4.25;
        job.cardEntrance = CardEntrance::cascade;
        job.cardTypographyID = QStringLiteral("classic");
        job.affiliationDisclaimer = QStringLiteral("Brokered by Harbor Realty");
        job.creatorCredit = QStringLiteral("Film by Quintara");
        // Larger than the 400 pixels that a test allows for the mark's longer side, so the mark
        // must be scaled down to pass.
        job.creatorMarkPath = MediaFixtures::writePng(path(QStringLiteral("mark.png")), QSize(900, 300));
        job.affiliationProminent = true;
        job.showsEqualHousing = true;
    }
};

}  // namespace

TEST_F(CardSpecsTest, theIntroTrimsOnlyTheEyebrowAndCarriesTheJobsLook)
{
    job.eyebrow = QStringLiteral("  Just Listed \n");
    job.address = QStringLiteral("   ");
    job.tagline = QStringLiteral("Light all day");
    job.statsLine = QStringLiteral("4 bd · 3 ba");
    job.price = QStringLiteral("$1,250,000");
    BrandedCards::Spec intro = CardSpecs::introSpec(job);
    ASSERT_EQ(intro.lines.size(), 5);
    EXPECT_EQ(intro.lines[0].text, QStringLiteral("JUST LISTED"));
    // The blank address survives as it is, while the eyebrow above was trimmed and upper-cased.
    EXPECT_EQ(intro.lines[1].text, QStringLiteral("   "));
    EXPECT_EQ(intro.lines[4].role, BrandedCards::TypeRole::price);
    EXPECT_TRUE(intro.agents.isEmpty());
    EXPECT_TRUE(intro.logo.isNull());
    EXPECT_EQ(intro.cardStyle, CardStyle::bold);
    ASSERT_TRUE(intro.typography);
    EXPECT_EQ(intro.typography->id, QStringLiteral("classic"));
    EXPECT_EQ(intro.entrance, CardEntrance::cascade);
    EXPECT_DOUBLE_EQ(intro.hold, 4.25);
    EXPECT_TRUE(intro.affiliation.isEmpty());

    // A blank eyebrow trims to nothing and its line is dropped along with the empty tagline and
    // stats, while the blank address still counts, leaving address and price.
    job.eyebrow = QStringLiteral(" ");
    job.tagline.clear();
    job.statsLine.clear();
    // An unknown id gives no typography rather than a substitute set.
    job.cardTypographyID = QStringLiteral("no such set");
    intro = CardSpecs::introSpec(job);
    ASSERT_EQ(intro.lines.size(), 2);
    EXPECT_EQ(intro.lines[0].role, BrandedCards::TypeRole::display);
    EXPECT_EQ(intro.lines[1].role, BrandedCards::TypeRole::price);
    EXPECT_FALSE(intro.typography);
}

TEST_F(CardSpecsTest, withoutAgentsOneThankYouCardCarriesTheFooterAndNoLogo)
{
    const QList<BrandedCards::Spec> cards = CardSpecs::outroSpecs(job, false);
    ASSERT_EQ(cards.size(), 1);
    EXPECT_TRUE(showsThankYou(cards[0]));
    EXPECT_TRUE(cards[0].logo.isNull());
    EXPECT_TRUE(carriesFooter(cards[0]));
    EXPECT_LE(std::max(cards[0].creatorMark.width(), cards[0].creatorMark.height()), 400);
    EXPECT_DOUBLE_EQ(cards[0].hold, 4.25);
}

TEST_F(CardSpecsTest, severalAgentsGetACardEachAndOnlyTheLastCarriesTheFooter)
{
    job.agents = {specAgent(QStringLiteral("Ada")), specAgent(QString(), QStringLiteral("Broker")),
                  specAgent(QStringLiteral("Cy"))};
    // The first candidate does not load; the vector one is rasterised within 1000 pixels.
    job.agents[0].logoCandidates = {path(QStringLiteral("missing.png")),
                                    MediaFixtures::writeSvg(path(QStringLiteral("logo.svg")), QSize(40, 20))};
    // Although the portrait flag is set, several agents get no extra call to action: three agents,
    // three cards.
    const QList<BrandedCards::Spec> cards = CardSpecs::outroSpecs(job, true);
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0].agents.front().name, QStringLiteral("Ada"));
    EXPECT_TRUE(showsThankYou(cards[1]));  // a title alone is no content
    EXPECT_EQ(cards[2].agents.front().name, QStringLiteral("Cy"));
    // Only the first agent has logo candidates, yet all three cards must show a logo, the
    // thank-you card included.
    for (const BrandedCards::Spec& card : cards) {
        ASSERT_FALSE(card.logo.isNull());
        EXPECT_LE(std::max(card.logo.width(), card.logo.height()), 1000);
    }
    EXPECT_FALSE(cards[0].affiliationProminent || cards[1].showsEqualHousing || !cards[1].affiliation.isEmpty());
    EXPECT_TRUE(carriesFooter(cards[2]));
}

TEST_F(CardSpecsTest, oneAgentInPortraitIsFollowedByACallToActionWithTheContacts)
{
    job.agents = {specAgent(QStringLiteral("Ada"), QStringLiteral("Broker"), {phone})};
    job.agents[0].photoPath = MediaFixtures::writeJpeg(path(QStringLiteral("head.jpg")), QSize(800, 600));

    const QList<BrandedCards::Spec> portrait = CardSpecs::outroSpecs(job, true);
    ASSERT_EQ(portrait.size(), 2);
    ASSERT_EQ(portrait[0].agents.size(), 1);
    // The contacts move to the second card instead of being shown twice.
    EXPECT_TRUE(portrait[0].agents[0].contactItems.isEmpty());
    EXPECT_EQ(portrait[0].agents[0].photo.size(), QSize(600, 600));
    EXPECT_FALSE(carriesFooter(portrait[0]));
    ASSERT_EQ(portrait[1].agents.size(), 1);
    const BrandedCards::AgentBlock& call = portrait[1].agents[0];
    EXPECT_EQ(call.name, QStringLiteral("Get in touch"));
    EXPECT_EQ(call.contactItems, QList<CardContact>{phone});
    EXPECT_EQ(call.accentHex, QStringLiteral("#336699"));
    EXPECT_TRUE(call.photo.isNull() && portrait[1].logo.isNull());
    EXPECT_TRUE(carriesFooter(portrait[1]));

    // In landscape one card has both the agent and the contacts, so it is also the last and gets
    // the footer.
    const QList<BrandedCards::Spec> landscape = CardSpecs::outroSpecs(job, false);
    ASSERT_EQ(landscape.size(), 1);
    EXPECT_EQ(landscape[0].agents[0].contactItems.size(), 1);
    EXPECT_TRUE(carriesFooter(landscape[0]));

    // Only a title: thanks first, and the call to action is still offered.
    job.agents = {specAgent(QString(), QStringLiteral("Broker"))};
    const QList<BrandedCards::Spec> titleOnly = CardSpecs::outroSpecs(job, true);
    ASSERT_EQ(titleOnly.size(), 2);
    EXPECT_TRUE(showsThankYou(titleOnly[0]));
    EXPECT_EQ(titleOnly[1].agents[0].name, QStringLiteral("Get in touch"));
}

TEST(HeadshotCropTest, theSubjectSitsBelowTheTopAndTheSquareStaysInside)
{
    struct Case {
        QSize size;
        // Fractions of the picture, with y counted from the bottom; no value gives the same crop
        // as the middle, 0.5 and 0.5.
        std::optional<QPointF> interest;
        QRect crop;
    };
    // The square is as large as the shorter side, centred on the subject across and placed so that
    // the subject lies 38 % of the side below its top, then pushed inside the picture. For 600 ×
    // 800 without a point: 400 − 0.38 × 600 = 172. For 601 × 1001 with y 0.75: 250.25 − 228.38 =
    // 21.87. With y 0.1 the result, 720 − 228 = 492, is held at 800 − 600 = 200.
    const Case cases[] = {
        {{800, 600}, std::nullopt, {100, 0, 600, 600}},
        {{600, 800}, std::nullopt, {0, 172, 600, 600}},
        {{800, 600}, QPointF(0.9, 0.9), {200, 0, 600, 600}},
        {{600, 800}, QPointF(0.5, 0.1), {0, 200, 600, 600}},
        {{601, 1001}, QPointF(0.5, 0.75), {0, 22, 601, 601}},  // 21.87 rounds to the nearest pixel
        {{500, 500}, std::nullopt, {0, 0, 500, 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardSpecs::headshotCrop(c.size, c.interest), c.crop) << c.size.width() << "×" << c.size.height();
}

TEST_F(CardSpecsTest, theSampleFrameOfAClipIsReadAtZeroForEarlierTimes)
{
    // The qualifier is needed because the new variable hides the inherited function of the same
    // name from its own initialiser.
    const QString clip = this->clip(QStringLiteral("shot.mp4"));
    const QImage early = CardSpecs::introSampleFrame(clip, true, -2);
    ASSERT_FALSE(early.isNull());
    const QColor grey = early.pixelColor(48, 36);
    EXPECT_NEAR(grey.red(), MediaFixtures::frameGrey(0), 12);

    const QString still = MediaFixtures::writeJpeg(path(QStringLiteral("big.jpg")), QSize(1600, 1000));
    // The still is halved with its proportions kept, 1600 × 1000 to 800 × 500, and a file that
    // does not exist gives a null image.
    EXPECT_EQ(CardSpecs::introSampleFrame(still, false, 0).size(), QSize(800, 500));
    EXPECT_TRUE(CardSpecs::introSampleFrame(path(QStringLiteral("none.jpg")), false, 0).isNull());
}

// The same intro floats over a composed shot and a stills film: its pieces in white, held for
// the card's own length, and under a blurred backdrop only when there is a picture to blur.
TEST_F(CardSpecsTest, aFloatingIntroHalvesItsScrimOnlyOverABlurredSample)
{
    const QSize size(320, 180);
    QImage sample(160, 90, QImage::Format_RGB32);
    sample.fill(QColor(240, 240, 230));
    job.address = QStringLiteral("12 Harbor Lane");

    job.introBackdrop = IntroBackdrop::blur;
    const BrandedCards::FloatingIntro blurred = CardSpecs::floatingIntro(job, size, sample, 2);
    EXPECT_EQ(blurred.clipIndex, 2);
    EXPECT_DOUBLE_EQ(blurred.hold, job.cardDuration);
    EXPECT_EQ(blurred.entrance, CardSpecs::introSpec(job).entrance);
    EXPECT_FALSE(blurred.pieces.isEmpty());
    EXPECT_FALSE(blurred.blurredSample.isNull());
    EXPECT_DOUBLE_EQ(blurred.scrimAlpha, BrandedCards::adaptiveScrimAlpha(sample) / 2);

    // Blur is still asked for, but without a picture there is no blurred backdrop, so the scrim
    // keeps its full strength.
    const BrandedCards::FloatingIntro noPicture = CardSpecs::floatingIntro(job, size, QImage(), 0);
    EXPECT_TRUE(noPicture.blurredSample.isNull());
    EXPECT_DOUBLE_EQ(noPicture.scrimAlpha, BrandedCards::adaptiveScrimAlpha(QImage()));

    // The sample still sets the scrim's strength here, though it is not kept as a blurred
    // backdrop.
    job.introBackdrop = IntroBackdrop::scrim;
    const BrandedCards::FloatingIntro plain = CardSpecs::floatingIntro(job, size, sample, 0);
    EXPECT_TRUE(plain.blurredSample.isNull());
    EXPECT_DOUBLE_EQ(plain.scrimAlpha, BrandedCards::adaptiveScrimAlpha(sample));
}
