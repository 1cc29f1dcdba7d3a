/*
 * Plays scripted drags over a five-item listing and checks the resulting order, captions and undo
 * steps. dragTile stores a script and starts the drag; the runner calls the script while the
 * session is live, so tileDragEntered and the drops reach it mid-drag. Once dragTile returns the
 * session has ended, and the tests then look at the history.
 */
#include "Features/MediaGrid/Editing/GridDragSession.h"

#include "GridEditFixture.h"
#include "Platform/TextForms.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// The platform's drag replaced by a script of what the pointer does before the drag ends.
class GridDragSessionTest : public GridEditFixture {
protected:
    // The script has to be stored before startTileDrag, which runs it through the session's
    // runner; it stays set until the next drag replaces it.
    void dragTile(char item, bool onCaption, const std::function<void()>& whileDragging)
    {
        during = whileDragging;
        EXPECT_TRUE(drag.startTileDrag(at(item), onCaption));
    }

    QStringList payloads;
    std::function<void()> during;
    QMimeData text;  // what a drop carries; never read
    // The runner owns the payload and deletes it before the script plays, so drops in the script
    // pass `text` instead.
    GridDragSession drag{listing, surface, nullptr, [this](QMimeData* payload) {
                             payloads.append(payload->text());
                             delete payload;
                             if (during)
                                 during();
                         }};
};

}  // namespace

TEST_F(GridDragSessionTest, oneDragOverManyTilesIsOneReorderStepThatUndoAndRedoAlternate)
{
    dragTile('a', false, [this] {
        // Entering a tile moves a past it: bacde after b, bcade after c, bcdae after d.
        for (const char passed : {'b', 'c', 'd'})
            drag.tileDragEntered(at(passed), text);
        EXPECT_EQ(master(), "bcdae");
        EXPECT_EQ(drag.draggedTile(), at('a'));
        EXPECT_TRUE(drag.tileDropped(at('d'), text));
    });
    EXPECT_EQ(payloads, QStringList{TextForms::uuidText(at('a'))});
    EXPECT_EQ(drag.draggedTile(), std::nullopt);

    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Reorder"));
    undo.undo();
    EXPECT_EQ(master(), "abcde");
    // An empty history after one undo shows that the three moves were recorded together.
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(master(), "bcdae");
    undo.undo();
    EXPECT_EQ(master(), "abcde");
}

TEST_F(GridDragSessionTest, aDragBackToWhereItBeganOrOverASortedGridLeavesNoStep)
{
    dragTile('a', false, [this] {
        drag.tileDragEntered(at('b'), text);
        drag.tileDragEntered(at('b'), text);  // back over b: a lands before it again
        EXPECT_EQ(master(), "abcde");
        EXPECT_TRUE(drag.gapDropped(text));
    });
    EXPECT_FALSE(undo.canUndo());

    // With a virtual display order, entering e writes nothing to the master order, so no step
    // arises.
    surface.virtualOrder = true;
    dragTile('a', false, [this] { drag.tileDragEntered(at('e'), text); });
    EXPECT_EQ(master(), "abcde");
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(GridDragSessionTest, aDragEndingOutsideTheGridCommitsThenAndNothingStaysPending)
{
    select("bc");
    // b belongs to the selection, so c travels with it and abcde becomes adebc. No drop is
    // scripted, yet the step is recorded.
    dragTile('b', false, [this] { drag.tileDragEntered(at('e'), text); });  // then Escape
    EXPECT_EQ(master(), "adebc");
    EXPECT_EQ(drag.draggedTile(), std::nullopt);
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Reorder"));

    // Text from another program: taken on a tile and changing nothing, refused in a gap.
    EXPECT_TRUE(drag.tileDropped(at('a'), text));
    EXPECT_FALSE(drag.gapDropped(text));
    undo.undo();
    EXPECT_EQ(master(), "abcde");
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(GridDragSessionTest, aCaptionDroppedOnAnotherTileSwapsTextAndSubtitleAsOneStep)
{
    // The curated format selects the fields that swap: the vertical ones trade places, while b's
    // horizontal "Wide" stays put.
    surface.editInputs = curating(RenderFormat::ririv9x16);
    edit([](Project& project) {
        project.photos[0].verticalOverlayText = QStringLiteral("Kitchen");
        project.photos[1].verticalOverlaySubtitle = QStringLiteral("Quartz tops");
        project.photos[1].horizontalOverlayText = QStringLiteral("Wide");
    });

    dragTile('a', true, [this] {
        drag.tileDragEntered(at('c'), text);  // a caption moves no tile
        drag.tileDropped(at('b'), text);
    });
    EXPECT_EQ(payloads, QStringList{QStringLiteral("caption-") + TextForms::uuidText(at('a'))});
    const Project& now = stored();
    // The pair trades whole, empty halves included: a goes from Kitchen/none to none/Quartz tops,
    // and b the other way round.
    EXPECT_EQ(now.photos[0].verticalOverlayText, std::nullopt);
    EXPECT_EQ(now.photos[0].verticalOverlaySubtitle, QStringLiteral("Quartz tops"));
    EXPECT_EQ(now.photos[1].verticalOverlayText, QStringLiteral("Kitchen"));
    EXPECT_EQ(now.photos[1].verticalOverlaySubtitle, std::nullopt);
    EXPECT_EQ(now.photos[1].horizontalOverlayText, QStringLiteral("Wide"));
    EXPECT_EQ(master(), "abcde");
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Move Caption"));
    undo.undo();
    EXPECT_EQ(stored().photos[0].verticalOverlayText, QStringLiteral("Kitchen"));

    // Onto its own tile, or dropped in a gap and then text on a tile: nothing, and no step.
    dragTile('a', true, [this] { drag.tileDropped(at('a'), text); });
    dragTile('a', true, [this] { EXPECT_FALSE(drag.gapDropped(text)); });
    // Had the refused gap left the caption pending, this drop would move Kitchen to b.
    EXPECT_TRUE(drag.tileDropped(at('b'), text));
    EXPECT_EQ(stored().photos[0].verticalOverlayText, QStringLiteral("Kitchen"));
    EXPECT_FALSE(undo.canUndo());
}
