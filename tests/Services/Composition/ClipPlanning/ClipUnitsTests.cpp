/*
 * Checks how the photos of a cut become scenes, and how scenes become the clip units that a render
 * needs, without generating a clip. SceneUnit pairs the stills and rounds lengths;
 * ClipUnits::units then gives each scene its label, key, length and kind. Expected keys are built
 * with ClipKeys from the bytes the fixture writes, so stills have to be on disk before units are
 * listed. Empty files in a cache folder stand for finished clips, and their presence decides
 * whether an upright scene is cut from its horizontal clip.
 */
#include "Services/Composition/ClipPlanning/ClipUnits.h"

#include "Services/Composition/ClipPlanning/ClipKeys.h"
#include "Services/Composition/ClipPlanning/SceneUnit.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "support/FakeVideoGenerator.h"
#include "support/LaneFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace {

// Lists and queues hold units by value and default-make them.
static_assert(std::is_default_constructible_v<ClipUnit>);

// Kling's identity at a tier; only the identity enters keys, no clip is asked for here.
FakeVideoGenerator unitsKling(const QString& model = QStringLiteral("kling-v3-std-cfg085"))
{
    return FakeVideoGenerator(model, QStringLiteral("kling"));
}

// "a>b" is still a paired with b; scenes read "pair(a,b)@0 broll(c)@2".
std::string unitsSplitText(const QStringList& stills)
{
    // The letter serves as both id and path, so the scenes can be printed back as letters.
    QList<RenderJob::Photo> photos;
    for (const QString& spec : stills) {
        RenderJob::Photo photo = RenderJob::Photo::make(LaneFixtures::id(spec[0].toLatin1()), spec.left(1),
                                                        MediaKind::still, QString());
        // Three characters means "a>b", where the third is the partner's letter; a lone letter has
        // no partner.
        if (spec.size() == 3)
            photo.pairedWithID = LaneFixtures::id(spec[2].toLatin1());
        photos.append(photo);
    }
    const SceneUnit::Split split = SceneUnit::sceneUnits(photos);
    std::string text;
    for (qsizetype k = 0; k < split.units.size(); ++k) {
        const SceneUnit& unit = split.units[k];
        if (!text.empty())
            text += ' ';
        if (const auto* pair = std::get_if<SceneUnit::Pair>(&unit.kind))
            text += "pair(" + pair->lead.path.toStdString() + ',' + pair->partner.path.toStdString() + ')';
        else
            text += "broll(" + unit.lead().path.toStdString() + ')';
        // The index is the lead's place in the full list of photos, not the number of the scene;
        // the two lists run in parallel.
        text += '@' + std::to_string(split.leadIndex[k]);
    }
    return text;
}

TEST(SceneUnitTest, EveryStillThatIsNoPartnerOpensOneSceneAtItsOwnPosition)
{
    struct Case {
        QStringList stills;
        std::string scenes;
    };
    // Stills are taken in list order and each belongs to one scene. In "b a>b" the partner comes
    // first but opens no scene, so the pair sits at 1. Pairing with itself or with an absent still
    // falls back to b-roll. In "a>c b>c c" the first claim wins and b stands alone. In "a>b b>c c"
    // b is already a's partner, so its own wish is dropped and c stands alone. In "y>z x>y z" y
    // already leads a pair, so x gets none.
    const Case cases[] = {
        {{"a>b", "b", "c"}, "pair(a,b)@0 broll(c)@2"},
        {{"a>b", "b>a", "c"}, "pair(a,b)@0 broll(c)@2"},
        {{"b", "a>b"}, "pair(a,b)@1"},
        {{"a>a", "b>z", "c"}, "broll(a)@0 broll(b)@1 broll(c)@2"},
        {{"a>c", "b>c", "c"}, "pair(a,c)@0 broll(b)@1"},
        {{"a>b", "b>c", "c"}, "pair(a,b)@0 broll(c)@2"},
        {{"y>z", "x>y", "z"}, "pair(y,z)@0 broll(x)@1"},
        {{"b>c", "a>b", "c"}, "pair(b,c)@0 broll(a)@1"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stills.join(' ').toStdString());
        EXPECT_EQ(unitsSplitText(c.stills), c.scenes);
    }
}

