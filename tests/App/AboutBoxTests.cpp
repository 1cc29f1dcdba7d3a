/*
 * Checks the About box's text against the version and the linked libraries, then shows the dialog
 * over a window and closes it with Escape.
 */
#include "App/AboutBox.h"

#include "Platform/LibraryVersions.h"
#include "Version.h"

#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(AboutBoxTest, showsTheVersionAndEachLibraryWithItsLicenceAsPlainTextAndEscapeClosesIt)
{
    const QString text = AboutBox::text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Quintara, version " QUINTARA_VERSION "\n"))) << text.toStdString();
    for (const LibraryVersions::Library& library : LibraryVersions::linked())
        EXPECT_TRUE(text.contains(QStringLiteral("%1 %2 — %3").arg(library.name, library.version, library.licence)))
            << library.name.toStdString();

    QWidget window;
    window.show();
    QMessageBox* box = AboutBox::show(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About Quintara"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), text);
    // Escape may delete the box as well as hide it. The guarded pointer turns null when that
    // happens, so the wait below accepts either outcome without touching a deleted object.
    QPointer<QMessageBox> alive(box);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive || !alive->isVisible(); }));
}

}  // namespace
