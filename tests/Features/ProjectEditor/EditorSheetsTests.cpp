/*
 * Checks how EditorSheets turns requests in the editor state into sheets, alerts, an overlay and a
 * toast, and how closing them withdraws the request. A test changes the state through ask(), the
 * fake target reports the edit, and follow() brings the windows in line. Sheets that belong to
 * other parts go through Openers: the opener receives a Closed callback, and the request stays
 * raised until that is called. The tests hold these callbacks themselves, so they decide when a
 * sheet closes.
 */
#include "Features/Shared/BudgetGate.h"
#include "Features/ProjectEditor/BusyOverlay.h"
#include "Features/ProjectEditor/EditorSheets.h"
#include "Features/ProjectEditor/EditorToast.h"
#include "Features/ProjectEditor/FakeEditorTarget.h"
#include "Features/ProjectEditor/ToastTimeout.h"
#include "Features/Shared/NameInputSheet.h"
#include "Store/ProjectStore.h"
#include "support/TempAppRoot.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Qt may put a shortcut ampersand into a button's text, so it is removed from a copy before
// comparing. Answers null when no button matches.
QAbstractButton* sheetButton(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* candidate : box->buttons())
        if (QString(candidate->text()).remove(u'&') == text)
            return candidate;
    return nullptr;
}

class EditorSheetsTest : public ::testing::Test {
protected:
    EditorSheetsTest()
    {
        editor.resize(700, 500);
        // A child widget counts as visible only while its parent is shown, and the tests below ask
        // isVisible().
        editor.show();
        // Every reported edit makes the sheets follow the state, so a test needs to call follow()
        // itself only when something other than the state has changed.
        target.onEdit = [this] { sheets.follow(); };
    }

    void ask(const std::function<void(EditorState&)>& change) { target.editState(change); }
    // Null for a missing dialog as well as for one of another kind, so one assertion after the
    // call covers both.
    NameInputSheet* nameSheet(QDialog* dialog) { return qobject_cast<NameInputSheet*>(dialog); }

    TempAppRoot root;
    // Members are built in this order and destroyed in reverse: the store needs the root's folder
    // and defaults, and sheets, declared last, goes before the target, store and editor it was
    // given.
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    FakeEditorTarget target;
    QWidget editor;
    EditorSheets sheets{target, store, nullptr, &editor};
};