TEST(SceneUnitTest, ClipLengthRoundsHalvesUpAndStaysWithinThreeToFifteen)
{
    // Infinity and NaN are in the table because converting them to int is undefined in C++; they
    // have to be settled before the conversion.
    const double inf = std::numeric_limits<double>::infinity();
    // 2.4 rounds to 2 and is lifted to 3, while 14.5 goes up to 15 and 22 is held there. Zero,
    // negatives and NaN take the lower end, infinity the upper.
    const std::pair<double, int> cases[] = {{2.4, 3}, {2.5, 3}, {3.5, 4}, {7.5, 8}, {14.5, 15}, {15.4, 15},
                                            {22, 15},  {0, 3},   {-4, 3},  {std::nan(""), 3}, {inf, 15}};
    for (const auto& [seconds, length] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(SceneUnit::clipLength(seconds), length);
    }
}

// Keeps letter-named stills and a cache folder in a temporary directory. The key helpers and
// units() share one generator, so a key that differs points to the stills, centres or lengths and
// not to the model.
class ClipUnitsTest : public ::testing::Test {
protected:
    // The still of a letter: a small file whose bytes name it (never decoded here).
    QString path(char letter) const { return dir.filePath(QString(QChar(letter)) + QStringLiteral(".jpg")); }
    // Has to match what shot() writes, since the key helpers work from these bytes and units()
    // from the file.
    QByteArray bytes(char letter) const { return QByteArray("still ") + letter; }

