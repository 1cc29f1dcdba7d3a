/*
 * Checks estimated film lengths against sums worked out by hand. Each case builds a project from a
 * string of photo kinds, applies an optional edit, passes it to DurationEstimator and compares
 * seconds within 1e-9. The expected values are left as sums, such as 4 + 18 + 4 - 5 * 0.6, so that
 * each term shows which shot, card or overlap it stands for. The Ririv estimates also read a style
 * pack from a temporary folder, so installPack has to run before estimate in those tests.
 */
#include "Services/Composition/Job/DurationEstimator.h"
#include "support/LaneFixtures.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

#include <functional>

using LaneFixtures::id;
using LaneFixtures::ids;

namespace {

constexpr auto horizontal = RenderFormat::horizontal16x9;
constexpr auto vertical = RenderFormat::vertical9x16;
constexpr auto portrait = RenderFormat::portrait4x5;
constexpr auto ririv = RenderFormat::ririv9x16;
constexpr auto ping = RenderFormat::ping9x16;
constexpr auto unbranded = RenderVariant::unbranded;

using Edit = std::function<void(Project&)>;

// installPack writes to styles/measured.json, and measuredLook carries this value as its id, so a
// change here has to be made in that path too.
const QString kPackID = QStringLiteral("measured");

// Photos are addressed by position, 'a' being the first, so the letter must lie within the
// listing's kinds string: "ssss" allows 'a' to 'd'. The reference points into p.photos, so edits
// made through it change the project itself.
ProjectPhoto& item(Project& p, char letter)
{
    return p.photos[letter - 'a'];
}

void oneAgent(Project& p)
{
    p.agentProfileID = QUuid(0x5A11E5, 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 1);
}

// The two identifiers differ only in their last byte, which is enough to make them distinct
// agents.
void twoAgents(Project& p)
{
    oneAgent(p);
    p.coAgentProfileID = QUuid(0x5A11E5, 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 2);
}

// The worked example: 4.5-second shots, 0.6-second crossfades, 4-second cards, intro as a card.
FormatStyle crossfaded()
{
    FormatStyle s;
    s.clipDuration = 4.5;
    s.transitionStyle = TransitionStyle::crossfade;
    s.transitionDuration = 0.6;
    s.cardDuration = 4;
    s.introPresentation = IntroPresentation::card;
    return s;
}

// Hard cuts, so shots and cards simply add up.
FormatStyle cutWithCards(double cardDuration)
{
    FormatStyle s;
    s.clipDuration = 2;
    s.transitionStyle = TransitionStyle::cut;
    // A cut must not overlap anything, so this 0.5 has to drop out of the estimate. Four 2-second
    // shots stay 8 seconds; subtracting overlaps would shorten every case built on this style.
    s.transitionDuration = 0.5;
    s.cardDuration = cardDuration;
    return s;
}

// Puts one style on both the horizontal and the vertical lane, so a case can change its format and
// keep its numbers. The lambda captures by value, so the returned Edit holds its own copies of the
// style and of more, even when the arguments were temporaries.
Edit bothLanes(const FormatStyle& style, const Edit& more = {})
{
    return [=](Project& p) {
        p.horizontalStyle = style;
        p.verticalStyle = style;
        // Runs after both styles are assigned, so a case can override a single field of them, as
        // the over-title intro case does. An empty std::function throws when called, hence the
        // check.
        if (more)
            more(p);
    };
}

// The package settings a deliverable case sets; every member has a default, so a case names
// only the ones it tests.
struct Package {
    // Cases fill this struct with designated initializers, which must follow the order of
    // declaration. This format goes into the Output, while the format column of a case is passed
    // to estimate separately, so a Ririv deliverable has to name ririv in both places.
    RenderFormat format = horizontal;
    RenderVariant variant = RenderVariant::branded;
    // An empty optional means the deliverable leaves that setting alone, which is different from
    // setting a neutral value such as a scale of 1.
    std::optional<double> lengthScale = std::nullopt;
    std::optional<bool> seamlessLoop = std::nullopt;
    std::optional<int> photoCap = std::nullopt;
    std::optional<QString> ririvStyleID = std::nullopt;
    std::optional<int> firstN = std::nullopt;

