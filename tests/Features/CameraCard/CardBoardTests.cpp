/*
 * Exercises the board's rules without a window or any files: clips are built in memory at chosen
 * seconds, grouped into listings, tagged, rejected, selected and named. Most tests drive one board
 * through a chain of calls, so a later expectation depends on the state the earlier calls left.
 * Selection feeds the keys and the menu targets, tags feed the code preview, and the stage decides
 * whether clicks and keys still count. The last test checks the headline texts that a finished
 * copy check leads to.
 */
#include "Features/CameraCard/CardBoard.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

// UTC has no clock changes, so the gap between two clips is exactly the difference of the seconds
// given.
const QDateTime start(QDate(2026, 3, 5), QTime(14, 0), Qt::UTC);

// Clips "c0", "c1", … taken at the given seconds after the start.
QList<CardIngest::Clip> clipsAt(const QList<int>& seconds)
{
    QList<CardIngest::Clip> clips;
    for (int i = 0; i < seconds.size(); ++i)
        clips.append({QStringLiteral("/card/DCIM/c%1.jpg").arg(i), start.addSecs(seconds[i]), false});
    return clips;
}

// Must build the same path as clipsAt, since the tests address clips on the board by this string.
QString url(int i)
{
    return QStringLiteral("/card/DCIM/c%1.jpg").arg(i);
}

QList<int> groupSizes(const CardBoard& board)
{
    QList<int> sizes;
    for (const CardBoard::Group& group : board.groups())
        sizes.append(int(group.size()));
    return sizes;
}

}  // namespace

// With no count, a gap splits when it exceeds 2700 seconds: 2700 keeps two clips together and 2701
// parts them. A chosen count overrides that limit and cuts at the largest gaps. For 0, 100, 3000,
// 3100, 3200, 9000 and a count of 3, the two widest gaps are 5800 and 2900, which gives groups of
// 2, 3 and 1. A count above the number of clips yields one group per clip, and no clips yield no
// group.
TEST(CardBoardTest, splitsIntoListingsAtShootingGapsOrTheChosenCount)
{
    struct Case {
        QList<int> seconds;
        std::optional<int> count;
        QList<int> sizes;
    };
    const QList<Case> cases = {
        {{}, std::nullopt, {}},
        {{0, 2700}, std::nullopt, {2}},
        {{0, 2701}, std::nullopt, {1, 1}},
        {{0, 10, 9000, 9010, 20000}, 1, {5}},
        {{0, 5000}, 3, {1, 1}},
        {{0, 100, 5000, 5100}, 2, {2, 2}},
        {{0, 100, 200, 300}, 2, {1, 3}},  // equal gaps: the earlier is cut
        {{0, 100, 3000, 3100, 3200, 9000}, 3, {2, 3, 1}},
    };
    for (const Case& c : cases) {
        CardBoard board(clipsAt(c.seconds));
        board.setListingCount(c.count);
        EXPECT_EQ(groupSizes(board), c.sizes) << c.seconds.size() << " clips, count " << c.count.value_or(0);
    }
}

// Numbering runs in card order and starts again in each listing. Clips 0 to 5 form the first
// listing and 6 and 7 the second, because 8950 seconds lie between them. Rejecting clip 3 drops
// its K, so clip 4 moves up to K_03, while clip 6 starts over at K_01. PB counts apart from K, and
// clips 5 and 7 have no tag and so no entry.
TEST(CardBoardTest, numbersCodesPerListingAndPerSubCodeLeavingOutRejectedAndUntaggedClips)
{
    CardBoard board(clipsAt({0, 10, 20, 30, 40, 50, 9000, 9010}));
    board.assign({"K", {}}, {url(0), url(1)});
    board.assign(CardBoard::subCodePick("PB"), {url(2)});
    board.assign({"K", {}}, {url(3), url(4)});
    board.toggleRejection({url(3)});
    board.assign({"K", {}}, {url(6)});
    const QHash<QString, QString> expected = {
        {url(0), "K_01"}, {url(1), "K_02"}, {url(2), "PB_01"}, {url(4), "K_03"}, {url(6), "K_01"},
    };
    EXPECT_EQ(board.codePreview(), expected);
    // A sub-code pick carries its zone too, here the first letter of the sub-code.
    EXPECT_EQ(board.pick(url(2)), (CardBoard::ZonePick{"P", QString("PB")}));
    EXPECT_EQ(CardBoard::subCodePick("RT").zone, "R");
}