TEST_F(EditorSheetsTest, savePresetAddsATrimmedPresetAtTheEnd)
{
    ask([](EditorState& state) { state.showSavePresetSheet = true; });
    NameInputSheet* sheet = nameSheet(sheets.savePresetSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Save Preset"));
    EXPECT_EQ(sheet->field()->placeholderText(), QStringLiteral("Preset name (e.g. \"Luxury slow pace\")"));
    EXPECT_EQ(sheet->field()->text(), QString());
    sheet->field()->setText(QStringLiteral("  Luxury slow pace "));
    // Return in the field has to save, just as calling save() does in the next test.
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    ASSERT_EQ(store.presets().size(), 1);
    EXPECT_EQ(store.presets().last().name, QStringLiteral("Luxury slow pace"));
    EXPECT_FALSE(target.editor.showSavePresetSheet) << "closing puts the request back";
}

TEST_F(EditorSheetsTest, theCustomLabelOpensWithTheCurrentLabelAndRefusesBlanks)
{
    // Set before the request, because the field takes its text when the sheet opens.
    target.project->headlineLabel = QStringLiteral("Just Listed");
    ask([](EditorState& state) { state.showCustomLabelSheet = true; });
    NameInputSheet* sheet = nameSheet(sheets.customLabelSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("Just Listed"));
    sheet->field()->setText(QStringLiteral("   "));
    // Three spaces count as blank: the sheet stays open, the old label is kept, and the same sheet
    // can then save a proper one.
    sheet->save();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(target.project->headlineLabel, QStringLiteral("Just Listed"));
    sheet->field()->setText(QStringLiteral("Price Improved"));
    sheet->save();
    EXPECT_EQ(target.project->headlineLabel, QStringLiteral("Price Improved"));
    EXPECT_FALSE(target.editor.showCustomLabelSheet);
}

TEST_F(EditorSheetsTest, aSheetOfAnotherPartWaitsForItsOpenerAndItsClosingPutsTheRequestBack)
{
    ask([](EditorState& state) { state.showPreflightSheet = true; });
    EXPECT_TRUE(target.editor.showPreflightSheet) << "unanswered while nothing can show it";

    QList<Project> reviewed;
    EditorSheets::Closed close;
    EditorSheets::Openers openers;
    openers.preflight = [&](const Project& listing, EditorSheets::Closed closed) {
        reviewed.append(listing);
        // Keep the callback instead of calling it, which leaves the sheet open as far as
        // EditorSheets knows.
        close = std::move(closed);
    };
    sheets.setOpeners(openers);
    // Setting openers is not an edit of the state, so the waiting request is picked up by an
    // explicit follow().
    sheets.follow();
    ASSERT_EQ(reviewed.size(), 1);
    EXPECT_EQ(reviewed[0], *target.project);
    // The request is still raised here, so only the knowledge that the sheet is open prevents a
    // second handover.
    sheets.follow();
    EXPECT_EQ(reviewed.size(), 1) << "handed over once while it is open";
    EXPECT_TRUE(target.editor.showPreflightSheet);
    close();
    EXPECT_FALSE(target.editor.showPreflightSheet);
    close();
    EXPECT_FALSE(target.editor.showPreflightSheet) << "a second closing changes nothing";
}

TEST_F(EditorSheetsTest, renderAnywayOpensTheSheetForTheLaneAlreadyChosen)
{
    // What one call of the opener received, kept so that the first and second opening can be
    // compared.
    struct Opened {
        QUuid id;
        RenderFormatLane lane;
        bool autoPreview;
        bool overBudgetAllowed;
    };
    QList<Opened> opened;
    // One callback for each opened sheet, in order of opening.
    QList<EditorSheets::Closed> closers;
    EditorSheets::Openers openers;
    openers.renderSheet = [&](const QUuid& id, RenderFormatLane lane, bool autoPreview, bool overBudgetAllowed,
                              EditorSheets::Closed closed) {
        opened.append({id, lane, autoPreview, overBudgetAllowed});
        closers.append(std::move(closed));
    };
    sheets.setOpeners(openers);
    ask([](EditorState& state) {
        state.renderLane = RenderFormatLane::ririv;
        state.showBudgetWarning = true;
    });
    QMessageBox* alert = sheets.budgetAlert();
    ASSERT_NE(alert, nullptr);
    // The expected text comes from BudgetGate itself, so its wording is not repeated here.
    EXPECT_EQ(alert->text(), BudgetGate::warningMessage(std::nullopt, 0));
    // The warning alone must open nothing; the sheet waits for the answer.
    EXPECT_TRUE(opened.isEmpty());
    sheetButton(alert, QStringLiteral("Render anyway"))->click();
    EXPECT_FALSE(target.editor.showBudgetWarning);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].id, target.project->id);
    EXPECT_EQ(opened[0].lane, RenderFormatLane::ririv);
    EXPECT_FALSE(opened[0].autoPreview);
    EXPECT_TRUE(opened[0].overBudgetAllowed) << "the sheet's render is not asked about the budget again";

    // A sheet opened by another road later carries no such answer.
    closers.takeFirst()();
    // The first sheet had to be closed above, since a request is not handed over again while its
    // sheet is open. The permission given for that one must not carry over.
    ask([](EditorState& state) { state.showRenderSheet = true; });
    ASSERT_EQ(opened.size(), 2);
    EXPECT_FALSE(opened[1].overBudgetAllowed);
}