    // Also writes the still to disk; a photo made without this call has no readable file. The same
    // letter gives the same id and path, so a test that wants one file twice must change the id
    // itself.
    RenderJob::Photo shot(char letter, std::optional<char> partner = std::nullopt)
    {
        QFile file(path(letter));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes(letter));
        RenderJob::Photo photo =
            RenderJob::Photo::make(LaneFixtures::id(letter), path(letter), MediaKind::still, QStringLiteral("drift"));
        if (partner)
            photo.pairedWithID = LaneFixtures::id(*partner);
        return photo;
    }

    // The four lengths all differ, 6 and 4 for the cut itself, 8 and 5 for the horizontal one, so
    // a length taken from the wrong lane shows up in the key.
    RenderJob walkthrough(const QList<RenderJob::Photo>& photos) const
    {
        RenderJob job;
        job.walkthrough = true;
        job.photos = photos;
        job.pairSeconds = 6;
        job.clipDuration = 4;
        job.horizontalPairSeconds = 8;
        job.horizontalClipDuration = 5;
        return job;
    }

    // The bytes are joined lead first, so swapping the stills changes the key. A pair has no move
    // prompt.
    QString pairKey(char a, char b, bool portrait, const QList<double>& centers, int duration) const
    {
        return ClipKeys::klingClipKey(bytes(a) + bytes(b), true, std::nullopt, portrait, centers, duration, generator);
    }
    // Keyed by one still, one centre and the prompt of its move, so the same still with another
    // move is another clip.
    QString bRollKey(char still, BRollMove move, bool portrait, double center, int duration) const
    {
        return ClipKeys::klingClipKey(bytes(still), false, BRollMoves::prompt(move), portrait, {center}, duration,
                                      generator);
    }

    QString cacheDirectory() const { return dir.filePath(QStringLiteral("cache")); }
    // An empty file is enough, as units() looks only for a clip's presence.
    void cacheClip(const QString& key) const
    {
        QDir().mkpath(cacheDirectory());
        QFile file(cacheDirectory() + u'/' + key + QStringLiteral(".mp4"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QList<ClipUnit> units(const RenderJob& job, RenderFormat format) const
    {
        return ClipUnits::units(job, format, generator, cacheDirectory());
    }

    QTemporaryDir dir;
    FakeVideoGenerator generator = unitsKling();
};

TEST_F(ClipUnitsTest, AWalkthroughListsItsScenesThenItsStudioStills)
{
    RenderJob::Photo a = shot('a', 'b');
    RenderJob::Photo c = shot('c');
    c.bRollMove = BRollMove::orbitLeft;
    RenderJob::Photo d = shot('d');
    d.studioLocal = true;
    RenderJob::Photo e = shot('e');
    e.kind = MediaKind::video;
    // A Cinema cut never reframes, whatever the still asks and the cache holds.
    a.reframeFromHorizontal = true;
    // The key of the pair's own 16:9 clip, so the reframe that the still asks for would be
    // possible if this cut allowed it.
    cacheClip(pairKey('a', 'b', false, {0.5, 0.5}, 6));
    const RenderJob job = walkthrough({a, shot('b', 'a'), c, d, e});

    // The video e is not listed, and d comes after the scenes although it is a still like them.
    // Labels count scenes, so c is number 2 after the pair. The number in d's key is its place in
    // the job: a, b, c, d puts it at 3.
    const QList<ClipUnit> expected{
        {QStringLiteral("Hero pair 1"), path('a'), pairKey('a', 'b', false, {0.5, 0.5}, 6), 6,
         RenderFormat::horizontal16x9, ClipUnit::KlingPair{path('a'), path('b'), 6, false, 0.5, 0.5}, false,
         LaneFixtures::id('a'), LaneFixtures::id('b')},
        {QStringLiteral("B-roll 2 · Orbit left"), path('c'), bRollKey('c', BRollMove::orbitLeft, false, 0.5, 4), 4,
         RenderFormat::horizontal16x9, ClipUnit::KlingBRoll{path('c'), BRollMove::orbitLeft, 4, false, 0.5}, false,
         LaneFixtures::id('c'), std::nullopt},
        {QStringLiteral("d.jpg · Studio"), path('d'), QStringLiteral("studio:horizontal16x9:") + path('d') + "#mix3", 4,
         RenderFormat::horizontal16x9, ClipUnit::Studio{path('d'), false}, false, LaneFixtures::id('d'), std::nullopt},
    };
    EXPECT_EQ(units(job, RenderFormat::horizontal16x9), expected);
}

TEST_F(ClipUnitsTest, ScenesTakeTheirLengthAndCropCentresFromTheirLeadStill)
{
    RenderJob::Photo a = shot('a', 'b');
    RenderJob::Photo c = shot('c', 'd');
    // The clip is asked for at 8 s but stays on screen for 7.5, so rounding touches the request
    // and not the cut.
    c.clipSeconds = 7.5;
    c.clip.verticalCropCenterX = 0.3;
    RenderJob::Photo d = shot('d', 'c');
    d.clip.verticalCropCenterX = 0.62;
    RenderJob::Photo e = shot('e');
    // Beyond the longest clip, so 15 s is requested.
    e.clipSeconds = 22;
    e.clip.verticalCropCenterX = 0.7;
    RenderJob job = walkthrough({a, shot('b'), c, d, e});
    // The job's pair length applies to a, which sets none of its own: 3 s requested, 2.4 s on
    // screen.
    job.pairSeconds = 2.4;

    const QList<ClipUnit> listed = units(job, RenderFormat::portrait4x5);
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[0].kind, ClipUnit::Kind(ClipUnit::KlingPair{path('a'), path('b'), 3, true, 0.5, 0.5}));
    EXPECT_DOUBLE_EQ(listed[0].onScreenSeconds, 2.4);
    // The length is the lead's, but each still brings its own crop centre: 0.3 from c and 0.62
    // from d.
    EXPECT_EQ(listed[1].kind, ClipUnit::Kind(ClipUnit::KlingPair{path('c'), path('d'), 8, true, 0.3, 0.62}));
    EXPECT_EQ(listed[1].cacheKey, pairKey('c', 'd', true, {0.3, 0.62}, 8));
    EXPECT_DOUBLE_EQ(listed[1].onScreenSeconds, 7.5);
    // With no move chosen, a still gets a push in.
    EXPECT_EQ(listed[2].kind, ClipUnit::Kind(ClipUnit::KlingBRoll{path('e'), BRollMove::pushIn, 15, true, 0.7}));
    EXPECT_EQ(listed[2].cacheKey, bRollKey('e', BRollMove::pushIn, true, 0.7, 15));
    EXPECT_EQ(listed[2].format, RenderFormat::portrait4x5);
    // A 9:16 cut of the same stills asks for the very same clips.
    EXPECT_EQ(units(job, RenderFormat::vertical9x16)[1].cacheKey, listed[1].cacheKey);
}

// A vertical pair whose 16:9 clip (made at the Cinema lane's pair length) is cached may be cut
// from it instead of paying for a clip of its own.
TEST_F(ClipUnitsTest, AVerticalSceneIsCutFromItsCachedHorizontalClipWhenItsStillAllows)
{
    struct Case {
        const char* name;
        std::optional<bool> reframeFromHorizontal;
        bool horizontalCached;
        bool ownCached;
        bool reframed;
    };
    // Without a cached horizontal clip nothing is reframed. With one, an explicit yes or no
    // decides. Left unset, the scene is reframed only when its own clip is missing, since a clip
    // already paid for is preferred.
    const Case cases[] = {
        {"unset, own clip missing", std::nullopt, true, false, true},
        {"unset, own clip cached", std::nullopt, true, true, false},
        {"asked, own clip cached", true, true, true, true},
        {"asked, own clip missing", true, true, false, true},
        {"refused", false, true, false, false},
        {"unset, no horizontal clip", std::nullopt, false, false, false},
        {"asked, no horizontal clip", true, false, false, false},
    };
    // Made at the horizontal lane's 8 s, while the scene's own clip has 6 s. The crop centre is
    // 0.3 in both, and the end of the pan is in neither key.
    const QString horizontalKey = pairKey('a', 'b', false, {0.3, 0.5}, 8);
    const QString ownKey = pairKey('a', 'b', true, {0.3, 0.5}, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, or a clip cached for one row would decide the next.
        QDir(cacheDirectory()).removeRecursively();
        if (c.horizontalCached)
            cacheClip(horizontalKey);
        if (c.ownCached)
            cacheClip(ownKey);
        RenderJob::Photo a = shot('a', 'b');
        a.clip.verticalCropCenterX = 0.3;
        a.clip.verticalCropEndX = 0.8;
        a.reframeFromHorizontal = c.reframeFromHorizontal;

        const QList<ClipUnit> listed = units(walkthrough({a, shot('b')}), RenderFormat::vertical9x16);
        ASSERT_EQ(listed.size(), 1);
        const ClipUnit& unit = listed[0];
        // Eligibility says only that a horizontal clip is there; it stays true when the still
        // refuses or the scene's own clip is used.
        EXPECT_EQ(unit.reframeEligible, c.horizontalCached);
        EXPECT_EQ(unit.partnerPhotoID, LaneFixtures::id('b'));
        if (c.reframed) {
            EXPECT_EQ(unit.label, QStringLiteral("Hero pair 1 · reused"));
            EXPECT_EQ(unit.cacheKey, horizontalKey);
            // The reframe carries the pan from 0.3 to 0.8, which is applied when the cut is made
            // and needs no clip of its own.
            EXPECT_EQ(unit.kind, ClipUnit::Kind(ClipUnit::Reframe{horizontalKey, path('b'), 0.3, 0.8}));
        } else {
            EXPECT_EQ(unit.label, QStringLiteral("Hero pair 1"));
            EXPECT_EQ(unit.cacheKey, ownKey);
            EXPECT_TRUE(std::holds_alternative<ClipUnit::KlingPair>(unit.kind));
        }
    }

    // B-roll reframes the same way, from the Cinema lane's clip duration, without a second still.
    QDir(cacheDirectory()).removeRecursively();
    // Five seconds is the horizontal lane's clip length; the cut's own 4 s would give another key
    // and no match.
    cacheClip(bRollKey('c', BRollMove::tiltUp, false, 0.5, 5));
    RenderJob::Photo c = shot('c');
    c.bRollMove = BRollMove::tiltUp;
    const QList<ClipUnit> listed = units(walkthrough({c}), RenderFormat::vertical9x16);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].label, QStringLiteral("B-roll 1 · reused"));
    // No end centre is set, so the start is repeated and the crop stands still.
    EXPECT_EQ(listed[0].kind, ClipUnit::Kind(ClipUnit::Reframe{bRollKey('c', BRollMove::tiltUp, false, 0.5, 5),
                                                               std::nullopt, 0.5, 0.5}));
}

