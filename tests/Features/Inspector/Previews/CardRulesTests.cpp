/*
 * Checks the rules behind the intro and outro cards as plain functions, without a widget or an
 * event loop. Projects, styles and outro inputs are built by small helpers, turned into card
 * specs, and compared by their lines, slides, timings and keys. The keys and tokens are strings
 * that change when a picture or a text they cover changes, so a caller can compare two of them to
 * see whether work must be done again.
 */
#include "Features/Inspector/Previews/IntroCard.h"
#include "Features/Inspector/Previews/OutroCard.h"

#include <gtest/gtest.h>

namespace {

// Has no photos and no cut, so tests that need shots add their own.
Project cardListing() { return Project::make(QStringLiteral("Harbor View"), QStringLiteral("4 Quay St")); }

QStringList introLineTexts(const BrandedCards::Spec& spec)
{
    QStringList texts;
    for (const BrandedCards::TextLine& line : spec.lines)
        texts.append(line.text);
    return texts;
}

// The profile's own name is made different from the agent's name, so a slide that used the wrong
// one would show "Profile Ana Ruiz".
AgentProfile outroAgent(const QString& name, const QString& phone = {})
{
    AgentProfile made = AgentProfile::make(QStringLiteral("Profile ") + name);
    made.agentName = name;
    made.phone = phone;
    return made;
}

// Fills in every closing item, so a test can see on which slide each one lands.
OutroCard::Inputs outroInputs(RenderFormat format, QList<AgentProfile> agents, double cardDuration = 3.5)
{
    OutroCard::Inputs in;
    in.format = format;
    in.agents = std::move(agents);
    in.brokerageName = QStringLiteral("Quay Realty");
    in.affiliation = QStringLiteral("Brokered by Quay Realty");
    in.creatorCredit = QStringLiteral("Film by Ana");
    in.showsEqualHousing = true;
    in.affiliationProminent = true;
    in.style.cardDuration = cardDuration;
    return in;
}

}  // namespace

TEST(IntroCardRules, LinesOfTheIntroCard)
{
    struct Case {
        QString label, address, tagline, price;
        QStringList lines;
    };
    const Case cases[] = {
        {QStringLiteral("Just Listed"), QStringLiteral("4 Quay St"), {}, {},
         {QStringLiteral("JUST LISTED"), QStringLiteral("4 Quay St")}},
        {QStringLiteral("   "), {}, QStringLiteral("  "), QStringLiteral("$1.2M"),
         {QStringLiteral("Listing Address"), QStringLiteral("  "), QStringLiteral("$1.2M")}},
    };
    for (const Case& c : cases) {
        Project project = cardListing();
        project.headlineLabel = c.label;
        project.address = c.address;
        project.tagline = c.tagline;
        project.price = c.price;
        // Keeps the property facts out of the compared lines.
        project.cardFacts.clear();
        EXPECT_EQ(introLineTexts(IntroCard::spec(project, BrandingTheme(), FormatStyle())), c.lines);
    }
}

