/*
 * Checks the rules behind the audio inspector as plain function calls, with no widget and no
 * network. Most tests build a VoiceoverConfig or a lane of stills by hand, pass it to the part,
 * timing, voice-run, music-prompt or length-warning functions, and compare exact strings and
 * numbers. The timing and warning tests take DurationEstimator's or narrationWindow's own result
 * as their base, so they pin differences rather than a fixed film length. The cache test is the
 * one that touches the disk, under a temporary application root. User-visible wording is compared
 * letter for letter, so a change of text in those functions has to be matched here.
 */
#include "Features/Inspector/Audio/LengthWarning.h"
#include "Features/Inspector/Audio/MusicPrompt.h"
#include "Features/Inspector/Audio/NarrationParts.h"
#include "Features/Inspector/Audio/NarrationTiming.h"
#include "Features/Inspector/Audio/VoiceRunRules.h"
#include "Models/Listing/Project.h"
#include "Services/Composition/Job/DurationEstimator.h"
#include "Services/MusicGenerator/MusicCache.h"
#include "Services/VoiceGenerator/VoiceCache.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using NarrationParts::CountChoice;

// The role is taken as raw text so that a test can also pass roles the code does not know, such as
// "chorus" or "odd". Leaving out the track gives a part that has not been voiced.
VOSection sectionOf(const char* role, int start = 0, std::optional<QString> track = std::nullopt)
{
    VOSection section;
    section.role = QString::fromLatin1(role);
    section.startAtShot = start;
    section.trackPath = std::move(track);
    return section;
}

QStringList rolesOf(const QList<VOSection>& sections)
{
    QStringList roles;
    for (const VOSection& section : sections)
        roles.append(section.role);
    return roles;
}

// A listing whose Cinema and vertical cuts hold n untrimmed stills.
Project laneOf(int n)
{
    // Both cuts hold the same ids in the same order, so the two formats start from equal footage.
    // The cuts are written through ->, which relies on Project::make having filled both optionals.
    // With n = 0 the project has cuts but no shots.
    Project project = Project::make(QStringLiteral("Harbor View"), QStringLiteral("4 Quay St"));
    for (int i = 0; i < n; ++i) {
        ProjectPhoto item = ProjectPhoto::make(QStringLiteral("/media/%1.jpg").arg(i), MediaKind::still);
        project.photos.append(item);
        project.horizontalCut->append(item.id);
        project.verticalCut->append(item.id);
    }
    return project;
}

}  // namespace

// The target counts the opening, which is not in the list, so a target of 3 leaves two sections
// and a target of 1 leaves none. Going from 3 to 2 drops the tour and keeps the close, while going
// from 1 to 2 adds a close and no tour.
TEST(NarrationParts, PartCountTransitionsKeepTheShapeAndNeverMakeFourParts)
{
    struct Case {
        QStringList before;
        int target;
        QStringList after;
    };
    const Case cases[] = {
        {{}, 2, {"close"}},
        {{}, 3, {"tour", "close"}},
        {{"close"}, 3, {"tour", "close"}},
        {{"close"}, 1, {}},
        {{"tour", "close"}, 2, {"close"}},
        {{"tour", "close"}, 1, {}},
        // A role this version does not know is a tour in every rule.
        {{"chorus", "close"}, 3, {"chorus", "close"}},
        {{"chorus", "close"}, 2, {"close"}},
    };
    for (const Case& c : cases) {
        QList<VOSection> before;
        // Start 1 is a marker for the sections that were there before. With 10 shots a new tour
        // starts at 4 and a new close at 8, so neither can be mistaken for a kept one in the check
        // below.
        for (const QString& role : c.before)
            before.append(sectionOf(role.toLatin1().constData(), 1));
        const QList<VOSection> after = NarrationParts::reshaped(before, c.target, 10);
        EXPECT_EQ(rolesOf(after), c.after) << c.before.join(u',').toStdString() << " -> " << c.target;
        // Sections that stay keep their identity.
        for (const VOSection& kept : after) {
            if (kept.startAtShot == 1) {
                EXPECT_TRUE(before.contains(kept));
            }
        }
    }
    // A lane without shots keeps its sections as they are.
    const QList<VOSection> alone{sectionOf("close", 2)};
    // There is no shot to place a new section on, so even a target of 3 adds nothing.
    EXPECT_EQ(NarrationParts::reshaped(alone, 3, 0), alone);
}

