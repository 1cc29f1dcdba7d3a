/*
 * Checks how a listing decides between AI and studio motion, and how stills are paired for AI
 * clips. EngineMemory keeps the last engine per lane in Defaults and passes it on to new listings
 * as flags. Project then resolves each item's engine from the format, the item's override and the
 * lane flag, and the questions about films, the factory, 4K and pairs build on that result. Items
 * are named by letter, a being the first in the listing, so that cuts, pointers and expectations
 * can be written as short strings.
 */
#include "Models/Listing/EngineMemory.h"
#include "Models/Listing/Project.h"
#include "support/LaneFixtures.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

using LaneFixtures::id;
using LaneFixtures::ids;
using LaneFixtures::letters;
using LaneFixtures::sortedLetters;

namespace {

// The keys are spelled out here on purpose: changing them in EngineMemory would orphan choices
// already stored, and these tests would then fail.
const QString horizontalKey = QStringLiteral("lastEngineHorizontal");
const QString verticalKey = QStringLiteral("lastEngineVertical");

constexpr auto horizontal = RenderFormat::horizontal16x9;
constexpr auto vertical = RenderFormat::vertical9x16;
constexpr auto portrait = RenderFormat::portrait4x5;
constexpr auto ririv = RenderFormat::ririv9x16;
constexpr auto ping = RenderFormat::ping9x16;
constexpr auto ai = MotionEngine::aiCinematic;
constexpr auto studio = MotionEngine::studioMotion;

// Lets a table row name just the flags it turns on. The first two are copied to Project fields of
// the same name; the third stands for a pacing recipe.
struct Flags {
    bool walkthroughMode = false;
    bool verticalWalkthrough = false;
    bool pulsePacedVertical = false;
};

Project listingWith(Flags flags)
{
    Project p;
    p.walkthroughMode = flags.walkthroughMode;
    p.verticalWalkthrough = flags.verticalWalkthrough;
    // Beat pacing is not a flag on Project but the ririv recipe in the vertical style.
    if (flags.pulsePacedVertical)
        p.verticalStyle.pacingRecipe = PacingRecipe::ririv;
    return p;
}

// Maps 'a' to index 0, 'b' to 1 and so on, which holds only while the photos keep the fixture's
// order and the letter lies within the listing. It returns a reference, so assignments change the
// listing itself.
ProjectPhoto& item(Project& p, char letter)
{
    return p.photos[letter - 'a'];
}

// Gives every named item the same engine of its own; an empty string changes nothing.
void override_(Project& p, const char* letters, MotionEngine engine)
{
    for (const char* c = letters; *c; ++c)
        item(p, *c).clipEngine = engine;
}

// Each item's partner pointer, "a>b c>d"; items without one are left out.
std::string pointers(const Project& p)
{
    std::string out;
    for (const ProjectPhoto& each : p.photos) {
        if (!each.pairedWithID)
            continue;
        if (!out.empty())
            out += ' ';
        out += letters(QList<QUuid>{each.id}) + '>' + letters(QList<QUuid>{*each.pairedWithID});
    }
    return out;
}

// Each pair is followed by a space, the last one too, which is why the expected texts end in a
// blank. The order is that of keys(), so a comparison with more than one pair would depend on the
// container.
std::string pairLetters(const PairMath::Resolution& r)
{
    std::string out;
    for (const QUuid& first : r.pairs.keys())
        out += letters(QList<QUuid>{first}) + '>' + letters(QList<QUuid>{r.pairs.value(first)}) + ' ';
    return out;
}

// Writes "-" for no partner, so a table can expect that in the same column as a letter.
std::string partnerText(const std::optional<QUuid>& partner)
{
    return partner ? letters(QList<QUuid>{*partner}) : std::string("-");
}

}  // namespace