TEST_F(ClipUnitsTest, ACutThatIsNoWalkthroughListsEveryShotAsAStudioUnit)
{
    RenderJob::Photo a = shot('a');
    a.studioLocal = true;
    a.clipSeconds = 2;
    RenderJob::Photo clip = shot('v');
    clip.kind = MediaKind::video;
    // The same letter gives the same file; only the id is changed, so the key's suffix has to tell
    // the two apart.
    RenderJob::Photo again = shot('a');
    again.id = LaneFixtures::id('z');
    again.studioLocal = true;
    // A walkthrough whose stills are all drawn locally, and a plain cut, list the same way.
    for (const bool isWalkthrough : {true, false}) {
        SCOPED_TRACE(isWalkthrough);
        RenderJob job = walkthrough({a, clip, again});
        job.walkthrough = isWalkthrough;
        const QList<ClipUnit> listed = units(job, RenderFormat::vertical9x16);
        ASSERT_EQ(listed.size(), 3);
        const QString prefix = QStringLiteral("studio:vertical9x16:");
        // The key ends in the place in the list, "#0" here, where a studio still among generated
        // scenes has "#mix" before its number.
        EXPECT_EQ(listed[0], (ClipUnit{QStringLiteral("a.jpg"), path('a'), prefix + path('a') + "#0", 2,
                                       RenderFormat::vertical9x16, ClipUnit::Studio{path('a'), false}, false,
                                       LaneFixtures::id('a'), std::nullopt}));
        // The true marks a shot that is already a video; it is listed here, though a walkthrough
        // with scenes leaves it out.
        EXPECT_EQ(listed[1].kind, ClipUnit::Kind(ClipUnit::Studio{path('v'), true}));
        // The shot sets no length, so the job's 4 s applies.
        EXPECT_EQ(listed[1].onScreenSeconds, 4);
        // The same file twice: two units, told apart by their places.
        EXPECT_EQ(listed[2].cacheKey, prefix + path('a') + "#2");
    }
}