TEST(NarrationParts, NewSectionsStartTwoAndFourFifthsIn)
{
    // Each row is shot count, tour start, close start, as zero-based shot indexes rounded down.
    // For 3 shots two fifths is 1.2 and gives 1, four fifths is 2.4 and gives 2. With a single
    // shot both parts land on shot 0, so equal starts are a normal state that the timing code has
    // to handle.
    const int cases[][3] = {{10, 4, 8}, {5, 2, 4}, {3, 1, 2}, {2, 0, 1}, {1, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(NarrationParts::makeSection(VORole::tour, c[0]).startAtShot, c[1]) << c[0];
        EXPECT_EQ(NarrationParts::makeSection(VORole::close, c[0]).startAtShot, c[2]) << c[0];
    }
}

// The answer pairs what to do with the count that applies. From three parts, asking for 2 would
// drop the silent tour and goes ahead, but asking for 1 would also drop the voiced close and needs
// a confirmation. A request of 7 comes back as 3, which is the present count, so nothing happens.
TEST(NarrationParts, RemovingAVoicedPartAsksFirst)
{
    VoiceoverConfig vo;
    vo.sections = {sectionOf("tour"), sectionOf("close", 5, QStringLiteral("/v/close.mp3"))};
    EXPECT_EQ(NarrationParts::requestCount(vo, 3), (CountChoice{CountChoice::Kind::nothing, 3}));
    EXPECT_EQ(NarrationParts::requestCount(vo, 2), (CountChoice{CountChoice::Kind::apply, 2}));
    EXPECT_EQ(NarrationParts::requestCount(vo, 1), (CountChoice{CountChoice::Kind::confirm, 1}));
    EXPECT_EQ(NarrationParts::requestCount(vo, 7), (CountChoice{CountChoice::Kind::nothing, 3}));
    vo.sections.clear();
    EXPECT_EQ(NarrationParts::requestCount(vo, 3), (CountChoice{CountChoice::Kind::apply, 3}));
}

// Part index 0 is the opening and index n is sections[n - 1]. Starts are stored from zero and
// shown from one, so a stored 4 reads "shot 5".
TEST(NarrationParts, StartTextsAndLenientReading)
{
    VoiceoverConfig vo;
    vo.sections = {sectionOf("tour", 4), sectionOf("nonsense", 8)};
    EXPECT_EQ(NarrationParts::startText(vo, 0), QStringLiteral("starts after the intro"));
    // An opening whose start was never set is described by the intro; setting it to 0 is a
    // different state that names shot 1.
    vo.startAtShot = 0;
    EXPECT_EQ(NarrationParts::startText(vo, 0), QStringLiteral("starts with shot 1"));
    EXPECT_EQ(NarrationParts::startText(vo, 1), QStringLiteral("starts with shot 5"));
    // The config has three parts, indexes 0 to 2, so index 3 is past the end and yields an empty
    // text.
    EXPECT_EQ(NarrationParts::startText(vo, 3), QString());
    EXPECT_EQ(NarrationParts::allParts(vo)[2].role, VORole::tour);
    EXPECT_EQ(NarrationParts::toneOf(QStringLiteral("brooding")), ScriptTone::warm);
    // The match is case-sensitive: "Spanish" is not a known value and falls back to English, while
    // the lower-case form is recognised.
    EXPECT_EQ(NarrationParts::languageOf(QStringLiteral("Spanish")), ScriptLanguage::english);
    EXPECT_EQ(NarrationParts::languageOf(QStringLiteral("spanish")), ScriptLanguage::spanish);
}

TEST(NarrationParts, SectionSummariesAndBlankScripts)
{
    VoiceoverConfig vo;
    EXPECT_EQ(NarrationParts::narrationSummary(vo), QStringLiteral("One part"));
    EXPECT_EQ(NarrationParts::voiceSummary(vo), QStringLiteral("No narration"));
    // Runs of white space count as one gap, and line breaks and tabs separate words too, so this
    // text has 5 words.
    vo.script = QStringLiteral("Welcome  home\nto the\tharbor");
    vo.tone = QStringLiteral("luxury");
    EXPECT_EQ(NarrationParts::narrationSummary(vo), QStringLiteral("One part \u00B7 5 words \u00B7 Luxury"));
    vo.trackPath = QStringLiteral("/cache/imported-ABC.wav");
    EXPECT_EQ(NarrationParts::voiceSummary(vo), QStringLiteral("Imported voiceover"));
    vo.sections = {sectionOf("tour"), sectionOf("close")};
    // A script made of one line break has no words, so the summary drops the word count and the
    // tone and shows the part count alone.
    vo.script = QStringLiteral("\n");
    EXPECT_EQ(NarrationParts::narrationSummary(vo), QStringLiteral("3 parts"));
    // The imported track still set on the opening counts as voiced; the two sections have none,
    // which gives 1 of 3.
    EXPECT_EQ(NarrationParts::voiceSummary(vo), QStringLiteral("1 of 3 parts voiced"));
    // Only spaces and tabs are blank; a line break is a script.
    EXPECT_FALSE(NarrationParts::isBlank(QStringLiteral("\n")));
    EXPECT_TRUE(NarrationParts::isBlank(QStringLiteral(" \t ")));

    EXPECT_EQ(NarrationParts::mixSummary(1.0, 1.0), QStringLiteral("Voice 100% \u00B7 Music 100%"));
    EXPECT_EQ(NarrationParts::mixSummary(0.8, 0.001), QStringLiteral("Voice 80% \u00B7 Music off"));
    // Percentages are cut off, not rounded: 0.29 * 100 is a hair under 29 in double arithmetic and
    // shows as 28%, while 0.55 * 100 lands just above 55. A level of 0.001 truncates to zero and
    // the mix summary above then says "off".
    EXPECT_EQ(NarrationParts::percent(0.29), QStringLiteral("28%"));
    EXPECT_EQ(NarrationParts::percent(0.55), QStringLiteral("55%"));

    // The "(AI)" mark appears for one part written by claude, but not for two. The last argument,
    // once true, replaces the label whatever the engine.
    EXPECT_EQ(NarrationParts::writeButtonLabel(vo, NarrationParts::ScriptEngine::onDevice, false),
              QStringLiteral("Write All Three Parts"));
    vo.sections.removeFirst();
    EXPECT_EQ(NarrationParts::writeButtonLabel(vo, NarrationParts::ScriptEngine::claude, false),
              QStringLiteral("Write All Two Parts"));
    vo.sections.clear();
    EXPECT_EQ(NarrationParts::writeButtonLabel(vo, NarrationParts::ScriptEngine::claude, false),
              QStringLiteral("Write the Script (AI)"));
    EXPECT_EQ(NarrationParts::writeButtonLabel(vo, NarrationParts::ScriptEngine::onDevice, true),
              QStringLiteral("Writing\u2026"));
}

// With 4.5 s clips and a 3.5 s card after shot 1, the opening starts at 4.5 + 3.5 = 8 s. The tour
// at shot 3 starts at 3 * 4.5 = 13.5 s and the close at 6 * 4.5 = 27 s, both counted without the
// card. Each budget is the gap to the next start: 5.5 s, then 13.5 s, then what is left of the
// film.
TEST(NarrationTiming, PartBudgetsFollowTheStartsOfTheParts)
{
    Project project = laneOf(8);
    FormatStyle style = project.style(RenderFormat::horizontal16x9);
    style.clipDuration = 4.5;
    style.cardDuration = 3.5;
    style.introAfterShot = 1;
    style.introPresentation = IntroPresentation::card;
    // The style edited above is a copy, so it has no effect on the project until it is set back.
    project.setStyle(style, RenderFormat::horizontal16x9);
    // This is a reference into the project, so later edits to vo also change what narrationWindow
    // reads from the project.
    VoiceoverConfig& vo = project.horizontalVoiceover;
    vo.sections = {sectionOf("tour", 3), sectionOf("close", 6)};
    const double total = DurationEstimator::estimatedSeconds(project, RenderFormat::horizontal16x9, true);
    // A part gets at least 4 s. This makes sure the close has more than that after its start at 27
    // s, so its expected budget is the plain difference and not the floor.
    ASSERT_GT(total, 27.0 + 4.0);

    auto budgets = NarrationTiming::partSeconds(project, vo, RenderFormat::horizontal16x9);
    ASSERT_EQ(budgets.size(), 3);
    EXPECT_DOUBLE_EQ(budgets[0].seconds, 5.5);
    EXPECT_DOUBLE_EQ(budgets[1].seconds, 13.5);
    EXPECT_DOUBLE_EQ(budgets[2].seconds, total - 27.0);
    EXPECT_DOUBLE_EQ(NarrationTiming::narrationWindow(project, RenderFormat::horizontal16x9), total - 8.0);

    // A section placed before the opening plays first; two parts at one start give the first 4 s.
    vo.sections = {sectionOf("tour", 0), sectionOf("close", 0)};
    budgets = NarrationTiming::partSeconds(project, vo, RenderFormat::horizontal16x9);
    ASSERT_EQ(budgets.size(), 3);
    EXPECT_EQ(budgets[0], (NarrationTiming::PartBudget{VORole::tour, 4.0}));
    EXPECT_EQ(budgets[1], (NarrationTiming::PartBudget{VORole::close, 8.0}));
    EXPECT_EQ(budgets[2].role, VORole::opening);

    // A start before the intro takes no card time off the window; one past the shots takes all.
    vo.startAtShot = 0;
    EXPECT_DOUBLE_EQ(NarrationTiming::narrationWindow(project, RenderFormat::horizontal16x9), total);
    vo.startAtShot = 99;
    // The shot index is clamped to the lane at both ends: 99 counts as all 8 shots, 8 * 4.5 = 36
    // s, and -3 counts as 0.
    EXPECT_DOUBLE_EQ(NarrationTiming::lead(project, RenderFormat::horizontal16x9, 99), 36.0);
    EXPECT_DOUBLE_EQ(NarrationTiming::lead(project, RenderFormat::horizontal16x9, -3), 0.0);
    EXPECT_DOUBLE_EQ(NarrationTiming::narrationWindow(project, RenderFormat::horizontal16x9), 0.0);

    const Project empty = laneOf(0);
    EXPECT_TRUE(NarrationTiming::partSeconds(empty, vo, RenderFormat::horizontal16x9).isEmpty());
    EXPECT_EQ(NarrationTiming::narrationWindow(empty, RenderFormat::horizontal16x9), 0.0);
}

// The expected counts fit about 2.1 words a second, rounded, with a floor of 10 and a ceiling of
// 130. So 13.5 s gives 28.35 and becomes 28, 4 s would give 8.4 and is lifted to 10, and 90 s
// would give 189 and is held at 130.
TEST(NarrationTiming, WordBudgetsAndTheCloseAnchor)
{
    const std::pair<double, int> words[] = {{4, 10}, {13.5, 28}, {61.6, 129}, {61.9, 130}, {90, 130}};
    for (const auto& [seconds, expected] : words)
        EXPECT_EQ(NarrationTiming::wordBudget(seconds), expected) << seconds;

    const Project project = laneOf(6);
    const double total = DurationEstimator::estimatedSeconds(project, RenderFormat::horizontal16x9, true);
    // The anchor moves toward the start as the last argument grows. A value longer than the film
    // is held at shot 0, a negative one at the last index, 5 of 6 shots, and a lane without shots
    // has no anchor at all.
    EXPECT_EQ(NarrationTiming::closeAnchorShot(project, RenderFormat::horizontal16x9, total + 10), 0);
    EXPECT_EQ(NarrationTiming::closeAnchorShot(project, RenderFormat::horizontal16x9, -100), 5);
    EXPECT_EQ(NarrationTiming::closeAnchorShot(laneOf(0), RenderFormat::horizontal16x9, 3), std::nullopt);
}

TEST(VoiceRunRules, JobsLabelsChargesAndStatus)
{
    VoiceoverConfig vo;
    // A space and a line break give no job here, although NarrationParts::isBlank does not call a
    // line break blank. The two rules differ and should not be swapped for each other.
    vo.script = QStringLiteral(" \n");
    vo.sections = {sectionOf("tour"), sectionOf("odd")};
    vo.sections[1].script = QStringLiteral("Last words");
    const QList<VoiceRunRules::Job> jobs = VoiceRunRules::jobs(vo);
    ASSERT_EQ(jobs.size(), 1);
    // The job's section is an index into vo.sections, without the opening, so the second section
    // is 1. The tour before it has an empty script and is skipped.
    EXPECT_EQ(jobs[0].section, 1);
    EXPECT_EQ(jobs[0].role, VORole::tour);

    EXPECT_EQ(VoiceRunRules::voiceName(QStringLiteral("21m00Tcm4TlvDq8ikWAM")), QStringLiteral("Rachel"));
    EXPECT_EQ(VoiceRunRules::voiceName(QStringLiteral("nobody")), QStringLiteral("Voice"));
    const QString part = VoiceRunRules::partLabel(true, VORole::close);
    EXPECT_EQ(VoiceRunRules::takeLabel(QStringLiteral("Rachel"), QStringLiteral("Warm & inviting"), part),
              QStringLiteral("Rachel \u00B7 Warm & inviting \u00B7 The Close"));
    // With a narration of one part the part label adds nothing, so the charge reads just
    // "Voiceover"; with several parts the part's name follows it.
    EXPECT_EQ(VoiceRunRules::chargeDetail(VoiceRunRules::partLabel(false, VORole::opening)), QStringLiteral("Voiceover"));

    // The rate is 0.30 USD per 1000 characters with no rounding up to a block: 250 characters cost
    // 0.075.
    EXPECT_DOUBLE_EQ(VoiceRunRules::chargeUSD(QString(1000, u'a')), 0.30);
    EXPECT_DOUBLE_EQ(VoiceRunRules::chargeUSD(QString(250, u'a')), 0.075);
    // A family emoji of seven code points is one character.
    EXPECT_EQ(VoiceRunRules::graphemes(QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467")), 1);

    // The arguments are parts made ready and parts paid for. Nothing ready means there was no
    // work, ready with none paid means the cache supplied them, and any paid part drops the cache
    // remark.
    EXPECT_EQ(VoiceRunRules::runStatus(0, 0), QStringLiteral("Every part is already up to date."));
    EXPECT_EQ(VoiceRunRules::runStatus(1, 0), QStringLiteral("1 part ready \u2014 all from cache, nothing billed."));
    EXPECT_EQ(VoiceRunRules::runStatus(3, 2), QStringLiteral("3 parts ready."));

    const QString key = QStringLiteral("0123456789abcdef0123");
    // A track counts as current when its file name carries the key of the present script and voice
    // settings. The name alone does not suffice once the third argument is true and the fourth
    // false. An imported file has no key in its name and no track has no name, so both fail even
    // with the fourth argument true.
    EXPECT_TRUE(VoiceRunRules::isUpToDate(QStringLiteral("/c/VO x ") + key + ".mp3", key, false, false));
    EXPECT_FALSE(VoiceRunRules::isUpToDate(QStringLiteral("/c/VO x ") + key + ".mp3", key, true, false));
    EXPECT_FALSE(VoiceRunRules::isUpToDate(QStringLiteral("/c/imported-A.mp3"), key, false, true));
    EXPECT_FALSE(VoiceRunRules::isUpToDate(std::nullopt, key, false, true));
}

TEST(CacheKeys, OnlyTwentyHexDigitsFindAFile)
{
    TempAppRoot root;
    VoiceCache voices;
    const QString key = QStringLiteral("0123456789abcdef0123");
    ASSERT_TRUE(voices.store("take", key, QStringLiteral("Rachel"), QStringLiteral("mp3")));
    MusicCache music(root.path() + QStringLiteral("/Generated"));
    // QFile does not create folders when it opens a file for writing, so the directory has to
    // exist first.
    QDir().mkpath(music.directory());
    QFile track(music.directory() + QStringLiteral("/AI Jazz ") + key + QStringLiteral(".mp3"));
    ASSERT_TRUE(track.open(QIODevice::WriteOnly));
    // The track stays empty, which is enough because the lookup goes by the file name.
    track.close();
    // These probes would hit a looser search: "0" and "VO" are pieces that can occur in a cached
    // file's name, and the upper-case one differs from the key by case alone. The file suffix,
    // unlike the key, is matched without regard to case.
    for (const QString& probe : {QString(), QStringLiteral("0"), QStringLiteral("VO"), QStringLiteral("0123456789ABCDEF0123")}) {
        EXPECT_EQ(voices.cachedPath(probe, QStringLiteral("mp3")), std::nullopt) << probe.toStdString();
        EXPECT_EQ(music.cachedTrackURL(probe, QStringLiteral("mp3")), std::nullopt) << probe.toStdString();
    }
    EXPECT_TRUE(voices.cachedPath(key, QStringLiteral("MP3")));
    EXPECT_TRUE(music.cachedTrackURL(key, QStringLiteral("mp3")));
}

TEST(MusicPrompt, EnergyBandsLengthPriceAndPrompt)
{
    // The lower edge belongs to the higher band: 0.34 is already moderate and 0.67 already
    // energetic.
    const std::pair<double, const char*> bands[] = {{0.3399, "calm, gentle, understated"},
                                                    {0.34, "moderately energetic, steady momentum"},
                                                    {0.6699, "moderately energetic, steady momentum"},
                                                    {0.67, "energetic, driving, uplifting"}};
    for (const auto& [energy, phrase] : bands)
        EXPECT_EQ(MusicPrompt::energyPhrase(energy), QString::fromLatin1(phrase)) << energy;

    // The lengths fit 1.15 times the film plus 6 s, with a floor of 20 s: 60 s gives 69 + 6 = 75
    // s. For 45 s the sum falls just under 57.75 in double arithmetic and truncation makes it
    // 57749 ms.
    const std::pair<double, int> lengths[] = {{0, 20000}, {60, 75000}, {45, 57749}, {120, 144000}};
    for (const auto& [seconds, ms] : lengths)
        EXPECT_EQ(MusicPrompt::targetDurationMs(seconds), ms) << seconds;
    EXPECT_NEAR(MusicPrompt::priceUSD(20000), 0.2667, 1e-4);
    // The price is linear in the length, 0.80 USD a minute, so the 20 s floor costs 0.2667.
    EXPECT_DOUBLE_EQ(MusicPrompt::priceUSD(75000), 1.0);

    MusicPrompt::Settings settings;
    settings.genre = QStringLiteral("Jazz");
    settings.energy = 0.2;
    settings.direction = QStringLiteral("  sunny \n");
    // The genre is put in lower case, and the direction is trimmed and closed with a full stop. A
    // direction of white space alone, as set below, adds no sentence.
    EXPECT_EQ(MusicPrompt::prompt(settings, false, {}),
              QStringLiteral("Instrumental jazz background music for a real estate listing video. calm, gentle, "
                             "understated. Professional, polished, consistent tempo, no vocals. sunny."));
    settings.direction = QStringLiteral(" \n ");
    settings.genre = QStringLiteral("Upbeat electronic");
    settings.reference = MusicReference{124.4, QStringLiteral("upbeat"), QStringLiteral("strong, driving"),
                                        QStringLiteral("steady, consistent")};
    const QString ririv = MusicPrompt::prompt(settings, true, QStringLiteral("Punchy."));
    EXPECT_TRUE(ririv.startsWith(QStringLiteral("Instrumental upbeat electronic music for a real estate PHOTO "
                                                "MONTAGE cut to the beat. Punchy. Consistent tempo")));
    EXPECT_TRUE(ririv.endsWith(u' ' + settings.reference->promptClause()));
    // Energy has no say on a beat-paced lane.
    settings.energy = 0.9;
    EXPECT_EQ(MusicPrompt::prompt(settings, true, QStringLiteral("Punchy.")), ririv);

    settings.genre = QStringLiteral("Cinematic");
    settings.energy = 0.5;
    // Lengths are rounded to whole seconds for the label, so 45.5 s reads ~46s. The beat-paced
    // flag puts "Ririv" where the energy word would stand.
    EXPECT_EQ(MusicPrompt::trackLabel(settings, false, 45500), QStringLiteral("Cinematic \u00B7 Balanced \u00B7 ~46s"));
    EXPECT_EQ(MusicPrompt::trackLabel(settings, true, 20000), QStringLiteral("Cinematic \u00B7 Ririv \u00B7 ~20s"));
}

TEST(LengthWarning, TheTightestFormatDecidesAndIsNamed)
{
    Project project = laneOf(4);
    // With no format selected the warning is still worked out and names the vertical one, so an
    // empty list does not switch it off.
    project.renderFormats = {};
    const double window = NarrationTiming::narrationWindow(project, RenderFormat::vertical9x16);
    ASSERT_GT(window, 0.0);
    // The vertical window must not be the larger one, or the text would name the other format.
    ASSERT_LE(window, NarrationTiming::narrationWindow(project, RenderFormat::horizontal16x9));
    EXPECT_EQ(LengthWarning::text(project, std::nullopt), std::nullopt);
    // Half a second over is tolerated and gives no text, while 1.2 s over does and is shown as a
    // whole second.
    EXPECT_EQ(LengthWarning::text(project, window + 0.5), std::nullopt);
    const auto text = LengthWarning::text(project, window + 1.2);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(QStringLiteral("about 1s longer than the 9:16 (Reels/Shorts/TikTok) video")))
        << text->toStdString();
    // A format whose cut is empty has no window and never warns.
    EXPECT_EQ(LengthWarning::text(laneOf(0), 500.0), std::nullopt);
}