TEST(EngineMemoryTest, recallsStudioUnlessTheAIEngineIsStored)
{
    TempAppRoot root;
    Defaults& defaults = root.defaults();
    // The first argument picks the lane: false for horizontal, true for vertical. With nothing
    // stored, both give studio.
    EXPECT_EQ(EngineMemory::recall(false, defaults), MotionEngine::studioMotion);
    EXPECT_EQ(EngineMemory::recall(true, defaults), MotionEngine::studioMotion);

    // Letter case and a trailing space matter; anything other than the exact stored text counts as
    // studio.
    for (const char* text : {"studioMotion", "AICinematic", "aiCinematic ", ""}) {
        defaults.setString(horizontalKey, QString::fromLatin1(text));
        EXPECT_EQ(EngineMemory::recall(false, defaults), MotionEngine::studioMotion) << text;
    }
    // A value of another type under the key must not be taken for a choice either.
    defaults.setBool(horizontalKey, true);
    EXPECT_EQ(EngineMemory::recall(false, defaults), MotionEngine::studioMotion);
    defaults.setString(horizontalKey, QStringLiteral("aiCinematic"));
    EXPECT_EQ(EngineMemory::recall(false, defaults), MotionEngine::aiCinematic);
    EXPECT_EQ(EngineMemory::recall(true, defaults), MotionEngine::studioMotion);
}

TEST(EngineMemoryTest, remembersEachLaneUnderItsOwnKey)
{
    TempAppRoot root;
    Defaults& defaults = root.defaults();
    // The 4:5 and 9:16 formats share the vertical key, so the later call for vertical9x16 replaces
    // what is stored here.
    EngineMemory::remember(MotionEngine::aiCinematic, RenderFormat::portrait4x5, defaults);
    EXPECT_EQ(defaults.stringValue(verticalKey), QStringLiteral("aiCinematic"));
    EXPECT_FALSE(defaults.contains(horizontalKey));
    EXPECT_EQ(EngineMemory::recall(true, defaults), MotionEngine::aiCinematic);
    EXPECT_EQ(EngineMemory::recall(false, defaults), MotionEngine::studioMotion);

    EngineMemory::remember(MotionEngine::studioMotion, RenderFormat::vertical9x16, defaults);
    EXPECT_EQ(defaults.stringValue(verticalKey), QStringLiteral("studioMotion"));
    EngineMemory::remember(MotionEngine::aiCinematic, RenderFormat::horizontal16x9, defaults);
    EXPECT_EQ(defaults.stringValue(horizontalKey), QStringLiteral("aiCinematic"));

    // Ririv and Ping have no remembered engine, so remembering one for them must add no key.
    const QStringList before = defaults.keys();
    EngineMemory::remember(MotionEngine::aiCinematic, RenderFormat::ririv9x16, defaults);
    EngineMemory::remember(MotionEngine::aiCinematic, RenderFormat::ping9x16, defaults);
    EXPECT_EQ(defaults.keys(), before);
}

TEST(EngineMemoryTest, seedTurnsOnOnlyTheRememberedLanes)
{
    TempAppRoot root;
    Defaults& defaults = root.defaults();
    EngineMemory::remember(MotionEngine::aiCinematic, RenderFormat::portrait4x5, defaults);
    Project fresh;
    // The horizontal lane has nothing stored and the vertical one was remembered through the 4:5
    // format, so only the vertical flag comes on.
    EngineMemory::seed(fresh, defaults);
    EXPECT_FALSE(fresh.walkthroughMode);
    EXPECT_TRUE(fresh.verticalWalkthrough);

    // A remembered studio engine never clears a flag the listing already has.
    EngineMemory::remember(MotionEngine::studioMotion, RenderFormat::vertical9x16, defaults);
    // Seeding can only turn flags on. Here the horizontal key is missing and the vertical one says
    // studio, yet both flags stay set.
    Project already;
    already.walkthroughMode = true;
    already.verticalWalkthrough = true;
    EngineMemory::seed(already, defaults);
    EXPECT_TRUE(already.walkthroughMode);
    EXPECT_TRUE(already.verticalWalkthrough);
}