TEST(CardBoardTest, tagsAndRejectionsExcludeEachOther)
{
    CardBoard board(clipsAt({0, 10, 20}));
    board.assign(CardBoard::subCodePick("LD"), {url(0)});
    // Both clips are kept at this point, so the toggle rejects both; clip 0 also loses its LD.
    board.toggleRejection({url(0), url(1)});
    EXPECT_TRUE(board.isRejected(url(0)));
    EXPECT_FALSE(board.pick(url(0))) << "rejecting drops the tag";
    board.toggleRejection({url(0)});
    EXPECT_FALSE(board.isRejected(url(0)));
    EXPECT_FALSE(board.pick(url(0))) << "keeping again does not bring the tag back";
    board.assign({"E", {}}, {url(1)});
    EXPECT_FALSE(board.isRejected(url(1))) << "tagging keeps a rejected clip";
    EXPECT_EQ(board.keepers().size(), 3);
    // Clip 1 was tagged E just before, so both clips are keepers again and the toggle rejects the
    // pair.
    board.toggleRejection({url(2), url(1)});
    EXPECT_EQ(board.rejectedCount(), 2);
}

// The anchor is the clip a Shift range starts from. Plain and Ctrl clicks move it, even a Ctrl
// click that deselects, while a Shift click leaves it in place and adds its range to the
// selection. So after Ctrl on 4 and on 0, Shift on 2 adds 0 to 2 and keeps 4.
TEST(CardBoardTest, clicksSelectWithCtrlAddingAndShiftRanging)
{
    struct Click {
        int clip;
        Qt::KeyboardModifiers modifiers;
    };
    struct Case {
        const char* name;
        QList<Click> clicks;
        QList<int> selected;
        std::optional<qsizetype> anchor;
    };
    const QList<Case> cases = {
        {"plain", {{1, {}}, {3, {}}}, {3}, 3},
        {"ctrl adds", {{1, {}}, {3, Qt::ControlModifier}}, {1, 3}, 3},
        {"ctrl removes and moves the anchor", {{1, {}}, {3, Qt::ControlModifier}, {1, Qt::ControlModifier}}, {3}, 1},
        {"shift ranges across groups", {{1, {}}, {4, Qt::ShiftModifier}}, {1, 2, 3, 4}, 1},
        {"shift backwards keeps earlier", {{4, Qt::ControlModifier}, {0, Qt::ControlModifier}, {2, Qt::ShiftModifier}}, {0, 1, 2, 4}, 0},
        {"shift without anchor is plain", {{2, Qt::ShiftModifier}}, {2}, 2},
        {"ctrl wins over shift", {{0, {}}, {3, Qt::ControlModifier | Qt::ShiftModifier}}, {0, 3}, 3},
        {"unknown clip changes nothing", {{1, {}}}, {1}, 1},
    };
    for (const Case& c : cases) {
        CardBoard board(clipsAt({0, 10, 9000, 9010, 9020}));
        for (const Click& click : c.clicks)
            board.select(url(click.clip), click.modifiers);
        // Runs after the clicks of each case: a plain click on a url the board does not hold must
        // neither clear the selection nor move the anchor.
        board.select(QStringLiteral("/elsewhere.jpg"), {});
        QSet<QString> expected;
        for (int i : c.selected)
            expected.insert(url(i));
        EXPECT_EQ(board.selection(), expected) << c.name;
        EXPECT_EQ(board.anchorIndex(), c.anchor) << c.name;
    }
}

