/*
 * Checks how an edit made in one render format reaches the fields of a Project, and which texts
 * and limits the style panel gets for a lane. The LaneBinding tests write through a format and
 * then read the Project members directly, so a write that lands in the wrong lane is noticed.
 * StyleTexts is tested as plain functions from values to strings, limits and optionals, without a
 * widget. Number texts depend on the default QLocale, which the whole process shares, so the tests
 * that set it put the earlier one back.
 */
#include "Features/Inspector/Style/LaneBinding.h"
#include "Features/Inspector/Style/StyleTexts.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

Project laneListing() { return Project::make(QStringLiteral("Harbor View"), QStringLiteral("4 Quay St")); }

// Pairs a format with the Project members its edits must land in. Member pointers let one loop
// check every lane with the same code.
struct LaneFieldCase {
    RenderFormat format;
    FormatStyle Project::*style;
    std::optional<QString> Project::*track;
    VoiceoverConfig Project::*voiceover;
};

// Lanes overlap: portrait4x5 uses all three vertical members, while ririv9x16 and ping9x16 have
// their own style and track but share verticalVoiceover.
const LaneFieldCase kLaneCases[] = {
    {RenderFormat::horizontal16x9, &Project::horizontalStyle, &Project::horizontalMusicTrackPath,
     &Project::horizontalVoiceover},
    {RenderFormat::vertical9x16, &Project::verticalStyle, &Project::verticalMusicTrackPath, &Project::verticalVoiceover},
    {RenderFormat::portrait4x5, &Project::verticalStyle, &Project::verticalMusicTrackPath, &Project::verticalVoiceover},
    {RenderFormat::ririv9x16, &Project::ririvStyle, &Project::ririvMusicTrackPath, &Project::verticalVoiceover},
    {RenderFormat::ping9x16, &Project::pingStyle, &Project::pingMusicTrackPath, &Project::verticalVoiceover},
};

}  // namespace

TEST(LaneRules, EachFormatEditsItsLanesStyleTrackAndVoiceOverOnly)
{
    for (const LaneFieldCase& lane : kLaneCases) {
        SCOPED_TRACE(enumStored(lane.format).toStdString());
        Project project = laneListing();
        // Needed as a copy, because the setters below change project in place.
        const Project before = project;
        // The style is read, changed in one field and written back whole, so the other fields must
        // survive the round trip.
        FormatStyle style = LaneBinding::style(project, lane.format);
        style.cardDuration = 6.5;
        LaneBinding::setStyle(project, lane.format, style);
        LaneBinding::setMusicTrack(project, lane.format, QStringLiteral("/music/a.mp3"));
        VoiceoverConfig voice;
        voice.script = QStringLiteral("Welcome home.");
        LaneBinding::setVoiceover(project, lane.format, voice);

        EXPECT_EQ((project.*lane.style).cardDuration, 6.5);
        EXPECT_EQ(project.*lane.track, QStringLiteral("/music/a.mp3"));
        EXPECT_EQ((project.*lane.voiceover).script, QStringLiteral("Welcome home."));
        // Nothing else moved: putting the three fields back gives the laneListing as it was.
        project.*lane.style = before.*lane.style;
        project.*lane.track = before.*lane.track;
        project.*lane.voiceover = before.*lane.voiceover;
        EXPECT_EQ(project, before);
    }
}

TEST(LaneRules, ResetPutsTheEditedFormatsOwnDefaultAndResetStaysEnabledForHiddenFields)
{
    Project project = laneListing();
    // 4x5 and 9x16 share verticalStyle, so the format passed in decides whose default is written
    // there.
    LaneBinding::resetStyle(project, RenderFormat::portrait4x5);
    EXPECT_EQ(project.verticalStyle, FormatStyle::defaultFor(RenderFormat::portrait4x5));
    EXPECT_TRUE(LaneBinding::isBuiltIn(project, RenderFormat::portrait4x5));

    // Toggling the flag, rather than setting it, makes the style differ from the built-in one
    // whatever the default is.
    project.horizontalStyle.cutOnBeats = !project.horizontalStyle.cutOnBeats;
    EXPECT_FALSE(LaneBinding::isBuiltIn(project, RenderFormat::horizontal16x9));
    EXPECT_EQ(project.horizontalStyle.presetName(), QStringLiteral("Custom"));
}

TEST(LaneRules, AnEmptyTrackPathIsNoTrack)
{
    Project project = laneListing();
    // An optional holding an empty string is not the same as an empty optional; chosenTrack must
    // turn the first into the second.
    project.verticalMusicTrackPath = QString();
    EXPECT_EQ(LaneBinding::chosenTrack(project, RenderFormat::vertical9x16), std::nullopt);
    project.verticalMusicTrackPath = QStringLiteral("/m/x.wav");
    EXPECT_EQ(LaneBinding::chosenTrack(project, RenderFormat::portrait4x5), QStringLiteral("/m/x.wav"));
}