TEST(EngineMemoryTest, warmStartAdoptsTheNewestListingsAIEnginesIntoUnsetKeys)
{
    TempAppRoot root;
    Defaults& defaults = root.defaults();
    // Without any listing there is nothing to adopt, and no key may be written.
    EngineMemory::warmStart({}, defaults);
    EXPECT_TRUE(defaults.keys().isEmpty());

    Project newest;
    newest.walkthroughMode = true;
    Project older;
    older.walkthroughMode = true;
    older.verticalWalkthrough = true;
    // The list runs from newest to oldest. The older listing uses AI in its vertical lane, but it
    // is not consulted, so that key stays unset.
    EngineMemory::warmStart({newest, older}, defaults);
    EXPECT_EQ(defaults.stringValue(horizontalKey), QStringLiteral("aiCinematic"));
    EXPECT_FALSE(defaults.contains(verticalKey));  // only the newest listing counts; never "studioMotion"

    // A stored choice stands, whatever the listing says.
    defaults.setString(horizontalKey, QStringLiteral("studioMotion"));
    // Each key is judged alone: the stored horizontal choice survives although the listing uses AI
    // there, while the unset vertical key is filled in the same call.
    newest.verticalWalkthrough = true;
    EngineMemory::warmStart({newest}, defaults);
    EXPECT_EQ(defaults.stringValue(horizontalKey), QStringLiteral("studioMotion"));
    EXPECT_EQ(defaults.stringValue(verticalKey), QStringLiteral("aiCinematic"));
}