// The return value tells the caller whether the board used the key. Keys that act need a
// selection, and letters match in either case: "k" tags K. Return and digits come back unhandled.
TEST(CardBoardTest, keysTagRejectAndClearTheSelection)
{
    struct Case {
        const char* name;
        bool selectFirst;
        int key;
        QString text;
        bool handled;
        std::optional<QString> zone;
        bool rejected;
    };
    const QList<Case> cases = {
        {"zone letter", true, Qt::Key_K, "k", true, QString("K"), false},
        {"variant letter", true, Qt::Key_R, "R", true, QString("R"), false},
        {"not a zone letter", true, Qt::Key_H, "h", false, std::nullopt, false},
        {"letter without selection", false, Qt::Key_K, "k", false, std::nullopt, false},
        {"delete rejects", true, Qt::Key_Delete, "", true, std::nullopt, true},
        {"backspace rejects", true, Qt::Key_Backspace, "\b", true, std::nullopt, true},
        {"delete without selection", false, Qt::Key_Delete, "", false, std::nullopt, false},
        {"digit", true, Qt::Key_1, "1", false, std::nullopt, false},
        {"return", true, Qt::Key_Return, "\r", false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        CardBoard board(clipsAt({0, 10}));
        // The tag on clip 1 stands beside the selection and must not leak into what is read for
        // clip 0.
        board.assign(CardBoard::subCodePick("PC"), {url(1)});
        board.assign({"A", {}}, {url(0)});
        // Clearing the A leaves clip 0 untagged, so a zone found afterwards can come just from the
        // key.
        board.clearZone({url(0)});
        if (c.selectFirst)
            board.select(url(0), {});
        EXPECT_EQ(board.handleKey(c.key, c.text), c.handled) << c.name;
        // Reads the zone behind has_value, because rejected and untagged clips have no pick to
        // dereference.
        EXPECT_EQ(board.pick(url(0)).has_value() ? std::optional(board.pick(url(0))->zone) : std::nullopt, c.zone) << c.name;
        EXPECT_EQ(board.isRejected(url(0)), c.rejected) << c.name;
    }
}

// Two Delete presses, as a held key sends them, cancel out and leave the clip kept. Escape empties
// the selection but not the anchor, so the later Shift click on 3 still ranges from 1.
TEST(CardBoardTest, heldDeleteTogglesAndEscapeKeepsTheAnchor)
{
    CardBoard board(clipsAt({0, 10, 20, 30}));
    board.select(url(1), {});
    board.assign(CardBoard::subCodePick("PB"), {url(1)});
    EXPECT_TRUE(board.handleKey(Qt::Key_D, "d"));
    EXPECT_EQ(board.pick(url(1)), (CardBoard::ZonePick{"D", std::nullopt})) << "a letter replaces a sub-code";
    board.handleKey(Qt::Key_Delete, {});
    board.handleKey(Qt::Key_Delete, {});
    EXPECT_FALSE(board.isRejected(url(1)));
    EXPECT_TRUE(board.handleKey(Qt::Key_Escape, {}));
    EXPECT_TRUE(board.selection().isEmpty());
    board.select(url(3), Qt::ShiftModifier);
    EXPECT_EQ(board.selection(), (QSet<QString>{url(1), url(2), url(3)}));
}

// Once the stage is copying, select and handleKey leave the board as it was, but assign still
// works. Clip 1 is not in the frozen selection, so menuTargets returns it alone and it gets K_01.
TEST(CardBoardTest, afterCuratingClicksAndKeysChangeNothingButTheMenuStillTags)
{
    CardBoard board(clipsAt({0, 10}));
    board.select(url(0), {});
    board.setStage(CardStage::copying());
    board.select(url(1), {});
    EXPECT_FALSE(board.handleKey(Qt::Key_Delete, {}));
    EXPECT_FALSE(board.handleKey(Qt::Key_K, "k"));
    EXPECT_EQ(board.selection(), QSet<QString>{url(0)});
    board.assign({"K", {}}, board.menuTargets(url(1)));
    EXPECT_EQ(board.codePreview().value(url(1)), "K_01");
}

TEST(CardBoardTest, theMenuActsOnTheWholeSelectionOnlyFromOneOfItsClips)
{
    CardBoard board(clipsAt({0, 10, 20}));
    board.select(url(2), {});
    board.select(url(0), Qt::ControlModifier);
    // The targets come in card order, though clip 2 was selected first.
    EXPECT_EQ(board.menuTargets(url(2)), (QStringList{url(0), url(2)}));
    EXPECT_EQ(board.menuTargets(url(1)), QStringList{url(1)});
    board.select(url(1), {});
    EXPECT_EQ(board.menuTargets(url(1)), QStringList{url(1)});
}

// A typed name belongs to the group's first shot, not to the group's position, so it survives
// regrouping. It is trimmed, and a blank one falls back to the default name.
TEST(CardBoardTest, namesFollowTheFirstShotOfTheirGroup)
{
    CardBoard board(clipsAt({0, 10, 9000}));
    QList<CardBoard::Group> groups = board.groups();
    board.setTypedName(groups[1], "  Oak Street  ");
    EXPECT_EQ(board.name(groups[1]), "Oak Street");
    board.setTypedName(groups[0], "   ");
    EXPECT_EQ(board.name(groups[0]), board.defaultName(groups[0]));
    EXPECT_TRUE(board.defaultName(groups[0]).startsWith("Card "));
    // One group now starts at clip 0, whose name was blank, so the default shows. "Oak Street"
    // stays stored for clip 2 until a group starts there again.
    board.setListingCount(1);
    EXPECT_EQ(board.name(board.groups()[0]), board.defaultName(groups[0]));
    board.setListingCount(std::nullopt);
    EXPECT_EQ(board.name(board.groups()[1]), "Oak Street") << "the name comes back with its group";
}

// One failure is enough for trouble, however many files matched. The trouble headline counts
// failures rather than files, and five names are shortened to three and an ellipsis.
TEST(CardStageTest, headlinesNameTheOutcome)
{
    EXPECT_EQ(CardStage::outcome(4, {}).headline(), "4 files verified in the library — SAFE TO FORMAT the card.");
    EXPECT_EQ(CardStage::outcome(4, {"a.mov", "b.jpg"}).headline(), "2 copies did NOT verify — keep the card! (a.mov, b.jpg)");
    EXPECT_EQ(CardStage::outcome(9, {"a", "b", "c", "d", "e"}).headline(), "5 copies did NOT verify — keep the card! (a, b, c…)");
    EXPECT_EQ(CardStage::outcome(9, {"a"}).kind, CardStage::Kind::trouble);
}