TEST_F(ClipUnitsTest, AStillThatCannotBeReadLeavesItsSceneOutButKeepsTheCount)
{
    // Made directly and not through shot(), so no file is written and reading its bytes fails.
    RenderJob::Photo missingPartner = RenderJob::Photo::make(LaneFixtures::id('m'), dir.filePath(QStringLiteral("m.jpg")),
                                                             MediaKind::still, QString());
    // Same missing file under another id, so it is not the partner of a and would open a scene of
    // its own.
    RenderJob::Photo missing = missingPartner;
    missing.id = LaneFixtures::id('x');
    const QList<ClipUnit> listed = units(walkthrough({shot('a', 'm'), missingPartner, missing, shot('c')}),
                                         RenderFormat::horizontal16x9);
    ASSERT_EQ(listed.size(), 1);
    // The pair was scene 1 and the missing still scene 2, so c keeps number 3 although it is the
    // only one listed.
    EXPECT_EQ(listed[0].label, QStringLiteral("B-roll 3 · Push in"));
}

TEST_F(ClipUnitsTest, ACacheFolderThatCannotBeMadeCountsAsEmpty)
{
    // A plain file where the folder should be, so the folder asked for below it cannot be created.
    QFile blocker(cacheDirectory());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RenderJob::Photo a = shot('a', 'b');
    // Asks for a reframe outright, so the only thing that can prevent it is the cache that cannot
    // be read.
    a.reframeFromHorizontal = true;
    // Called directly, because the fixture's helper passes the plain cache folder and not one
    // beneath it.
    const QList<ClipUnit> listed = ClipUnits::units(walkthrough({a, shot('b')}), RenderFormat::vertical9x16, generator,
                                                    cacheDirectory() + QStringLiteral("/inner"));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].label, QStringLiteral("Hero pair 1"));
    EXPECT_FALSE(listed[0].reframeEligible);
}

}  // namespace