TEST(IntroCardRules, BoundaryShotKeysAndLoop)
{
    Project project = cardListing();
    project.horizontalCut = QList<QUuid>();
    QList<ProjectPhoto> shots;
    for (int i = 0; i < 3; ++i) {
        ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/m/%1.mov").arg(i), MediaKind::video);
        // The first clip starts below zero to test the lower bound: its sample is taken at 0.2
        // seconds, not at -0.8. The others give 2.0 + 0.2 = 2.2.
        clip.clip.trimStart = i == 0 ? -1.0 : 2.0;
        project.photos.append(clip);
        project.horizontalCut->append(clip.id);
        shots.append(clip);
    }
    FormatStyle style;
    // A position past the lane is held to its ends: with three shots, 9 gives the last and -4 the
    // first.
    style.introAfterShot = 9;
    EXPECT_EQ(IntroCard::boundaryMedia(project, RenderFormat::horizontal16x9, style)->id, shots[2].id);
    style.introAfterShot = -4;
    EXPECT_EQ(IntroCard::boundaryMedia(project, RenderFormat::horizontal16x9, style)->id, shots[0].id);
    EXPECT_DOUBLE_EQ(IntroCard::sampleSeconds(shots[0]), 0.2);
    EXPECT_DOUBLE_EQ(IntroCard::sampleSeconds(shots[1]), 2.2);
    // Without shots the key says "none". The second part tells whether the intro floats over the
    // title, so a change of presentation changes the key even when the shot stays the same.
    EXPECT_EQ(IntroCard::boundaryKey(cardListing(), RenderFormat::vertical9x16, style), QStringLiteral("none|false"));
    // introAfterShot is still -4 here, so the key names shot 0, by its id in capitals and without
    // braces.
    style.introPresentation = IntroPresentation::overTitle;
    EXPECT_EQ(IntroCard::boundaryKey(project, RenderFormat::horizontal16x9, style),
              shots[0].id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral("|true"));

    // A default style shows the intro as a card, which has no floating layout, so the token is a
    // constant. For a floating intro it follows the text, and a new tagline must change it.
    FormatStyle card;
    EXPECT_EQ(IntroCard::floatingToken(project, BrandingTheme(), card), QStringLiteral("off"));
    const QString token = IntroCard::floatingToken(project, BrandingTheme(), style);
    project.tagline = QStringLiteral("Waterfront");
    EXPECT_NE(IntroCard::floatingToken(project, BrandingTheme(), style), token);

    // The 4x5 format uses the same upright canvas shape as 9:16 (270 / 480 = 0.5625), not one of
    // its own proportions.
    EXPECT_EQ(IntroCard::canvas(RenderFormat::portrait4x5), QSize(270, 480));
    EXPECT_EQ(IntroCard::canvas(RenderFormat::horizontal16x9), QSize(480, 270));
    // A loop lasts at least 1.5 seconds, so loopTime never divides by a zero or negative length
    // taken from the style.
    EXPECT_DOUBLE_EQ(IntroCard::loopLength(0), 1.5);
    EXPECT_DOUBLE_EQ(IntroCard::loopLength(-2), 1.5);
    // 10.25 less two loops of 3.5 leaves 3.25.
    EXPECT_DOUBLE_EQ(IntroCard::loopTime(10.25, 3.5), 3.25);
}

TEST(IntroCardRules, AFloatingIntroWithoutAPictureShowsItsTextOverGrey)
{
    Project project = cardListing();
    FormatStyle style;
    style.introPresentation = IntroPresentation::overTitle;
    const BrandedCards::Spec spec = IntroCard::spec(project, BrandingTheme(), style);
    const BrandedCards::FloatingIntro layout =
        IntroCard::floatingLayout(spec, QImage(), IntroBackdrop::blur, IntroCard::canvas(RenderFormat::horizontal16x9));
    // A null picture stands for a shot that is absent or not loaded yet. The text is laid out all
    // the same, but there is nothing to blur.
    EXPECT_FALSE(layout.pieces.isEmpty());
    EXPECT_TRUE(layout.blurredSample.isNull());
    EXPECT_DOUBLE_EQ(layout.scrimAlpha, 0.38);
    const QImage before = IntroCard::floatingFrame(layout, QImage(), 5, {480, 270});
    // 0.12 of 255 is 30.6, rounded to 31. The bare ground at this pixel means the scrim has gone
    // along with the text.
    EXPECT_EQ(before.pixelColor(5, 5).red(), 31);  // grey ground of 0.12 white, no text after the hold
    const QImage during = IntroCard::floatingFrame(layout, QImage(), 1.5, {480, 270});
    EXPECT_NE(during, before);
}