TEST_F(EditorSheetsTest, messageAlertsClearTheirMessageWhenTheyClose)
{
    ask([](EditorState& state) {
        state.addMediaMessage = QStringLiteral("Added 3 items.");
        state.aiError = QStringLiteral("The assistant is not connected.");
    });
    // Both messages were set in one edit, and each gets its own alert without holding back the
    // other.
    ASSERT_NE(sheets.mediaAddedAlert(), nullptr);
    ASSERT_NE(sheets.errorAlert(), nullptr);
    EXPECT_EQ(sheets.mediaAddedAlert()->text(), QStringLiteral("Added 3 items."));
    EXPECT_EQ(sheets.errorAlert()->text(), QStringLiteral("The assistant is not connected."));
    // Closing without pressing a button must clear the message too, and each alert clears only its
    // own.
    sheets.mediaAddedAlert()->done(QDialog::Rejected);
    sheets.errorAlert()->done(QDialog::Rejected);
    EXPECT_EQ(target.editor.addMediaMessage, std::nullopt);
    EXPECT_EQ(target.editor.aiError, std::nullopt);
}

TEST_F(EditorSheetsTest, theSmartTrimCountsTheEditingCutsVideosAndSendsNothingForNone)
{
    int runs = 0;
    EditorSheets::Openers openers;
    openers.runSmartTrim = [&] { ++runs; };
    sheets.setOpeners(openers);
    ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/m/walk.mov"), MediaKind::video);
    ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/m/a.jpg"), MediaKind::still);
    target.project->photos = {clip, still};
    // Only the vertical cut is filled. It holds one video and one still, so it counts 1, while the
    // horizontal cut counts 0.
    target.project->verticalCut = QList<QUuid>{clip.id, still.id};
    EXPECT_EQ(EditorSheets::cutVideoCount(*target.project, RenderFormat::vertical9x16), 1);
    EXPECT_EQ(EditorSheets::cutVideoCount(*target.project, RenderFormat::horizontal16x9), 0);

    ask([](EditorState& state) { state.showSmartTrimConfirm = true; });
    ASSERT_NE(sheets.smartTrimAlert(), nullptr);
    // A fresh editor edits the horizontal cut, which has no videos here, although the listing
    // itself does.
    EXPECT_TRUE(sheets.smartTrimAlert()->text().startsWith(QStringLiteral("Claude will analyze 0 clips")));
    sheetButton(sheets.smartTrimAlert(), QStringLiteral("Run"))->click();
    // With nothing to analyze, Run does not reach the opener, but the request is still withdrawn.
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(target.editor.showSmartTrimConfirm);

    ask([](EditorState& state) {
        // Choosing the vertical tab changes the editing format, so the count is now 1 and the text
        // uses the singular "clip".
        state.selectGridTab(GridTab::vertical);
        state.showSmartTrimConfirm = true;
    });
    EXPECT_TRUE(sheets.smartTrimAlert()->text().startsWith(QStringLiteral("Claude will analyze 1 clip and")));
    sheetButton(sheets.smartTrimAlert(), QStringLiteral("Run"))->click();
    EXPECT_EQ(runs, 1);
}

TEST_F(EditorSheetsTest, theOverlayAndTheToastFollowTheirState)
{
    int stops = 0;
    EditorSheets::Openers openers;
    openers.stopWaiting = [&] { ++stops; };
    sheets.setOpeners(openers);
    ask([](EditorState& state) { state.aiBusyMessage = QStringLiteral("Sequencing walkthrough…"); });
    EXPECT_TRUE(sheets.busyOverlay()->isVisible());
    // Escape on the overlay asks the owner to stop waiting. The opener here only counts, so the
    // message is cleared separately below.
    QTest::keyClick(sheets.busyOverlay(), Qt::Key_Escape);
    EXPECT_EQ(stops, 1);
    ask([](EditorState& state) { state.aiBusyMessage.reset(); });
    EXPECT_FALSE(sheets.busyOverlay()->isVisible());

    ask([](EditorState& state) {
        state.aiToast = QStringLiteral("Trimmed 2 clips");
        ++state.aiToastToken;
    });
    EXPECT_EQ(sheets.toast()->message(), QStringLiteral("Trimmed 2 clips"));
    // Once the showing time is over, the message must be gone from the state as well, not just
    // hidden on screen.
    runShowingTimeOut(*sheets.toast());
    EXPECT_FALSE(target.editor.aiToast) << "the toast clears its own message";
    EXPECT_FALSE(sheets.toast()->isVisible());
}

}  // namespace
