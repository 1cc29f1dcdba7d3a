/*
 * Checks what the editor's actions do when a command, a toolbar action or a change of state sets
 * them off: adding media, exporting photos, asking before an over-budget render, and showing
 * alerts. Pickers, the revealer and the render sheet are replaced by functions, so no system
 * dialog opens and the tests see what would have been passed on. Results are read from the
 * editor's state and from the alerts that mirror it.
 */
#include "Features/Shell/AppCommands.h"
#include "Features/Shell/CommandBus.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorToolbar.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "Features/ProjectEditor/MediaAdder.h"
#include "Features/ProjectEditor/StillsExporter.h"
#include "Platform/AccessSession.h"
#include "Services/Library/ListingLibrary.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class EditorActionsTest : public EditorViewFixture {
protected:
    // The editor and any running tasks must end here, while the library, clock and ledger still
    // exist. Those members go before the base class, which holds the editor, so leaving it to the
    // base would let the editor outlive what it uses.
    ~EditorActionsTest() override
    {
        editor.reset();
        Tasks::shared().waitForAll();
    }

    // A listing whose widescreen film makes an AI clip of its one still.
    void useAI()
    {
        host.open(listing.id);
        host.write(listing.id, [](Project& project) {
            ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/media/a.jpg"), MediaKind::still);
            // The AI engine on an item that is in the cut is what makes this listing count as
            // using AI.
            still.clipEngine = MotionEngine::aiCinematic;
            project.photos = {still};
            project.horizontalCut = QList<QUuid>{still.id};
        });
    }

    ListingLibrary library{store};
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    SpendLedger ledger{root.defaults(), root.path(), clock};
};

TEST_F(EditorActionsTest, addMediaFromTheMenuAddsThePickedFileTellsTheResultAndRenewsFolderAccess)
{
    ProjectEditorView& view = open();
    EditorActions& actions = *view.actions();
    EXPECT_EQ(actions.mediaAdder(), nullptr) << "nothing to add with until the window gives its library";
    // Posted while there is no media adder: it must pass without harm, and the count of one item
    // below shows that it added nothing.
    CommandBus::shared().post(CommandName::addMedia);

    actions.setLibrary(&library);
    const QString photo = MediaFixtures::writeJpeg(root.filePath(QStringLiteral("Shoot/porch.jpg")), {16, 12});
    // Has a video's extension but only filler bytes, so it is picked like any file and then fails
    // to be read.
    const QString broken = root.writeFile(QStringLiteral("Shoot/clip3.mp4"), QByteArray(4096, 'x'));
    actions.mediaAdder()->setPicker([&](QWidget*) { return QStringList{photo, broken}; });
    // Holding the old session keeps it alive, so the new one cannot reuse its address and look
    // equal in the comparison below.
    const std::shared_ptr<AccessSession> before = view.state().folderAccess;
    CommandBus::shared().post(CommandName::addMedia);

    // Adding finishes later than the command, and the message marks its end.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return view.state().addMediaMessage.has_value(); }));
    ASSERT_EQ(view.listing()->photos.size(), 1) << "the file that cannot be read is left out";
    const QString told = view.state().addMediaMessage.value_or(QString());
    // Only the start is compared, since the reason after the colon is not fixed here.
    EXPECT_TRUE(told.startsWith(QStringLiteral("Added 1 item. Skipped 1: 1 unreadable.\n\nclip3.mp4 cannot be read: ")))
        << told.toStdString();
    ASSERT_NE(actions.sheets()->mediaAddedAlert(), nullptr);
    EXPECT_EQ(actions.sheets()->mediaAddedAlert()->text(), told);
    EXPECT_TRUE(actions.sheets()->mediaAddedAlert()->isVisible());
    EXPECT_NE(view.state().folderAccess, before) << "access now covers the new file's place";
    ASSERT_NE(view.state().folderAccess, nullptr);
}

TEST_F(EditorActionsTest, exportPhotosFromTheToolbarTellsTheResultInTheSameAlert)
{
    addMedia(MediaKind::still, false);
    // Points the item at a real image on disk, because the export has to read it.
    host.write(listing.id, [&](Project& project) {
        project.photos[0].path = MediaFixtures::writeJpeg(root.filePath(QStringLiteral("Shoot/a.jpg")), {16, 12});
    });
    ProjectEditorView& view = open();
    StillsExporter& exporter = *view.actions()->stillsExporter();
    const QString out = root.filePath(QStringLiteral("Out"));
    QDir().mkpath(out);
    exporter.setFolderPicker([&](QWidget*) { return out; });
    // Does nothing, so the test opens no file manager.
    exporter.setRevealer([](const QString&) {});
    view.toolbar()->exportPhotosAction()->trigger();
    StoreFixtures::drain();
    EXPECT_EQ(view.state().addMediaMessage, QStringLiteral("Exported 1 photo to “Out”"));
    EXPECT_TRUE(QFileInfo::exists(QDir(out).filePath(QStringLiteral("Harbor View — 01.jpg"))));
}