TEST(OutroCardRules, SlidesByOrientationAndAgents)
{
    const AgentProfile ana = outroAgent(QStringLiteral("Ana Ruiz"), QStringLiteral("555-0100"));
    const AgentProfile ben = outroAgent(QStringLiteral("Ben Ode"));
    // With an empty name and no phone, only the title is left, which is not enough for an agent
    // slide.
    AgentProfile titleOnly = outroAgent(QString());
    titleOnly.agentTitle = QStringLiteral("Realtor");

    struct Case {
        RenderFormat format;
        QList<AgentProfile> agents;
        QStringList firstAgentNames;  // per slide: the agent's name, or the first line
    };
    // Without agents there is one slide of thanks in either orientation. A single agent in an
    // upright format is split over two slides, name first and contact second, while two agents get
    // one slide each and no contact slide. 4x5 counts as upright.
    const Case cases[] = {
        {RenderFormat::horizontal16x9, {}, {QStringLiteral("Thank you for watching")}},
        {RenderFormat::vertical9x16, {}, {QStringLiteral("Thank you for watching")}},
        {RenderFormat::horizontal16x9, {ana}, {QStringLiteral("Ana Ruiz")}},
        {RenderFormat::portrait4x5, {ana}, {QStringLiteral("Ana Ruiz"), QStringLiteral("Get in touch")}},
        {RenderFormat::vertical9x16, {ana, ben}, {QStringLiteral("Ana Ruiz"), QStringLiteral("Ben Ode")}},
        {RenderFormat::horizontal16x9, {titleOnly}, {QStringLiteral("Thank you for watching")}},
    };
    for (const Case& c : cases) {
        OutroCard::Inputs in = outroInputs(c.format, c.agents);
        // An agent with only a title, under no brand name, has nothing to show.
        if (c.agents.size() == 1 && c.agents.front().agentName.isEmpty())
            in.brokerageName.clear();
        const QList<BrandedCards::Spec> slides = OutroCard::slides(in, {});
        QStringList names;
        // A slide without agents must have at least one line, since its first line is read here.
        for (const BrandedCards::Spec& slide : slides)
            names.append(slide.agents.isEmpty() ? slide.lines.front().text : slide.agents.front().name);
        EXPECT_EQ(names, c.firstAgentNames);
        // The closing items ride on the last slide only.
        for (qsizetype i = 0; i < slides.size(); ++i) {
            const bool last = i == slides.size() - 1;
            EXPECT_EQ(slides[i].affiliation.isEmpty(), !last);
            EXPECT_EQ(slides[i].showsEqualHousing, last);
        }
    }
    // The contact slide of a single agent still holds an agent entry, with "Get in touch" in place
    // of the name. The phone number is found there and not on the first slide.
    const QList<BrandedCards::Spec> portrait = OutroCard::slides(outroInputs(RenderFormat::vertical9x16, {ana}), {});
    EXPECT_TRUE(portrait[0].agents.front().contactItems.isEmpty());
    EXPECT_FALSE(portrait[1].agents.front().contactItems.isEmpty());
}

TEST(OutroCardRules, HoldsPeriodAndTheSlideOnShow)
{
    const AgentProfile ana = outroAgent(QStringLiteral("Ana Ruiz"));
    // A slide with an agent is held for at least 3.5 seconds, so 2 is raised and 5 is kept.
    // Without agents the floor is 1.5: 2 stays and 0 becomes 1.5.
    EXPECT_DOUBLE_EQ(OutroCard::period(OutroCard::slides(outroInputs(RenderFormat::horizontal16x9, {ana}, 2), {})), 3.5);
    EXPECT_DOUBLE_EQ(OutroCard::period(OutroCard::slides(outroInputs(RenderFormat::horizontal16x9, {ana}, 5), {})), 5);
    EXPECT_DOUBLE_EQ(OutroCard::period(OutroCard::slides(outroInputs(RenderFormat::horizontal16x9, {}, 2), {})), 2);
    EXPECT_DOUBLE_EQ(OutroCard::period(OutroCard::slides(outroInputs(RenderFormat::horizontal16x9, {}, 0), {})), 1.5);

    // The duration of 2 is raised to 3.5 for each slide, so the period is 7. The 4 seconds left
    // are past the first slide's 3.5, which puts the moment 0.5 into the second.
    const QList<BrandedCards::Spec> two = OutroCard::slides(outroInputs(RenderFormat::vertical9x16, {ana}, 2), {});
    const OutroCard::Moment second = OutroCard::momentAt(two, 7 * 100 + 4.0);  // 704 mod 7 = 4
    EXPECT_EQ(second.slide, 1);
    EXPECT_DOUBLE_EQ(second.local, 0.5);
}

TEST(OutroCardRules, PictureKeyNamesLogoHeadshotsAndMark)
{
    AgentProfile ana = outroAgent(QStringLiteral("Ana Ruiz"));
    ana.agentPhotoRef = FileRef::make(QStringLiteral("/p/ana.jpg"));
    const AgentProfile ben = outroAgent(QStringLiteral("Ben Ode"));
    OutroCard::Inputs in = outroInputs(RenderFormat::horizontal16x9, {ana, ben});
    in.logoPath = QStringLiteral("/p/logo.png");
    // The parts are logo, headshots and mark, with bars between them. Ben has no headshot, so the
    // middle part is Ana's path and a comma. Names, credit and affiliation are filled in but do
    // not appear, so editing them leaves the key as it is.
    EXPECT_EQ(OutroCard::pictureKey(in), QStringLiteral("/p/logo.png|/p/ana.jpg,|"));
    in.creatorMarkPath = QStringLiteral("/p/mark.png");
    EXPECT_EQ(OutroCard::pictureKey(in), QStringLiteral("/p/logo.png|/p/ana.jpg,|/p/mark.png"));
}