TEST(LaneRules, StepperSecondsAndTheOutroNote)
{
    // A default-constructed QLocale is a copy of the current default. The checks below are EXPECT,
    // not ASSERT, so a failed one still reaches the line that restores it.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(StyleTexts::seconds(3.5), QStringLiteral("3,5s"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(StyleTexts::seconds(4.5), QStringLiteral("4.5s"));
    // The note depends on the card length: 3.5 gives none, 3.0 gives the text, and so does the
    // shorter 9x16 default.
    EXPECT_EQ(StyleTexts::outroNote(3.5), std::nullopt);
    EXPECT_EQ(StyleTexts::outroNote(3.0),
              QStringLiteral("The agent outro holds 3.5s so the contact info stays readable \u2014 the dial sets the "
                             "intro."));
    EXPECT_EQ(StyleTexts::outroNote(FormatStyle::defaultFor(RenderFormat::vertical9x16).cardDuration).has_value(), true);
    QLocale::setDefault(before);
}

TEST(LaneRules, ColdOpenRangeFollowsTheLaneAndThePresentation)
{
    // A card intro can stand after any shot, so 1 shot gives 1. An intro over the title needs a
    // shot left to float on, so 5 shots give 4 and 1 shot gives 0. Without shots both give 0, not
    // -1.
    struct Case {
        int shots;
        IntroPresentation presentation;
        int maximum;
    };
    const Case cases[] = {{0, IntroPresentation::card, 0},
                          {0, IntroPresentation::overTitle, 0},
                          {1, IntroPresentation::overTitle, 0},
                          {1, IntroPresentation::card, 1},
                          {5, IntroPresentation::overTitle, 4}};
    for (const Case& c : cases) {
        Project project = laneListing();
        // The cut must hold a list, even an empty one, before the loop appends through the arrow.
        project.horizontalCut = QList<QUuid>();
        for (int i = 0; i < c.shots; ++i) {
            const ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/m/%1.mov").arg(i), MediaKind::video);
            project.photos.append(clip);
            // A cut lists photos by id, so the clip goes into photos as well.
            project.horizontalCut->append(clip.id);
        }
        project.horizontalStyle.introPresentation = c.presentation;
        EXPECT_EQ(StyleTexts::coldOpenMaximum(project, RenderFormat::horizontal16x9), c.maximum) << c.shots;
    }
    EXPECT_EQ(StyleTexts::coldOpenLabel(0), QStringLiteral("Opens the film"));
    EXPECT_EQ(StyleTexts::coldOpenLabel(3), QStringLiteral("After shot 3"));
    EXPECT_FALSE(StyleTexts::hasIntroRows(RenderFormat::ririv9x16));
    EXPECT_FALSE(StyleTexts::hasIntroRows(RenderFormat::ping9x16));
    EXPECT_TRUE(StyleTexts::hasIntroRows(RenderFormat::portrait4x5));
}

TEST(LaneRules, ToolSectionTexts)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A listing fresh from make() reads as a dash, not as a length of zero.
    EXPECT_EQ(StyleTexts::estimatedLength(laneListing(), RenderFormat::vertical9x16), QStringLiteral("\u2014"));
    EXPECT_TRUE(StyleTexts::cameraMotionNote(true).contains(QStringLiteral(" Applies to your photos.")));
    EXPECT_FALSE(StyleTexts::cameraMotionNote(false).contains(QStringLiteral("Applies")));
    EXPECT_EQ(StyleTexts::videoClipsNote(4.5, false),
              QStringLiteral("Auto-pick keeps the steadiest, best-exposed 4.5s of each clip \u2014 on device, free. "
                             "Fine-tune any clip with right-click \u25B8 Trim Clip."));
    EXPECT_TRUE(StyleTexts::videoClipsNote(4.5, true).contains(QStringLiteral("Smart trim uses Claude")));
    EXPECT_EQ(StyleTexts::videoClipsSummary(true, 2, 7), QStringLiteral("working\u2026 2/7"));
    // The counts are passed here too, but with no trim running they must not show.
    EXPECT_EQ(StyleTexts::videoClipsSummary(false, 2, 7), QString());
    EXPECT_EQ(StyleTexts::smartTrimLabel(true, 2, 7), QStringLiteral("Smart trimming\u2026 2/7"));
    EXPECT_EQ(StyleTexts::smartTrimLabel(false, 0, 7), QStringLiteral("Smart trim with AI"));
    QLocale::setDefault(before);
}
