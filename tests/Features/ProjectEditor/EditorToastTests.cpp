#include "Features/ProjectEditor/EditorToast.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(EditorToast, aNewerToastKeepsItsFullTimeAndTheClicksPassThrough)
{
    QWidget editor;
    editor.resize(480, 320);
    editor.show();
    EditorToast toast(&editor);
    QSignalSpy expired(&toast, &EditorToast::expired);
    toast.setShowingTime(std::chrono::milliseconds(300));
    toast.show(QStringLiteral("Trimmed 3 clips"));
    EXPECT_TRUE(toast.isVisible());
    EXPECT_TRUE(toast.testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::qWait(200);
    toast.show(QStringLiteral("Camera moves chosen"));
    QTest::qWait(200);
    EXPECT_EQ(toast.message(), QStringLiteral("Camera moves chosen")) << "the first timer leaves the newer toast alone";
    EXPECT_TRUE(toast.isVisible());
    EXPECT_TRUE(expired.isEmpty());
    EXPECT_LE(toast.geometry().bottom(), editor.height() - EditorToast::bottomMargin);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toast.message(); }, 2000));
    EXPECT_FALSE(toast.isVisible());
    EXPECT_EQ(expired.size(), 1);
}

}  // namespace
