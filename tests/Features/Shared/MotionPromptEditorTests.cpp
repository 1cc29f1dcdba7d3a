/*
 * Drives the motion prompt sheet against a real store and checks what it shows and what it writes.
 * The fixture puts one listing with one still into the store and opens the sheet on their ids; the
 * tests then type or click and read the still back. The camera text and the safe base together
 * form the preview. Save stores the trimmed text as a custom move, and Reset returns the still to
 * the automatic one. The store is the shared state: a change made there reaches an open sheet, and
 * a still removed from it is not written again.
 */
#include "Features/Shared/MotionPromptEditor.h"

#include "Services/VideoGenerator/MotionPromptBuilder.h"
#include "Store/ProjectStore.h"
#include "support/TempAppRoot.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Expected for the automatic style on a still named Kitchen_02.jpg, and for the custom style when
// its text is null or empty.
const QString kitchenClause =
    QStringLiteral("Slow smooth camera push-in toward the island, with subtle camera parallax.");

class MotionPromptEditorTest : public ::testing::Test {
protected:
    // Declared before the store, which is built from its defaults and path, so it is also
    // destroyed after it.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    QWidget window;
    QUuid listingID;
    QUuid stillID;

    // A listing with one still named like a kitchen shot, changed as the case needs.
    void addStill(MotionStyle style, std::optional<QString> custom, QList<LivingElement> living = {})
    {
        // The ids are kept because the sheet is opened with them and not with the objects.
        Project listing = Project::make(QStringLiteral("Oak"), QStringLiteral("1 Oak St"));
        ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/shoot/Kitchen_02.jpg"));
        still.motionStyle = style;
        still.customMotionPrompt = std::move(custom);
        still.livingElements = std::move(living);
        listingID = listing.id;
        stillID = still.id;
        listing.photos.append(still);
        // Replaces the whole list, so a second call in one test leaves just the new still for
        // stored() to find.
        store.setProjects({listing});
    }

    std::unique_ptr<MotionPromptEditor> open()
    {
        window.resize(700, 700);
        window.show();
        // The window is the parent, but the caller owns the sheet; deleting it first takes it off
        // the window's list of children.
        auto editor = std::make_unique<MotionPromptEditor>(store, listingID, stillID, &window);
        editor->open();
        return editor;
    }

    // Reads the store afresh and returns a copy, so a result taken earlier does not follow later
    // saves. It needs a listing with at least one still.
    ProjectPhoto stored() const { return store.projects().first().photos.first(); }
};

TEST_F(MotionPromptEditorTest, opensWithTheCameraTextTheStillWouldSend)
{
    // A preset style ignores a leftover custom text, and the custom style shows its text
    // untrimmed. Null and empty custom texts both fall back to the clause for the kitchen name.
    const struct {
        MotionStyle style;
        std::optional<QString> custom;
        QString shown;
    } cases[] = {
        {MotionStyle::auto_, std::nullopt, kitchenClause},
        {MotionStyle::tiltDown, QStringLiteral("ignored"), QStringLiteral("Slow smooth tilt downward.")},
        {MotionStyle::custom, QStringLiteral("  Drift past the island \n"), QStringLiteral("  Drift past the island \n")},
        {MotionStyle::custom, QString(), kitchenClause},
        {MotionStyle::custom, std::nullopt, kitchenClause},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        addStill(c.style, c.custom);
        const auto editor = open();
        EXPECT_EQ(editor->cameraEditor()->toPlainText(), c.shown);
        // The preview trims what the editor shows: "  Drift past the island \n" becomes "Drift
        // past the island", one space, then the safe base.
        EXPECT_EQ(editor->previewBlock()->text(), c.shown.trimmed() + u' ' + MotionPromptBuilder::safeBase({}));
        EXPECT_TRUE(editor->saveButton()->isEnabled());
    }
}

TEST_F(MotionPromptEditorTest, isAFixedSizeWindowModalSheet)
{
    addStill(MotionStyle::auto_, std::nullopt);
    const auto editor = open();
    EXPECT_EQ(editor->size(), QSize(540, 560));
    // Equal limits are what keep the user from resizing the sheet.
    EXPECT_EQ(editor->minimumSize(), editor->maximumSize());
    EXPECT_EQ(editor->windowModality(), Qt::WindowModal);
}

TEST_F(MotionPromptEditorTest, saveIsDisabledForABlankCameraTextAndThePreviewIsTheSafeBaseAlone)
{
    // Spaces and a tab are not an empty text: they are shown as stored and do not fall back to the
    // automatic clause.
    addStill(MotionStyle::custom, QStringLiteral("   \t "));
    const auto editor = open();
    EXPECT_EQ(editor->cameraEditor()->toPlainText(), QStringLiteral("   \t "));
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_EQ(editor->previewBlock()->text(), MotionPromptBuilder::safeBase({}));

    // The button follows the text as it changes, in both directions, not just the state at
    // opening.
    editor->cameraEditor()->setPlainText(QStringLiteral("Orbit"));
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    editor->cameraEditor()->clear();
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_EQ(editor->previewBlock()->text(), MotionPromptBuilder::safeBase({}));

    // Neither the disabled button nor a direct call stores anything.
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    // Goes round the disabled button, so save() has to refuse a blank text by itself.
    editor->save();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(stored().motionStyle, MotionStyle::custom);
    EXPECT_EQ(stored().customMotionPrompt, QStringLiteral("   \t "));
}

