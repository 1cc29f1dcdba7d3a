/*
 * Covers two points around starting a render: the question asked when paid clips meet a spent
 * monthly budget, and the toolbar's render button while a render runs. The budget check gets a
 * request and a function to go on with; it either calls that function at once or opens a message
 * box whose buttons decide. The ledger supplies the budget and the month's spending, and a fake
 * clock and fake renderer keep time and progress under the test's control.
 */
#include "Features/ProjectEditor/RenderBudgetCheck.h"

#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "Features/ProjectEditor/EditorToolbar.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/FakeFilmRenderer.h"
#include "support/FakeVideoGenerator.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace RenderBudgetCheckTesting {

// Only visible boxes count, since a box that was answered may remain a child of the window for a
// while. Returns null when no question is open.
QMessageBox* openAlert(QWidget& window)
{
    for (QMessageBox* box : window.findChildren<QMessageBox*>())
        if (box->isVisible())
            return box;
    return nullptr;
}

void press(QMessageBox* box, const QString& text)
{
    // Button texts may carry a "&" for the keyboard shortcut, so it is removed before comparing.
    // The function returns right after the click, as the click can close the box whose buttons are
    // being walked.
    for (QAbstractButton* button : box->buttons())
        if (QString(button->text()).remove(u'&') == text)
            return button->click();
    ADD_FAILURE() << "no button " << text.toStdString();
}

class RenderBudgetCheckTest : public ::testing::Test {
protected:
    RenderBudgetCheckTest()
    {
        window.resize(400, 300);
        window.show();
        ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/m/a.jpg"), MediaKind::still);
        still.clipEngine = MotionEngine::aiCinematic;
        // The request counts as paid because its cut holds an AI still and it has a generator. The
        // ledger then gets one entry of 20.0 at the fake clock's present time, so it falls in the
        // current month.
        paid.project.photos = {still};
        paid.project.horizontalCut = QList<QUuid>{still.id};
        paid.presets = {SharePreset::all().first()};
        paid.klingGenerator = std::make_shared<FakeVideoGenerator>();
        SpendEntry spent{QUuid::createUuid(), paid.project.id, SpendProvider::fal, QStringLiteral("AI Cinematic clip"),
                         20.0, clock->now(), false, std::nullopt};
        ledger.append(spent);
    }

    // The order of these members matters: the ledger is built from the root's defaults and the
    // clock, so both must be declared before it.
    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    SpendLedger ledger{root.defaults(), QString(), clock};
    QWidget window;
    RenderRequest paid;
    int proceeded = 0;
    std::function<void()> proceed = [this] { ++proceeded; };
};

TEST_F(RenderBudgetCheckTest, goesOnAtOnceUnlessPaidClipsMeetASpentBudget)
{
    const RenderCoordinator::BudgetCheck check = RenderBudgetCheck::make(ledger, &window);
    RenderRequest unpaid = paid;
    // The photos stay the same, AI still included; without a generator the request can't buy a
    // clip.
    unpaid.klingGenerator.reset();
    // Reaching the budget is enough to ask: with 20.0 spent, a budget of 20.01 passes and 20.0
    // does not. The unpaid request passes even at 5.0, so spending alone never asks.
    const struct {
        const char* title;
        std::optional<double> budget;
        const RenderRequest* request;
        bool asks;
    } cases[] = {
        {"no budget", std::nullopt, &paid, false},
        {"budget left", 20.01, &paid, false},
        {"budget reached", 20.0, &paid, true},
        {"nothing paid, far over", 5.0, &unpaid, false},
    };
    for (const auto& c : cases) {
        proceeded = 0;
        ledger.setMonthlyBudget(c.budget);
        // The check returns while the box is still open. The count is therefore 0 at first and
        // becomes 1 only when "Render anyway" is pressed.
        check(*c.request, proceed);
        QMessageBox* box = openAlert(window);
        EXPECT_EQ(box != nullptr, c.asks) << c.title;
        EXPECT_EQ(proceeded, c.asks ? 0 : 1) << c.title;
        if (box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Over your monthly budget"));
            press(box, QStringLiteral("Render anyway"));
            EXPECT_EQ(proceeded, 1) << c.title;
        }
    }
    ledger.setMonthlyBudget(1.0);
    proceeded = 0;
    check(paid, proceed);
    ASSERT_NE(openAlert(window), nullptr);
    // Cancel must drop the request for good, so the function to go on with is never called.
    press(openAlert(window), QStringLiteral("Cancel"));
    EXPECT_EQ(proceeded, 0);
}

// Gives the test below a suite name of its own while the editor's setup comes from the shared
// fixture.
class EditorRenderControlTest : public EditorViewFixture {};

TEST_F(EditorRenderControlTest, theRenderControlIsOffWhileTheCoordinatorRenders)
{
    addMedia(MediaKind::still, true);
    ProjectEditorView& view = open();
    view.setRenderingAvailable(true);
    SpendLedger ledger(root.defaults(), QString(), std::make_shared<FakeClock>());
    FakeFilmRenderer films;
    RenderCoordinator::Services services = RenderCoordinator::Services::builtIn();
    services.pipeline = films.pipeline();
    // Replaces the built-in telemetry with a function that does nothing, so the test reports no
    // events.
    services.telemetry = [](const QString&, const QMap<QString, QString>&, std::optional<double>) {};
    RenderCoordinator coordinator(ledger, services);
    view.setRenderCoordinator(&coordinator);
    EXPECT_EQ(view.renderCoordinator(), &coordinator);
    EXPECT_TRUE(view.toolbar()->renderButton()->isEnabled());

    const SharePreset preset = SharePreset::all().first();
    RenderRequest request;
    request.presets = {preset};
    RenderJob job;
    job.photos = {RenderJob::Photo::make(QUuid::createUuid(), QStringLiteral("/m/a.jpg"), MediaKind::still, QString())};
    job.fileTag = preset.fileTag;
    request.jobsByPreset.insert(preset, job);
    // A held job doesn't finish until it is released, which leaves time to look at the button
    // during the render. It has to be scripted before start.
    films.script(preset.fileTag, {.held = true});
    coordinator.start(request);
    EXPECT_FALSE(view.toolbar()->renderButton()->isEnabled());
    EXPECT_TRUE(view.actions()->isRendering());

    films.release(preset.fileTag);
    // The end of the render is reported through the event loop, so the test waits for the
    // coordinator before it looks at the button again.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !coordinator.isRendering(); }));
    EXPECT_TRUE(view.toolbar()->renderButton()->isEnabled());
    EXPECT_FALSE(view.actions()->isRendering());
}

}  // namespace RenderBudgetCheckTesting
