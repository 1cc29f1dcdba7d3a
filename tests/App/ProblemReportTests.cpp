/*
 * Hands ProblemReport::send a callback that plays the part of the mail program and checks both
 * outcomes. A refused link yields a visible alert whose copy button puts the whole draft on the
 * clipboard, and an accepted link yields a null pointer.
 */
#include "App/ProblemReport.h"

#include "support/TempAppRoot.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ProblemReport, withoutAMailProgramTheAlertSaysSoAndCopiesTheDraft)
{
    TempAppRoot root;
    root.defaults().setString(QStringLiteral("supportEmailAddress"), QStringLiteral("help@example.com"));
    // Emptied first, so the text compared at the end can only have come from the click.
    QGuiApplication::clipboard()->clear();
    QUrl asked;
    std::unique_ptr<QMessageBox> alert(ProblemReport::send(nullptr, [&](const QUrl& url) {
        asked = url;
        return false;
    }));
    EXPECT_TRUE(asked.toString().startsWith("mailto:help@example.com?subject=")) << asked.toString().toStdString();
    ASSERT_NE(alert, nullptr);
    // Were this attribute set, closing the box on the click would let Qt delete it while the
    // unique_ptr still owns it and the last checks still read it.
    alert->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->text(), "No mail program opened the problem report.");
    EXPECT_EQ(alert->informativeText(), "Copy the report and send it to help@example.com.");
    EXPECT_TRUE(alert->detailedText().startsWith("To: help@example.com\nSubject: Quintara problem report\n\n"))
        << alert->detailedText().toStdString();

    QAbstractButton* copy = nullptr;
    for (QAbstractButton* button : alert->buttons())
        if (button->text() == "Copy Report")
            copy = button;
    ASSERT_NE(copy, nullptr);
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), alert->detailedText());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("diagnostics (no keys, files, or photos included)"));
}

TEST(ProblemReport, aDraftTheMailProgramTookNeedsNoAlert)
{
    TempAppRoot root;
    int opened = 0;
    // The counter becomes 1, which converts to true, so this one lambda both accepts the link and
    // counts the call.
    EXPECT_EQ(ProblemReport::send(nullptr, [&](const QUrl&) { return ++opened; }), nullptr);
    EXPECT_EQ(opened, 1);
}

}  // namespace
