/*
 * Drives the whole settings window and the onboarding sheet the way a user does, by tab changes,
 * typing and key presses, and compares some of the pages with committed pictures. Tests that need
 * stored keys or a budget set them first, then call make(), which builds and shows a window from
 * the fixture's context. showTab switches the page and lets the window settle before anything is
 * measured or photographed. Waits with a time limit cover pages that load their keys after they
 * appear.
 */
#include "Features/Settings/SettingsWindow.h"

#include "Features/Settings/ApiKeysTab.h"
#include "Features/Settings/KeyStepPage.h"
#include "Features/Settings/OnboardingSheet.h"
#include "Features/Settings/SettingsFixture.h"
#include "Features/Settings/YouTab.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QLineEdit>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// The ground behind each shot. It is part of the compared picture, so a new colour means new
// reference pictures.
const QColor kWindow(30, 30, 30);

QString reference(const char* name)
{
    return QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) + QString::fromUtf8(name));
}

// Holds one window at a time, so a test can close it and call make() again for a fresh one against
// the same store.
class SettingsWindowTest : public SettingsFixture {
protected:
    std::unique_ptr<SettingsWindow> window = nullptr;

    SettingsWindow& make()
    {
        // The new window is built before the assignment destroys the old one. Pointers to pages or
        // fields of the old window dangle from here on and must be looked up again.
        window = std::make_unique<SettingsWindow>(context());
        window->show();
        return *window;
    }
    void showTab(SettingsWindow::Tab tab)
    {
        window->setCurrent(tab);
        // The window takes its new height through queued layout events, so a size read without
        // this could still be that of the previous tab.
        QCoreApplication::processEvents();
    }
};

TEST_F(SettingsWindowTest, showsSixTabsInOrderAtOneWidthWithTheHeightOfTheTabShown)
{
    make();
    QStringList labels;
    for (int i = 0; i < window->tabBar()->count(); ++i)
        labels.append(window->tabBar()->tabText(i));
    EXPECT_EQ(labels, (QStringList{QStringLiteral("API Keys"), QStringLiteral("You"), QStringLiteral("General"),
                                   QStringLiteral("AI"), QStringLiteral("AI Controls"), QStringLiteral("Presets")}));
    // Holds the distinct heights only. Two or more entries prove that the height changes with the
    // tab, without fixing any pixel value.
    QSet<int> heights;
    for (int i = 0; i < window->tabBar()->count(); ++i) {
        showTab(SettingsWindow::Tab(i));
        EXPECT_EQ(window->width(), SettingsWindow::tabWidth) << i;
        EXPECT_FALSE(window->tabBar()->tabIcon(i).isNull()) << i;
        EXPECT_NE(window->page(SettingsWindow::Tab(i)), nullptr) << i;
        heights.insert(window->height());
    }
    EXPECT_GT(heights.size(), 1) << "the window's height follows the tab";
}

TEST_F(SettingsWindowTest, apiKeysTabLooksAsCommitted)
{
    keys->save(KeychainStore::Provider::fal, QStringLiteral("stored"));
    make();
    auto* tab = qobject_cast<ApiKeysTab*>(window->page(SettingsWindow::Tab::apiKeys));
    ASSERT_NE(tab, nullptr);
    // The tab is busy for a while after it is built; a shot taken then would not show its final
    // state.
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isBusy(), 10000);
    EXPECT_TRUE(matchesScreenshot(widgetShot(*window, kWindow), reference("SettingsApiKeys.png")));
}

TEST_F(SettingsWindowTest, generalTabLooksAsCommitted)
{
    ledger->setMonthlyBudget(50);
    make();
    showTab(SettingsWindow::Tab::general);
    EXPECT_TRUE(matchesScreenshot(widgetShot(*window, kWindow), reference("SettingsGeneral.png")));
}

TEST_F(SettingsWindowTest, onboardingPagesLookAsCommitted)
{
    OnboardingSheet sheet(context());
    sheet.show();
    const char* names[] = {"OnboardingWelcome.png", "OnboardingFal.png", "OnboardingElevenLabs.png",
                           "OnboardingFinish.png"};
    for (int page = 0; page < 4; ++page) {
        // keyPage() is null on a page that asks for no key, so the wait is skipped there.
        if (KeyStepPage* keyPage = sheet.keyPage())
            QTRY_VERIFY_WITH_TIMEOUT(keyPage->isLoaded(), 10000);
        QCoreApplication::processEvents();
        EXPECT_TRUE(matchesScreenshot(widgetShot(sheet, kWindow), reference(names[page]))) << names[page];
        sheet.next();
    }
}

// Escape and Ctrl+W close the window from any tab and any control that has no use for them;
// what was typed is in the store by then.
TEST_F(SettingsWindowTest, escapeAndCtrlWCloseTheWindowAndWhatWasTypedStaysInTheStore)
{
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        // The key's name is part of the text, giving "Dana Reyes Esc" and then "Dana Reyes
        // Ctrl+W". The second round thus cannot pass on the name the first one left in the store.
        const QString typed = QStringLiteral("Dana Reyes ") + QKeySequence(keys).toString();
        SCOPED_TRACE(typed.toStdString());
        make();
        showTab(SettingsWindow::Tab::you);
        auto* you = qobject_cast<YouTab*>(window->page(SettingsWindow::Tab::you));
        ASSERT_NE(you, nullptr);
        QLineEdit* name = you->lineField(QStringLiteral("Your name"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        // The field may already hold the name from the round before; with it selected, the typing
        // replaces it instead of adding to it.
        name->selectAll();
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(window->isVisible()) << "the key closes the window from a text field";
        EXPECT_EQ(store->userProfile().fullName, typed);

        // The first window is closed by now, so the tab bar case needs a new one.
        make();
        showTab(SettingsWindow::Tab::general);
        QTest::keyClick(window->tabBar(), keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(window->isVisible()) << "the key closes the window from the tab bar";
    }
}

// An open list takes Escape for itself: it closes, the window stays.
TEST_F(SettingsWindowTest, escapeInAnOpenListClosesTheListNotTheWindow)
{
    make();
    showTab(SettingsWindow::Tab::you);
    auto* you = qobject_cast<YouTab*>(window->page(SettingsWindow::Tab::you));
    ASSERT_NE(you, nullptr);
    QComboBox* role = you->rolePicker();
    role->showPopup();
    QWidget* list = role->view();
    // The list may take a moment to appear, and a key sent before that would not test an open
    // list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }));
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