TEST(ProjectEnginesTest, laneDefaultsAndTheirSetter)
{
    // The vertical flag covers both 9:16 and 4:5, and beat pacing switches it off for both without
    // touching the horizontal lane. Ririv and Ping are false whatever the flags say.
    const struct {
        Flags flags;
        RenderFormat format;
        bool walkthrough;
    } cases[] = {
        {{.walkthroughMode = true}, horizontal, true},
        {{.walkthroughMode = true}, vertical, false},
        {{.verticalWalkthrough = true}, horizontal, false},
        {{.verticalWalkthrough = true}, vertical, true},
        {{.verticalWalkthrough = true}, portrait, true},
        {{.walkthroughMode = true, .verticalWalkthrough = true, .pulsePacedVertical = true}, vertical, false},
        {{.walkthroughMode = true, .verticalWalkthrough = true, .pulsePacedVertical = true}, portrait, false},
        {{.walkthroughMode = true, .verticalWalkthrough = true, .pulsePacedVertical = true}, horizontal, true},
        {{.walkthroughMode = true, .verticalWalkthrough = true}, ririv, false},
        {{.walkthroughMode = true, .verticalWalkthrough = true}, ping, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listingWith(c.flags).walkthrough(c.format), c.walkthrough) << enumStored(c.format).toStdString();

    Project p;
    p.setMotionEngine(ai, portrait);
    EXPECT_TRUE(p.verticalWalkthrough);
    EXPECT_FALSE(p.walkthroughMode);
    p.setMotionEngine(ai, horizontal);
    EXPECT_TRUE(p.walkthroughMode);
    // Both flags are on at this point, so a setter that wrongly cleared one for Ririv or Ping
    // would show up in the comparison.
    const Project before = p;
    p.setMotionEngine(studio, ririv);
    p.setMotionEngine(studio, ping);
    EXPECT_EQ(p, before);
    // The flag was set through the 4:5 format and is cleared through 9:16, because the two share
    // it.
    p.setMotionEngine(studio, vertical);
    EXPECT_FALSE(p.verticalWalkthrough);
    EXPECT_TRUE(p.walkthroughMode);
}

TEST(ProjectEnginesTest, itemEngineResolvesOverrideFirstExceptInMontageAndTeaser)
{
    const Flags allAI{.walkthroughMode = true, .verticalWalkthrough = true};
    // The rules apply in this order: Ririv and Ping are studio, then the item's own override wins,
    // then the lane flag decides. Beat pacing only silences the lane flag, so with it an item
    // overridden to AI still resolves to AI in the vertical lane.
    const struct {
        Flags flags;
        std::optional<MotionEngine> override_;
        RenderFormat format;
        MotionEngine expected;
    } cases[] = {
        {allAI, ai, ririv, studio},
        {allAI, ai, ping, studio},
        {allAI, std::nullopt, horizontal, ai},
        {{}, std::nullopt, horizontal, studio},
        {allAI, studio, horizontal, studio},
        {{}, ai, horizontal, ai},
        {{.walkthroughMode = true}, std::nullopt, vertical, studio},
        {{.verticalWalkthrough = true}, std::nullopt, portrait, ai},
        {{.verticalWalkthrough = true, .pulsePacedVertical = true}, std::nullopt, portrait, studio},
        {{.pulsePacedVertical = true}, ai, vertical, ai},
        {allAI, studio, vertical, studio},
    };
    for (const auto& c : cases) {
        // The item belongs to no listing; its engine is resolved from the item passed in, the
        // flags and the format alone.
        ProjectPhoto item = ProjectPhoto::make(QStringLiteral("/s.jpg"));
        item.clipEngine = c.override_;
        EXPECT_EQ(listingWith(c.flags).resolvedClipEngine(item, c.format), c.expected)
            << enumStored(c.format).toStdString() << " override " << (c.override_ ? enumStored(*c.override_).toStdString() : "none");
    }
}

TEST(ProjectEnginesTest, cutUsesAIAsksOnlyTheStillsOfTheFilm)
{
    // Horizontal film: every still overridden to studio turns an AI lane off…
    Project p = LaneFixtures::listing("sssv");
    p.walkthroughMode = true;
    override_(p, "abc", studio);
    EXPECT_FALSE(p.cutUsesAI(horizontal));
    // …and one AI override turns a studio lane on, unless the film leaves that still out.
    p.walkthroughMode = false;
    item(p, 'b').clipEngine = ai;
    EXPECT_TRUE(p.cutUsesAI(horizontal));
    // Both lane flags are off here. The one override on b is enough for the listing as a whole to
    // count as using AI.
    EXPECT_TRUE(p.usesAI());
    EXPECT_TRUE(p.usesWalkthrough());
    // Both films have to drop b, since usesAI looks beyond the horizontal lane and would still
    // find the override in the vertical one.
    p.horizontalCut = p.verticalCut = ids("acd");
    EXPECT_FALSE(p.cutUsesAI(horizontal));
    EXPECT_FALSE(p.usesAI());

    // Videos never count, whatever the flags and overrides.
    Project clips = LaneFixtures::listing("vvs");
    clips.walkthroughMode = clips.verticalWalkthrough = true;
    override_(clips, "ab", ai);
    // The only still, c, is left out of both films, so nothing but videos remains to answer for
    // the flags and overrides.
    clips.horizontalCut = clips.verticalCut = ids("ab");
    for (RenderFormat format : {horizontal, vertical, portrait})
        EXPECT_FALSE(clips.cutUsesAI(format)) << enumStored(format).toStdString();
    EXPECT_FALSE(clips.usesAI());

    // The montage and the teaser never use AI clips; neither does a beat-paced vertical lane,
    // and that leaves the horizontal lane alone.
    Project pulse = LaneFixtures::listing("ss");
    pulse.walkthroughMode = pulse.verticalWalkthrough = true;
    pulse.verticalStyle.pacingRecipe = PacingRecipe::ririv;
    // The override would resolve to AI for this item in the vertical lane, but cutUsesAI must
    // still say no there because of the beat pacing.
    item(pulse, 'a').clipEngine = ai;
    for (RenderFormat format : {vertical, portrait, ririv, ping})
        EXPECT_FALSE(pulse.cutUsesAI(format)) << enumStored(format).toStdString();
    EXPECT_TRUE(pulse.cutUsesAI(horizontal));
    // With the horizontal flag and the override gone, only the vertical flag is left, and the beat
    // pacing cancels it.
    pulse.walkthroughMode = false;
    item(pulse, 'a').clipEngine.reset();
    EXPECT_FALSE(pulse.usesAI());
}

TEST(ProjectEnginesTest, factoryUsesAIOverTheLibrarysStillsInAnyLane)
{
    Project p = LaneFixtures::listing("svs");
    // An empty cut is a film with nothing in it, unlike an unset one, so neither lane keeps the
    // stills a and c in use.
    p.horizontalCut = ids("");
    p.verticalCut = ids("");
    p.ririvCut = ids("b");
    item(p, 'b').clipEngine = ai;  // a video never counts
    p.walkthroughMode = p.verticalWalkthrough = true;
    EXPECT_FALSE(p.factoryUsesAI(horizontal));  // every still is benched

    // A still that appears in any one film counts for the factory, whichever lane is asked about.
    // Being in the Ririv film therefore makes c count for horizontal and portrait, although Ririv
    // itself never uses AI.
    p.ririvCut = ids("c");  // in the Ririv lane only, still a factory candidate
    EXPECT_TRUE(p.factoryUsesAI(horizontal));
    EXPECT_TRUE(p.factoryUsesAI(portrait));
    EXPECT_FALSE(p.factoryUsesAI(ririv));
    EXPECT_FALSE(p.factoryUsesAI(ping));

    p.verticalStyle.pacingRecipe = PacingRecipe::ririv;
    EXPECT_FALSE(p.factoryUsesAI(vertical));
    // This is where the factory differs from cutUsesAI, which ignores overrides in a beat-paced
    // lane.
    item(p, 'c').clipEngine = ai;  // an override counts even in a beat-paced lane
    EXPECT_TRUE(p.factoryUsesAI(vertical));
    // The still c is the only candidate, as a is in no film, so its studio override outweighs the
    // horizontal flag that is still on.
    item(p, 'c').clipEngine = studio;
    EXPECT_FALSE(p.factoryUsesAI(horizontal));
}

TEST(ProjectEnginesTest, blocks4KOnFootageBelow4K)
{
    // A format blocks 4K for either of two reasons: its film holds an AI clip whose tier is not
    // exactly "4k", or it holds a still that AI has yet to animate while the chosen quality is
    // below ultra4K. The quality plays no part when no such still is waiting, so the row with all
    // clips at 4k passes even at standard. One blocking format is enough for the whole list.
    const struct {
        const char* name;
        std::optional<QString> clipTier;  // the AI clip b; none: made at an unknown tier
        bool aiStillPending;              // still a resolves to AI
        KlingQuality quality;
        QList<RenderFormat> formats;
        bool blocks;
    } cases[] = {
        {"no formats", std::nullopt, true, KlingQuality::standard, {}, false},
        {"clip of unknown tier", std::nullopt, false, KlingQuality::ultra4K, {horizontal}, true},
        {"clip made at pro", QStringLiteral("pro"), false, KlingQuality::ultra4K, {horizontal}, true},
        {"tier compared exactly", QStringLiteral("4K"), false, KlingQuality::ultra4K, {horizontal}, true},
        {"all clips at 4k", QStringLiteral("4k"), false, KlingQuality::standard, {horizontal}, false},
        {"stills to be made below 4K", QStringLiteral("4k"), true, KlingQuality::pro, {horizontal}, true},
        {"stills to be made at 4K", QStringLiteral("4k"), true, KlingQuality::ultra4K, {horizontal}, false},
        {"film without the clip", QStringLiteral("pro"), false, KlingQuality::ultra4K, {vertical}, false},
        {"any blocking format", QStringLiteral("pro"), false, KlingQuality::ultra4K, {vertical, horizontal}, true},
    };
    for (const auto& c : cases) {
        Project p = LaneFixtures::listing("svv");
        p.horizontalCut = ids("abc");
        // The vertical film leaves out b, so a low tier on that clip can block only the horizontal
        // format.
        p.verticalCut = ids("ac");
        item(p, 'a').clipEngine = c.aiStillPending ? ai : studio;
        // The provenance is what marks b as an AI clip. The other video, c, has neither provenance
        // nor tier and must never block.
        item(p, 'b').aiProvenance = QStringLiteral("kling");
        item(p, 'b').fabricationTier = c.clipTier;
        EXPECT_EQ(p.blocks4K(c.formats, c.quality), c.blocks) << c.name;
    }
}

TEST(ProjectEnginesTest, canWalkthroughNeedsAStill)
{
    EXPECT_FALSE(LaneFixtures::listing("").canWalkthrough());
    EXPECT_FALSE(LaneFixtures::listing("vv").canWalkthrough());
    // One still anywhere in the listing is enough; it need not come first.
    EXPECT_TRUE(LaneFixtures::listing("vs").canWalkthrough());
}

TEST(ProjectEnginesTest, filmCandidatesAndTheNextPartner)
{
    // Candidates are the film's stills that resolve to AI, in film order. A pointer forms a pair
    // only if both ends are candidates and differ, and its partner is then consumed. The next
    // partner is the first later candidate that is neither consumed nor the start of another pair.
    // With film "cab" and b>c, asking after a meets only b, which already starts a pair, so the
    // answer is "-". With film "abc" and a>b, asking after a skips b and gives c.
    const struct {
        const char* name;
        const char* cut;       // the horizontal film
        const char* studios;   // stills overridden to studio
        char pointer[2];       // first still and its partner, or none
        char after;
        const char* candidates;
        const char* consumed;
        const char* next;
    } cases[] = {
        {"partner skipped", "abc", "", {'a', 'b'}, 'a', "abc", "b", "c"},
        {"consumed still asks on", "abc", "", {'a', 'b'}, 'b', "abc", "b", "c"},
        {"nothing after the last", "abc", "", {'a', 'b'}, 'c', "abc", "b", "-"},
        {"first of a pair is not offered", "cab", "", {'b', 'c'}, 'a', "cab", "c", "-"},
        {"studio override is no candidate", "abc", "b", {'a', 'b'}, 'a', "ac", "", "c"},
        {"pointer outside the film", "acd", "", {'a', 'b'}, 'a', "acd", "", "c"},
        {"pointer at itself", "abc", "", {'a', 'a'}, 'a', "abc", "", "b"},
        {"videos are no candidates", "aeb", "", {0, 0}, 'a', "ab", "", "b"},
        {"unknown still", "abc", "", {0, 0}, 'z', "abc", "", "-"},
    };
    for (const auto& c : cases) {
        Project p = LaneFixtures::listing("ssssv");
        p.walkthroughMode = true;
        p.horizontalCut = ids(c.cut);
        override_(p, c.studios, studio);
        // Rows written as {0, 0} set no pointer at all.
        if (c.pointer[0])
            item(p, c.pointer[0]).pairedWithID = id(c.pointer[1]);
        EXPECT_EQ(letters(p.pairWalkStills(horizontal)), c.candidates) << c.name;
        EXPECT_EQ(sortedLetters(p.pairConsumedStillIDs(horizontal)), c.consumed) << c.name;
        EXPECT_EQ(partnerText(p.nextPairPartnerID(id(c.after), horizontal)), c.next) << c.name;
    }

    Project p = LaneFixtures::listing("sss");
    // Flags, overrides, a pointer and a Ririv film are all in place, so the empty results can come
    // only from the format.
    p.walkthroughMode = p.verticalWalkthrough = true;
    override_(p, "abc", ai);
    item(p, 'a').pairedWithID = id('b');
    p.ririvCut = ids("abc");
    for (RenderFormat format : {ririv, ping}) {
        EXPECT_TRUE(p.pairWalkStills(format).isEmpty());
        EXPECT_EQ(p.nextPairPartnerID(id('a'), format), std::nullopt);
    }
}

TEST(ProjectEnginesTest, factoryCandidatesFollowMasterOrderAndSkipBenchedStills)
{
    Project p = LaneFixtures::listing("ssssv");
    p.horizontalCut = ids("dc");
    p.verticalCut = ids("");
    p.ririvCut = ids("a");  // b is benched
    p.verticalWalkthrough = true;
    // The vertical flag is on, but pairing in the factory takes its default from the horizontal
    // one alone.
    EXPECT_TRUE(p.factoryPairStills().isEmpty());  // only the horizontal flag is the factory's default

    p.walkthroughMode = true;
    item(p, 'd').clipEngine = studio;
    item(p, 'e').clipEngine = ai;
    // The horizontal film runs d, c, yet the result follows the listing: a comes in through the
    // Ririv film and c through the horizontal one. The others fall out: b is in no film, d is
    // overridden to studio, and e is a video despite its AI override.
    EXPECT_EQ(letters(p.factoryPairStills()), "ac");

    item(p, 'a').pairedWithID = id('b');  // benched partner: no pair
    item(p, 'c').pairedWithID = id('a');
    // A pointer may lead backwards, so c>a stands, while a>b fails because b is in no film.
    EXPECT_EQ(pairLetters(p.resolvedFactoryPairs()), "c>a ");
    EXPECT_EQ(sortedLetters(p.resolvedFactoryPairs().consumed), "a");
    // The only candidate after a is c, which already starts a pair and so cannot be offered.
    EXPECT_EQ(partnerText(p.nextFactoryPairPartnerID(id('a'))), "-");
    item(p, 'b').clipEngine = ai;
    p.horizontalCut = ids("dcb");
    EXPECT_EQ(letters(p.factoryPairStills()), "abc");
    // Now that b is a candidate, a>b is resolved first in listing order. That leaves a taken, so
    // c>a no longer forms a pair.
    EXPECT_EQ(pairLetters(p.resolvedFactoryPairs()), "a>b ");
    // The pointer on c is still set but yields no pair, so c is free to be offered again.
    EXPECT_EQ(partnerText(p.nextFactoryPairPartnerID(id('a'))), "c");
}

TEST(ProjectEnginesTest, pairMigrationTurnsFlagsIntoPointers)
{
    // Each flagged still is paired with the next candidate of the horizontal film, passing over
    // excluded stills, videos and stills set to studio. A still already taken as a partner starts
    // no pair: with a and b both flagged, a takes b and the flag on b is simply dropped. A flagged
    // still with no candidate after it, or that is itself set to studio, gets no pointer.
    const struct {
        const char* name;
        const char* kinds;
        const char* flagged;
        const char* excluded;  // from the horizontal lane, which has no cut list
        const char* studios;
        const char* expected;
    } cases[] = {
        {"two pairs", "ssss", "ac", "", "", "a>b c>d"},
        {"a partner starts no pair", "sss", "ab", "", "", "a>b"},
        {"reaches across an excluded still", "sss", "a", "b", "", "a>c"},
        {"reaches across a video", "svs", "a", "", "", "a>c"},
        {"reaches across a studio still", "sss", "a", "", "b", "a>c"},
        {"studio still loses its flag", "sss", "a", "", "a", ""},
        {"last candidate has no partner", "sss", "c", "", "", ""},
    };
    for (const auto& c : cases) {
        Project p = LaneFixtures::listing(c.kinds);
        // Without this flag, stills that have no override would resolve to studio and there would
        // be no candidates to pair.
        p.walkthroughMode = true;
        for (const char* f = c.flagged; *f; ++f)
            item(p, *f).legacyPairWithNext = true;
        p.horizontalExcluded = ids(c.excluded);
        override_(p, c.studios, studio);
        // Clearing a flag counts as a change, so the answer is true even in the rows that end with
        // no pointer.
        EXPECT_TRUE(p.migratePairAdjacency()) << c.name;
        EXPECT_EQ(pointers(p), c.expected) << c.name;
        EXPECT_FALSE(std::ranges::any_of(p.photos, &ProjectPhoto::legacyPairWithNext)) << c.name;
        // A second run has to find nothing left to do, which makes it harmless to migrate a
        // listing again.
        const Project migrated = p;
        EXPECT_FALSE(p.migratePairAdjacency()) << c.name;
        EXPECT_EQ(p, migrated) << c.name;
    }

    // Pointers already set stay; without flags nothing changes.
    Project p = LaneFixtures::listing("ssss");
    p.walkthroughMode = true;
    item(p, 'c').pairedWithID = id('a');
    const Project unflagged = p;
    EXPECT_FALSE(p.migratePairAdjacency());
    EXPECT_EQ(p, unflagged);
    item(p, 'a').legacyPairWithNext = true;
    EXPECT_TRUE(p.migratePairAdjacency());
    // The new a>b is added although c already points at a; migration leaves existing pointers
    // alone, even when the two claim the same still.
    EXPECT_EQ(pointers(p), "a>b c>a");
    EXPECT_FALSE(LaneFixtures::listing("").migratePairAdjacency());
}