    Output output() const
    {
        Output o;
        o.format = format;
        o.variant = variant;
        o.lengthScale = lengthScale;
        o.seamlessLoop = seamlessLoop;
        o.photoCap = photoCap;
        o.ririvStyleID = ririvStyleID;
        o.firstN = firstN;
        return o;
    }
};

// The Ririv look of the worked example: 1.5 beats a photo, one frame each, a 4-beat sting and a
// 1.5-second intro.
RirivStyle measuredLook()
{
    RirivStyle look;
    look.id = kPackID;
    look.name = QStringLiteral("Measured");
    // The holds of 2 and 1 beats average 1.5, so ten photos take 15 beats, or 8.25 seconds at the
    // 0.55 seconds a beat that the expected sums use.
    look.holdPattern = {2, 1};
    look.maxFramesPerPhoto = 1;
    look.modifiers = {RirivModifier::brandOutro};
    look.coldOpen = false;
    look.stingBeats = 4;
    look.introSeconds = 1.5;
    return look;
}

// Every listing names the pack of the fixture; tests that do not reach a Ririv estimate never
// read it.
class DurationEstimatorTest : public testing::Test {
protected:
    QString stylesFolder() const { return m_root.filePath(QStringLiteral("styles")); }

    // The path must stay inside stylesFolder(), which is the folder handed to the estimator. The
    // Ririv test installs a changed pack for each case under this same name, so each write has to
    // replace the one before.
    void installPack(const RirivStyle& look) const
    {
        m_root.writeFile(QStringLiteral("styles/measured.json"), Json::serialize(toJson(look)));
    }

    // Each character of kinds makes one photo, 's' for a still and 'v' for a video clip. The pack
    // ID is set before the edit runs, so an edit can still replace it; an empty edit leaves the
    // fixture's defaults.
    Project listing(const char* kinds, const Edit& edit) const
    {
        Project p = LaneFixtures::listing(kinds);
        p.ririvStyleID = kPackID;
        if (edit)
            edit(p);
        return p;
    }

