#include "Features/ProjectEditor/BusyOverlay.h"
#include "Features/ProjectEditor/EditorToast.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class EditorSurfacesTest : public ::testing::Test {
protected:
    EditorSurfacesTest()
    {
        auto* layout = new QVBoxLayout(&editor);
        layout->addWidget(button);
        editor.resize(480, 320);
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }

    QWidget editor;
    QPushButton* button = new QPushButton(QStringLiteral("Grid"));
    QSignalSpy clicks{button, &QPushButton::clicked};
};

TEST_F(EditorSurfacesTest, theBusyOverlaySwallowsClicksUntilItsMessageGoes)
{
    BusyOverlay overlay(&editor);
    overlay.setMessage(QStringLiteral("Sequencing walkthrough…"));
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.geometry(), editor.rect());
    EXPECT_EQ(overlay.messageLabel()->text(), QStringLiteral("Sequencing walkthrough…"));
    EXPECT_EQ(overlay.messageLabel()->textFormat(), Qt::PlainText);

    const QPoint onButton = button->mapTo(&editor, button->rect().center());
    QTest::mouseClick(editor.childAt(onButton), Qt::LeftButton, {}, editor.childAt(onButton)->mapFrom(&editor, onButton));
    EXPECT_TRUE(clicks.isEmpty()) << "the editor underneath is blocked";

    editor.resize(600, 400);
    EXPECT_EQ(overlay.geometry(), editor.rect()) << "follows the editor's size";

    overlay.setMessage(std::nullopt);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.message(), std::nullopt);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1) << "usable again";
}

TEST_F(EditorSurfacesTest, escapeOnTheBusyOverlayStopsTheWaitingAction)
{
    BusyOverlay overlay(&editor);
    int stops = 0;
    overlay.setOnStop([&] { ++stops; });
    overlay.setMessage(QStringLiteral("Choosing camera moves…"));
    QTest::keyClick(&overlay, Qt::Key_Return);
    EXPECT_EQ(stops, 0);
    QTest::keyClick(&overlay, Qt::Key_Escape);
    EXPECT_EQ(stops, 1);
}

TEST_F(EditorSurfacesTest, aNewerToastKeepsItsFullTime)
{
    EditorToast toast(&editor);
    toast.setShowingTime(std::chrono::milliseconds(300));
    toast.show(QStringLiteral("Trimmed 3 clips"));
    EXPECT_TRUE(toast.isVisible());
    EXPECT_TRUE(toast.testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::qWait(200);
    toast.show(QStringLiteral("Camera moves chosen"));
    QTest::qWait(200);
    EXPECT_EQ(toast.message(), QStringLiteral("Camera moves chosen")) << "the first timer leaves the newer toast alone";
    EXPECT_TRUE(toast.isVisible());
    EXPECT_LE(toast.geometry().bottom(), editor.height() - EditorToast::bottomMargin);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toast.message(); }, 2000));
    EXPECT_FALSE(toast.isVisible());
}

}  // namespace