TEST_F(MotionPromptEditorTest, savingStoresTheTrimmedTextAsACustomMove)
{
    addStill(MotionStyle::auto_, std::nullopt, {LivingElement::water});
    const auto editor = open();
    const QString water = QStringLiteral("the water surface shimmers and ripples gently");
    EXPECT_TRUE(editor->lockedBlock()->text().contains(water));
    // The locked block is the safe base for the still's living elements, so water adds its own
    // sentence there.
    EXPECT_EQ(editor->lockedBlock()->text(), MotionPromptBuilder::safeBase({LivingElement::water}));

    editor->cameraEditor()->setPlainText(QStringLiteral("\n  Push toward the window  "));
    // The preview trims while the editor keeps the line break and spaces, so typing is not
    // disturbed.
    EXPECT_EQ(editor->previewBlock()->text(),
              QStringLiteral("Push toward the window ") + MotionPromptBuilder::safeBase({LivingElement::water}));
    EXPECT_TRUE(editor->previewBlock()->text().contains(water));
    EXPECT_EQ(editor->cameraEditor()->toPlainText(), QStringLiteral("\n  Push toward the window  "));

    // A change of the still made elsewhere shows in the locked base but leaves the typed text.
    Project listing = store.projects().first();
    // Both fields change at once: the sheet must take up the first and must not let the second
    // overwrite the typed text.
    listing.photos.first().livingElements = {LivingElement::fireplace};
    listing.photos.first().customMotionPrompt = QStringLiteral("Elsewhere");
    store.setProjects({listing});
    EXPECT_EQ(editor->lockedBlock()->text(), MotionPromptBuilder::safeBase({LivingElement::fireplace}));
    EXPECT_EQ(editor->cameraEditor()->toPlainText(), QStringLiteral("\n  Push toward the window  "));

    QSignalSpy changes(&store, &ProjectStore::projectsChanged);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    // One click on Save emits the signal twice, so listeners run two times for a single save.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(stored().motionStyle, MotionStyle::custom);
    EXPECT_EQ(stored().customMotionPrompt, QStringLiteral("Push toward the window"));
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(MotionPromptEditorTest, savingAnUnchangedAutomaticClauseKeepsThePromptSent)
{
    addStill(MotionStyle::auto_, std::nullopt);
    // The prompt of the automatic style, taken before the sheet opens, to be compared with the one
    // after saving.
    const QString before = MotionPromptBuilder::fullPrompt(MotionStyle::auto_, std::nullopt,
                                                           QStringLiteral("Kitchen_02.jpg"), {});
    const auto editor = open();
    editor->save();
    EXPECT_EQ(stored().motionStyle, MotionStyle::custom);
    EXPECT_EQ(stored().customMotionPrompt, kitchenClause);
    // The style is now custom with the clause as its text, yet the full prompt must come out the
    // same, character for character.
    EXPECT_EQ(MotionPromptBuilder::fullPrompt(stored().motionStyle, stored().customMotionPrompt,
                                              QStringLiteral("Kitchen_02.jpg"), {}),
              before);
}

TEST_F(MotionPromptEditorTest, resetGivesTheStillBackItsAutomaticClauseAndCancelWritesNothing)
{
    addStill(MotionStyle::custom, QStringLiteral("Orbit slowly"));
    auto editor = open();
    editor->cameraEditor()->setPlainText(QStringLiteral("Something else"));
    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(stored().customMotionPrompt, QStringLiteral("Orbit slowly"));

    // Assigning destroys the cancelled sheet and leaves a new one that starts from the stored
    // text.
    editor = open();
    QTest::mouseClick(editor->resetButton(), Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(stored().motionStyle, MotionStyle::auto_);
    // Null, not an empty string: Reset clears the custom text altogether.
    EXPECT_EQ(stored().customMotionPrompt, std::nullopt);
}

TEST_F(MotionPromptEditorTest, aStillDeletedWhileOpenIsLeftAloneAndTheSheetStays)
{
    addStill(MotionStyle::auto_, std::nullopt);
    const auto editor = open();
    Project listing = store.projects().first();
    // The listing stays and just its still goes, so the sheet's listing id remains valid while its
    // still id finds nothing.
    listing.photos.clear();
    store.setProjects({listing});

    // Made after the removal, so that change is not counted and zero means neither button wrote.
    QSignalSpy changes(&store, &ProjectStore::projectsChanged);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    QTest::mouseClick(editor->resetButton(), Qt::LeftButton);
    // Save and Reset close the sheet when they succeed; here it stays open, and Cancel is still
    // the way out.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(store.projects().first().photos.isEmpty());
    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
}

}  // namespace