TEST_F(EditorActionsTest, renderingAListingThatUsesAIAsksFirstOnceTheMonthsBudgetIsSpent)
{
    useAI();
    // Three entries of $0.15 make $0.45, exactly the budget: reaching it already counts as spent.
    ledger.setMonthlyBudget(0.45);
    for (int i = 0; i < 3; ++i)
        ledger.append({QUuid::createUuid(), listing.id, SpendProvider::fal, QStringLiteral("clip"), 0.15,
                       clock->now(), false, std::nullopt});
    ProjectEditorView& view = open();
    view.actions()->setLedger(&ledger);
    QList<RenderFormatLane> opened;
    QList<bool> allowed;
    EditorSheets::Closed closeSheet;
    EditorSheets::Openers openers;
    // Records each opening and keeps the closing callback, so the test can end the sheet itself
    // when it is ready.
    openers.renderSheet = [&](const QUuid&, RenderFormatLane lane, bool, bool overBudgetAllowed,
                              EditorSheets::Closed closed) {
        opened.append(lane);
        allowed.append(overBudgetAllowed);
        closeSheet = std::move(closed);
    };
    view.actions()->setOpeners(openers);

    emit view.toolbar()->renderRequested(RenderFormatLane::ririv);
    // The lane is stored before the question is answered, so a later "Render anyway" knows what to
    // render.
    EXPECT_EQ(view.state().renderLane, RenderFormatLane::ririv);
    ASSERT_NE(view.actions()->sheets()->budgetAlert(), nullptr);
    EXPECT_TRUE(opened.isEmpty());
    // Cancelling must clear the flag as well; the second request below then raises a fresh alert.
    view.actions()->sheets()->budgetAlert()->done(QDialog::Rejected);
    EXPECT_FALSE(view.state().showBudgetWarning);
    EXPECT_TRUE(opened.isEmpty()) << "cancelled";

    // "Render anyway" opens the sheet with the answer given, so its render is not asked again.
    emit view.toolbar()->renderRequested(RenderFormatLane::ririv);
    QMessageBox* alert = view.actions()->sheets()->budgetAlert();
    ASSERT_NE(alert, nullptr);
    for (QAbstractButton* button : alert->buttons())
        if (button->text() == QStringLiteral("Render anyway"))
            button->click();
    // Compares the whole list, so the cancelled first request is shown to have opened nothing
    // later either.
    ASSERT_EQ(opened, QList<RenderFormatLane>{RenderFormatLane::ririv});
    EXPECT_EQ(allowed, QList<bool>{true});
    ASSERT_TRUE(closeSheet);
    // Reports the sheet as closed before another render is requested.
    closeSheet();
    opened.clear();
    allowed.clear();

    // $0.45 spent against $0.46 leaves one cent, so no question is asked. The earlier consent must
    // not carry over, hence false.
    ledger.setMonthlyBudget(0.46);
    CommandBus::shared().post(CommandName::renderCurrent);
    EXPECT_EQ(opened, QList<RenderFormatLane>{RenderFormatLane::horizontal}) << "a cent left opens the sheet";
    EXPECT_EQ(allowed, QList<bool>{false}) << "nothing was answered for this one";
}

TEST_F(EditorActionsTest, anEditorThatGoesTakesItsOpenAlertsWithoutAnsweringThem)
{
    ProjectEditorView& view = open();
    // Setting the state is enough to open both alerts; no action has to run.
    view.editState([](EditorState& state) {
        state.addMediaMessage = QStringLiteral("Added 2 items.");
        state.showBudgetWarning = true;
    });
    // A QPointer turns null when its object is destroyed, so it can be checked after the editor is
    // gone.
    QPointer<QMessageBox> added = view.actions()->sheets()->mediaAddedAlert();
    QPointer<QMessageBox> budget = view.actions()->sheets()->budgetAlert();
    ASSERT_TRUE(added && budget);
    editor.reset();
    EXPECT_TRUE(added.isNull());
    EXPECT_TRUE(budget.isNull());
}

}  // namespace
