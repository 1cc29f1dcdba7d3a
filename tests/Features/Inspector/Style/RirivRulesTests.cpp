/*
 * Checks the rules behind the Ririv and Ping panels without building a widget: the bitrate readout
 * and its verdict, where the shot count is stored, which style cards are offered, and the texts on
 * cards and notes. Inputs are small hand-made styles and projects, and results are compared as
 * exact strings or by their telling part. The shot count and video checks work on a Project in
 * memory, so no store or editor is needed.
 */
#include "Features/Inspector/Style/PingReadout.h"
#include "Features/Inspector/Style/RirivCards.h"
#include "Features/Inspector/Style/RirivSmartPick.h"
#include "Models/Presets/RirivStyles.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

Project ririvListing() { return Project::make(QStringLiteral("Harbor View"), QStringLiteral("4 Quay St")); }

// The name starts out equal to the id, and the fields not set here keep their defaults; the text
// test relies on that for the cold open.
RirivStyle ririvStyle(const QString& id, bool videoMode)
{
    RirivStyle made;
    made.id = id;
    made.name = id;
    made.videoMode = videoMode;
    return made;
}

QStringList styleIDs(const QList<RirivStyle>& styles)
{
    QStringList out;
    for (const RirivStyle& s : styles)
        out.append(s.id);
    return out;
}

}  // namespace

TEST(PingRules, QualityReadoutCases)
{
    struct Case {
        double seconds;
        std::optional<double> cap;
        QString text;
        bool soft;
    };
    // With a cap of 12 over 20 s: 12 * 1048576 * 8 * 0.88 is about 88.58 million bits, less 20 *
    // 96000 leaves 86.66 million, and over 20 s that is 4.3 Mbps. Without a cap, 10 s gives 8.8,
    // the same as a cap of 12 would.
    const Case cases[] = {
        {10, std::nullopt, QStringLiteral("\u224810s \u00B7 8.8 Mbps \u2014 crisp"), false},
        {20, 12, QStringLiteral("\u224820s \u00B7 4.3 Mbps \u2014 good"), false},
        {25, 12, QStringLiteral("\u224825s \u00B7 3.4 Mbps \u2014 getting soft"), true},
        {10, 8, QStringLiteral("\u224810s \u00B7 5.8 Mbps \u2014 good"), false},
        // Below one second the rate counts a second, but the estimate shows as it is.
        {0, 12, QStringLiteral("\u22480s \u00B7 88.5 Mbps \u2014 crisp"), false},
    };
    for (const Case& c : cases) {
        const PingReadout::Quality quality = PingReadout::quality(c.seconds, c.cap);
        EXPECT_EQ(quality.text, c.text);
        EXPECT_EQ(quality.soft, c.soft) << c.text.toStdString();
    }
}

TEST(PingRules, VerdictBoundariesAreExclusiveAbove)
{
    // The cap that leaves exactly 6 and exactly 3.5 Mbps over 10 seconds.
    auto capFor = [](double mbps) { return (mbps * 1e6 * 10 + 10 * 96000) / (1048576.0 * 8 * 0.88); };
    // Exactly 6 is still good, since crisp starts above it; in the same way exactly 3.5 already
    // counts as soft.
    EXPECT_TRUE(PingReadout::quality(10, capFor(6)).text.endsWith(QStringLiteral("good")));
    const PingReadout::Quality soft = PingReadout::quality(10, capFor(3.5));
    EXPECT_TRUE(soft.text.endsWith(QStringLiteral("getting soft")));
    EXPECT_TRUE(soft.soft);
}

TEST(PingRules, ShotCountLivesOnTheFirstPingDeliverable)
{
    Project project = ririvListing();
    project.outputs.clear();
    // 6 is the fallback when no Ping output exists. Setting a count then returns false and must
    // not create an output.
    EXPECT_EQ(PingReadout::shots(project), 6);
    EXPECT_FALSE(PingReadout::setShots(project, 9));
    EXPECT_TRUE(project.outputs.isEmpty());

    Output first = Output::defaultPing();
    // With no count on the first output the answer is again 6, not the 12 of the second one, so
    // the search stops at the first Ping output.
    first.firstN.reset();
    Output second = Output::defaultPing();
    second.firstN = 12;
    project.outputs = {first, second};
    EXPECT_EQ(PingReadout::shots(project), 6);
    EXPECT_TRUE(PingReadout::setShots(project, 9));
    EXPECT_EQ(project.outputs[0].firstN, 9);
    EXPECT_EQ(project.outputs[1].firstN, 12);
    EXPECT_TRUE(PingReadout::explanation(12).startsWith(QStringLiteral("The FIRST 12 stills of the Ririv cut")));
}

