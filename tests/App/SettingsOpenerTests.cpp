/*
 * Checks that a SettingsOpener attached to a real MainWindow keeps one settings window however it
 * is asked for, and shows onboarding until it has been completed once. The fixture builds the
 * store, ledger, tasks and fake keyring, and make() joins them to a shown window. A test that
 * needs onboarding to count as done must set its default before calling make().
 */
#include "App/SettingsOpener.h"

#include "App/MainWindow.h"
#include "Features/Settings/FakeKeyring.h"
#include "Features/Settings/OnboardingSheet.h"
#include "Features/Settings/SettingsWindow.h"
#include "Platform/Tasks.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"
#include "support/TempAppRoot.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class SettingsOpenerTest : public ::testing::Test {
protected:
    // Runs before any member is destroyed, so no background task is left using the store, ledger
    // or keyring.
    ~SettingsOpenerTest() override { tasks.waitForAll(); }

    SettingsOpener& make()
    {
        window = std::make_unique<MainWindow>(store);
        opener = new SettingsOpener({store, ledger, root.defaults(), tasks, store.clock(), keys, {}, {}}, *window);
        window->show();
        return *opener;
    }

    // Declared first because the store and ledger are built from its defaults, and so destroyed
    // last.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    SpendLedger ledger{root.defaults(), QString(), store.clock()};
    Tasks tasks{1};
    std::shared_ptr<FakeKeyring> keys = std::make_shared<FakeKeyring>();
    std::unique_ptr<MainWindow> window;
    SettingsOpener* opener = nullptr;
};

TEST_F(SettingsOpenerTest, everyAskForSettingsRaisesTheOneWindow)
{
    root.defaults().setBool(OnboardingSheet::completedKey, true);
    make();
    EXPECT_EQ(opener->settingsWindow(), nullptr);
    emit window->settingsRequested();
    SettingsWindow* first = opener->settingsWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // Closing must only hide the window: the same pointer is expected back, visible, from the menu
    // action.
    first->close();
    window->menuActions().settings->trigger();
    EXPECT_EQ(opener->settingsWindow(), first) << "Ctrl+, reopens the same window";
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(window->menuActions().settings->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
}

TEST_F(SettingsOpenerTest, onboardingShowsOverTheWindowUntilItIsFinishedOnce)
{
    make();
    opener->presentOnboarding();
    OnboardingSheet* sheet = opener->onboarding();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->parentWidget(), window.get());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    sheet->startCreating();
    EXPECT_FALSE(window->wantsOnboarding());
    EXPECT_EQ(root.defaults().boolValue(OnboardingSheet::completedKey), true);
    // The sheet goes away only once events have been processed, so this polls; the sheet pointer
    // must not be used afterwards.
    QTRY_VERIFY(opener->onboarding() == nullptr);
    opener->presentOnboarding();
    EXPECT_EQ(opener->onboarding(), nullptr);
}

}  // namespace
