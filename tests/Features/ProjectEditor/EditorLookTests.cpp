/*
 * Draws the whole editor at a fixed size and compares it with stored reference pictures. Each test
 * prepares a listing, calls open() and then looksAs(), which needs the editor that open() makes
 * and lets layouts and background work finish before taking the picture that counts.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "Platform/Tasks.h"
#include "support/HolidayScope.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QCoreApplication>
#include <QDir>

namespace {

class EditorLookTest : public EditorViewFixture {
protected:
    // The style is applied before a test body can open the editor, so its widgets are made under
    // it.
    EditorLookTest() { AppStyle::apply(); }

    ::testing::AssertionResult looksAs(const char* reference)
    {
        editor->resize(1000, 560);
        editor->show();
        QCoreApplication::processEvents();  // the layouts settle
        // The first drawing asks for the tiles' posters; they come back before the picture is taken.
        widgetShot(*editor, QColor(30, 30, 30));
        // Each round waits for the tasks, then delivers their results; delivered events may start
        // further tasks, hence several rounds.
        for (int round = 0; round < 3; ++round) {
            Tasks::shared().waitForAll();
            QCoreApplication::processEvents();
        }
        return matchesScreenshot(widgetShot(*editor, QColor(30, 30, 30)),
                                 QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) +
                                                 QString::fromLatin1(reference)));
    }

    HolidayScope plainDay{std::nullopt};
};

}  // namespace

TEST_F(EditorLookTest, inventoryLooksAsItsReferencePicture)
{
    addMedia(MediaKind::still, false);
    host.write(listing.id, [](Project& project) { project.beds = QStringLiteral("3"); });
    open();
    EXPECT_TRUE(looksAs("EditorInventory.png"));
}

TEST_F(EditorLookTest, cinemaWithItsNudgeLooksAsItsReferencePicture)
{
    addMedia(MediaKind::still, true);
    addMedia(MediaKind::still, true);
    addMedia(MediaKind::video, true);
    // Stored before open(), because the editor picks its starting tab then.
    root.defaults().setString(EditorDefaultsKey::lastGridTab, QStringLiteral("horizontal"));
    open();
    EXPECT_TRUE(looksAs("EditorCinemaNudge.png"));
}