TEST(RirivRules, CardsNeedingFootageShowOnlyWithVideoOrWhenChosen)
{
    // Of the two video styles, rush appears without footage once it is the chosen one, while pack
    // stays hidden. The installed order is kept in every result.
    const QList<RirivStyle> installed{ririvStyle(QStringLiteral("ririv"), false), ririvStyle(QStringLiteral("rush"), true),
                                      ririvStyle(QStringLiteral("pack"), true)};
    EXPECT_EQ(styleIDs(RirivCards::offered(installed, QStringLiteral("ririv"), false)), QStringList{QStringLiteral("ririv")});
    EXPECT_EQ(styleIDs(RirivCards::offered(installed, QStringLiteral("rush"), false)),
              (QStringList{QStringLiteral("ririv"), QStringLiteral("rush")}));
    EXPECT_EQ(styleIDs(RirivCards::offered(installed, QStringLiteral("ririv"), true)),
              (QStringList{QStringLiteral("ririv"), QStringLiteral("rush"), QStringLiteral("pack")}));

    Project project = ririvListing();
    EXPECT_FALSE(RirivCards::cutHasVideo(project));
    const ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/m/a.mov"), MediaKind::video);
    project.photos.append(clip);
    // The cut refers to the clip by id, so the clip has to be in photos too.
    project.ririvCut = QList<QUuid>{clip.id};
    EXPECT_TRUE(RirivCards::cutHasVideo(project));
}

TEST(RirivRules, CardNamesAndOpenCloseTexts)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    RirivStyle rush = ririvStyle(QStringLiteral("rush"), true);
    rush.name = QStringLiteral("Rush");
    EXPECT_EQ(RirivCards::accessibleName(rush, true), QStringLiteral("Rush style, selected"));
    EXPECT_EQ(RirivCards::accessibleName(rush, false), QStringLiteral("Rush style"));
    // The cold open comes from the default of RirivStyle, as nothing here has set it.
    EXPECT_EQ(RirivCards::openCloseSummary(rush), QStringLiteral("Cold open \u00B7 sting"));

    RirivStyle brief = rush;
    brief.coldOpen = false;
    // A whole number of seconds reads as 2s without a decimal, while 1.5 keeps its decimal.
    brief.introSeconds = 2;
    EXPECT_EQ(RirivCards::kindText(brief), QStringLiteral("intro card"));
    EXPECT_EQ(RirivCards::openCloseSummary(brief), QStringLiteral("Intro card \u00B7 sting"));
    EXPECT_TRUE(RirivCards::openText(brief).contains(QStringLiteral("classic listing card (2s)")));
    brief.introSeconds = 1.5;
    EXPECT_TRUE(RirivCards::openText(brief).contains(QStringLiteral("(1.5s)")));
    brief.stingBeats = 4;
    EXPECT_TRUE(RirivCards::stingText(brief).contains(QStringLiteral("the video ends on a 4-beat slam")));
    EXPECT_EQ(RirivCards::smartPickTitle(), QStringLiteral("Smart Pick with Claude\u2026  \u2248$0.15"));
    // The C locale has no currency of its own, so the price must not depend on the locale
    // supplying one.
    EXPECT_EQ(RirivCards::smartPickTitle(QLocale::c()), QStringLiteral("Smart Pick with Claude\u2026  \u2248$0.15"))
        << "a locale without a currency reads US dollars, not 0.15$";
    QLocale::setDefault(before);
}

TEST(RirivRules, SmartPickNotes)
{
    EXPECT_EQ(RirivSmartPick::pickedNote(8, 3),
              QStringLiteral("Picked 8 shots, SOP order \u00B7 3 benched (\u23CE brings any back)"));
    // A single shot takes the singular, and with nothing benched the whole second part is dropped.
    EXPECT_EQ(RirivSmartPick::pickedNote(1, 0), QStringLiteral("Picked 1 shot, SOP order"));
    EXPECT_EQ(RirivSmartPick::unclassifiedNote(),
              QStringLiteral("Claude couldn't classify these shots \u2014 the cut is unchanged."));
}