    // The branded flag and the output's variant are separate inputs and may disagree, which some
    // deliverable cases rely on. Without an output the estimate is that of the plain lane.
    double estimate(const Project& p, RenderFormat format, bool branded, const std::optional<Output>& output = {}) const
    {
        return DurationEstimator::estimatedSeconds(p, format, branded, output, stylesFolder());
    }

private:
    // GoogleTest builds a new fixture object for each test, so a pack installed by one test is not
    // there for the next.
    TempAppRoot m_root;
};

// Each join between neighbouring segments costs one overlap, cards included. The first case has an
// intro, four shots and an outro, so six segments with five joins: 26 - 3 = 23 seconds. In the
// last case two 0.1-second shots less a 0.6-second overlap would give -0.4, and the result is held
// at 0.
TEST_F(DurationEstimatorTest, standardEstimateAddsShotsAndCardsLessTheOverlaps)
{
    const struct {
        const char* name;
        const char* kinds;
        RenderFormat format;
        bool branded;
        Edit edit;
        double seconds;
    } cases[] = {
        {"branded 16:9: intro, four shots, one outro card", "ssss", horizontal, true, bothLanes(crossfaded(), oneAgent),
         4 + 18 + 4 - 5 * 0.6},
        {"unbranded: no cards", "ssss", horizontal, false, bothLanes(crossfaded(), oneAgent), 18 - 3 * 0.6},
        {"intro over the title is no card", "ssss", horizontal, true,
         bothLanes(crossfaded(), [](Project& p) { oneAgent(p); p.horizontalStyle.introPresentation = IntroPresentation::overTitle; }),
         18 + 4 - 4 * 0.6},
        {"Ping: no cards even branded", "ssss", ping, true, oneAgent, 4 * 1.0},
        {"one agent: 9:16 ends on two cards", "ssss", vertical, true, bothLanes(cutWithCards(4), oneAgent), 8 + 4 + 2 * 4},
        {"one agent: 4:5 ends on two cards", "ssss", portrait, true, bothLanes(cutWithCards(4), oneAgent), 8 + 4 + 2 * 4},
        {"one agent: 16:9 ends on one card", "ssss", horizontal, true, bothLanes(cutWithCards(4), oneAgent), 8 + 4 + 4},
        {"two agents: 16:9 ends on two cards", "ssss", horizontal, true, bothLanes(cutWithCards(4), twoAgents), 8 + 4 + 2 * 4},
        {"no agent: one outro card", "ssss", vertical, true, bothLanes(cutWithCards(4)), 8 + 4 + 4},
        {"short outro cards of an agent last 3.5 s", "ssss", vertical, true, bothLanes(cutWithCards(2), oneAgent),
         8 + 2 + 2 * 3.5},
        {"short outro card without an agent stays short", "ssss", vertical, true, bothLanes(cutWithCards(2)), 8 + 2 + 2},
        {"a still's own length wins", "ss", horizontal, false, [](Project& p) { item(p, 'a').clipSeconds = 7; },
         7 + 4.5 - 0.6},
        {"overlaps never make the film negative", "ss", horizontal, false,
         [](Project& p) { p.horizontalStyle.clipDuration = 0.1; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(estimate(listing(c.kinds, c.edit), c.format, c.branded), c.seconds, 1e-9);
    }
}

// A pair becomes one segment of 10 seconds, so four stills leave three segments and two overlaps:
// 19 - 1.2 = 17.8 seconds. If the partner were merely given no length, a third overlap would still
// be subtracted and the result would be 0.6 too small.
TEST_F(DurationEstimatorTest, walkthroughPairCountsOnceAtItsLead)
{
    // Both the walkthrough mode and the link from 'a' to 'b' are set here; the cases then change
    // one further condition each to see whether the pair survives.
    const auto paired = [](Project& p) {
        p.walkthroughMode = true;
        item(p, 'a').pairedWithID = id('b');
    };
    const struct {
        const char* name;
        RenderFormat format;
        Edit edit;
        double seconds;
    } cases[] = {
        {"lead runs the pair length, partner adds nothing", horizontal, paired, 10 + 4.5 + 4.5 - 2 * 0.6},
        {"the lead's own length wins over the pair length", horizontal,
         [&](Project& p) { paired(p); item(p, 'a').clipSeconds = 7; }, 7 + 4.5 + 4.5 - 2 * 0.6},
        {"a partner that is not an AI still forms no pair", horizontal,
         [&](Project& p) { paired(p); item(p, 'b').clipEngine = MotionEngine::studioMotion; }, 4 * 4.5 - 3 * 0.6},
        {"the Ririv lane in standard pacing never pairs", ririv,
         [&](Project& p) {
             paired(p);
             p.ririvStyle.pacingRecipe = PacingRecipe::standard;
             item(p, 'a').clipEngine = MotionEngine::aiCinematic;
             item(p, 'b').clipEngine = MotionEngine::aiCinematic;
         },
         4 * 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(estimate(listing("ssss", c.edit), c.format, false), c.seconds, 1e-9);
    }
}

TEST_F(DurationEstimatorTest, videoRunsItsWindowAtItsSpeedPlusTheFreeze)
{
    const struct {
        const char* name;
        Edit edit;
        double seconds;
    } cases[] = {
        {"3 s window at double speed and a 1 s freeze", [](Project& p) {
             ProjectPhoto& v = item(p, 'a');
             v.clip.trimStart = 2;
             v.clip.trimLength = 3;
             v.clip.speedSections = QList<SpeedSection>{{2, 2}};
             v.clip.freezeSec = 1;
         }, 2.5},
        {"a negative freeze is ignored", [](Project& p) {
             item(p, 'a').clip.trimLength = 3;
             item(p, 'a').clip.freezeSec = -1;
         }, 3},
        {"without a trim the clip length is the window", [](Project& p) {
             item(p, 'a').clipSeconds = 4;
             item(p, 'a').clip.playbackSpeed = 2;
         }, 2},
        {"without either the lane's clip length is the window", {}, 4.5},
        {"an extended clip runs its own length whatever its window", [](Project& p) {
             item(p, 'a').clip.extendMode = ClipExtendMode::loop;
             item(p, 'a').clip.trimLength = 3;
             item(p, 'a').clipSeconds = 7;
             item(p, 'a').clip.playbackSpeed = 2;
         }, 7},
        {"an extended clip without a length runs the lane's", [](Project& p) {
             item(p, 'a').clip.extendMode = ClipExtendMode::pingPong;
             item(p, 'a').clip.trimLength = 3;
         }, 4.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(estimate(listing("v", c.edit), horizontal, false), c.seconds, 1e-9);
    }
}

// The settings are tried in a fixed order: an empty cut, the seamless loop, the Ririv estimate,
// the length scale, then first N. Cases that set two of them at once show which one wins, so
// reordering the branches in the estimator shows up here. A loop of n stills counts n + 1 segments
// of 2.6 seconds and n overlaps of 0.8, so five stills give 15.6 - 4 = 11.6 seconds.
TEST_F(DurationEstimatorTest, deliverableSettingsDecideInTheirOrder)
{
    installPack(measuredLook());
    // A cut that is set but has no entries gives 0, whereas a listing whose cut was left alone
    // runs its photos.
    const auto emptyCut = [](Project& p) { p.horizontalCut = QList<QUuid>(); };
    const struct {
        const char* name;
        const char* kinds;
        RenderFormat format;
        bool branded;
        Edit edit;
        Package package;
        double seconds;
    } cases[] = {
        {"an empty cut is 0 whatever the deliverable", "sssss", horizontal, true, emptyCut,
         Package{.seamlessLoop = true}, 0},
        {"an empty cut stays 0 when scaled", "sssss", horizontal, true, emptyCut, Package{.lengthScale = 2}, 0},
        {"seamless loop of 5 stills", "sssss", horizontal, true, {}, Package{.seamlessLoop = true}, 6 * 2.6 - 5 * 0.8},
        {"seamless loop capped at 3", "sssss", horizontal, true, {}, Package{.seamlessLoop = true, .photoCap = 3},
         4 * 2.6 - 3 * 0.8},
        {"a cap above the count is no cap", "sssss", horizontal, true, {}, Package{.seamlessLoop = true, .photoCap = 9},
         6 * 2.6 - 5 * 0.8},
        {"a loop over a cut of clips counts the lane's stills", "sssssv", horizontal, true,
         [](Project& p) { p.horizontalCut = ids("f"); }, Package{.seamlessLoop = true}, 6 * 2.6 - 5 * 0.8},
        {"a loop takes the first N stills", "sssss", horizontal, true, {}, Package{.seamlessLoop = true, .firstN = 2},
         3 * 2.6 - 2 * 0.8},
        {"the loop wins over a Ririv style", "sssss", horizontal, true, {},
         Package{.seamlessLoop = true, .ririvStyleID = kPackID}, 6 * 2.6 - 5 * 0.8},
        {"a Ririv style is branded by the deliverable's variant", "ssssssssss", horizontal, false, {},
         Package{.ririvStyleID = kPackID}, 11.95},
        {"a photo cap in the Ririv format takes the Ririv estimate, unscaled", "ssssssssss", ririv, true, {},
         Package{.format = ririv, .variant = unbranded, .lengthScale = 0.5, .photoCap = 4}, 1.5 * 4 * 0.55},
        {"a photo cap elsewhere changes nothing", "ssss", horizontal, false, {},
         Package{.variant = unbranded, .photoCap = 2}, 4 * 4.5 - 3 * 0.6},
        {"a length scale halves the whole lane film, first N not applied", "ssss", horizontal, true,
         bothLanes(crossfaded(), oneAgent), Package{.lengthScale = 0.5, .firstN = 2}, 23 * 0.5},
        {"a scale of 1 is no scale", "ssss", horizontal, false, {}, Package{.lengthScale = 1, .firstN = 2}, 9 - 0.6},
        {"first N counts stills and drops clips", "svvss", horizontal, false, {}, Package{.firstN = 2}, 9 - 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(estimate(listing(c.kinds, c.edit), c.format, c.branded, c.package.output()), c.seconds, 1e-9);
    }
}

// Everything except the intro is counted in beats of 0.55 seconds. The branded case adds 8.25 for
// the photos, 2.2 for the sting and 1.5 for the intro, 11.95 in all. With no photo of the counted
// kind the result is 0, and the sting and intro are not added either.
TEST_F(DurationEstimatorTest, ririvEstimateCountsBeatsOfTheResolvedStyle)
{
    const struct {
        const char* name;
        const char* kinds;
        RenderFormat format;
        bool branded;
        std::function<void(RirivStyle&)> edit;
        double seconds;
    } cases[] = {
        {"branded without a cold open: sting and intro", "ssssssssss", ririv, true, {},
         1.5 * 10 * 0.55 + 4 * 0.55 + 1.5},
        {"unbranded", "ssssssssss", ririv, false, {}, 8.25},
        {"a Ririv-paced vertical lane", "ssssssssss", vertical, false, {}, 8.25},
        {"a pre-hook before a cold open adds a beat", "ssssssssss", ririv, false,
         [](RirivStyle& s) { s.coldOpen = true; s.modifiers.append(RirivModifier::preHook); }, 8.25 + 0.55},
        {"a cold open drops the intro, not the sting", "ssssssssss", ririv, true,
         [](RirivStyle& s) { s.coldOpen = true; s.modifiers.append(RirivModifier::preHook); }, 8.25 + 0.55 + 4 * 0.55},
        {"a pre-hook without a cold open adds nothing", "ssssssssss", ririv, false,
         [](RirivStyle& s) { s.modifiers.append(RirivModifier::preHook); }, 8.25},
        {"an empty hold pattern holds one beat", "ssssssssss", ririv, false, [](RirivStyle& s) { s.holdPattern = {}; },
         10 * 0.55},
        {"frames round halves away from zero", "sssss", ririv, false,
         [](RirivStyle& s) { s.holdPattern = {1}; s.maxFramesPerPhoto = 2; }, 9 * 0.55},
        {"at least one frame a photo", "sssss", ririv, false,
         [](RirivStyle& s) { s.holdPattern = {1}; s.maxFramesPerPhoto = 0; }, 5 * 0.55},
        {"clips do not count", "ssvv", ririv, false, [](RirivStyle& s) { s.holdPattern = {1}; }, 2 * 0.55},
        {"a video style counts the clips", "ssvvv", ririv, false,
         [](RirivStyle& s) { s.holdPattern = {1}; s.videoMode = true; }, 3 * 0.55},
        {"nothing of the kind is 0, branded or not", "ssss", ririv, true, [](RirivStyle& s) { s.videoMode = true; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a fresh look each time, so one case's edit does not carry over into the
        // next.
        RirivStyle look = measuredLook();
        if (c.edit)
            c.edit(look);
        installPack(look);
        // The vertical lane takes the Ririv estimate only because of this recipe. It is set for
        // all cases, though just one of them renders the vertical format.
        const Project p = listing(c.kinds, [](Project& p) { p.verticalStyle.pacingRecipe = PacingRecipe::ririv; });
        EXPECT_NEAR(estimate(p, c.format, c.branded), c.seconds, 1e-9);
    }
}

// Rounding to whole seconds has to come before the split into minutes: 59.5 becomes 60 and reads
// 1:00, where splitting first would give 0:60. Minutes are not padded and negative input reads
// 0:00.
TEST(DurationEstimatorFormatTest, wholeMinutesAndRoundedSeconds)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"}, {-0.4, "0:00"}, {0.5, "0:01"}, {59.4, "0:59"}, {59.5, "1:00"}, {65.4, "1:05"}, {600, "10:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DurationEstimator::formatted(c.seconds), QString::fromLatin1(c.text));
    }
}

}  // namespace
