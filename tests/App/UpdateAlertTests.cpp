/*
 * Checks the message boxes that UpdateAlert::show() opens for an outcome, by finding them among
 * the application's top-level widgets. The cases run in one test and share that widget list, so an
 * alert is destroyed before the next show(); otherwise takeAlert() could return the old one.
 */
#include "App/UpdateAlert.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The alert that the last show() opened, taken over by the test.
std::unique_ptr<QMessageBox> takeAlert()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            // The unique_ptr becomes the owner here, so closing the box must no longer delete it
            // as well.
            box->setAttribute(Qt::WA_DeleteOnClose, false);
            return std::unique_ptr<QMessageBox>(box);
        }
    return nullptr;
}

TEST(UpdateAlertTest, tellsWhereTheVerifiedFileIsOrWhyTheCheckFailed)
{
    UpdateAlert::show(std::optional<Updater::Offer>(Updater::Offer{QStringLiteral("9.0.0"), QStringLiteral("/u/Updates/Q.tar.gz"), {}}));
    auto offer = takeAlert();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->text(), QStringLiteral("Quintara 9.0.0 is available."));
    EXPECT_TRUE(offer->informativeText().contains(QStringLiteral("/u/Updates/Q.tar.gz")));
    // One matching button is enough, whatever its place in the list.
    bool opensFolder = false;
    for (QAbstractButton* button : offer->buttons())
        opensFolder |= button->text() == QStringLiteral("Show in Folder");
    EXPECT_TRUE(opensFolder);
    offer.reset();

    UpdateAlert::show(std::unexpected(UpdateError{UpdateError::Code::downloadSignatureInvalid, {}}));
    auto failure = takeAlert();
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->informativeText().startsWith(UpdateError{UpdateError::Code::downloadSignatureInvalid, {}}.description()));
    EXPECT_TRUE(failure->informativeText().endsWith(QStringLiteral("Nothing was changed.")));
    failure.reset();

    // A cancelled check opens no box, so takeAlert() finds nothing visible and returns null.
    UpdateAlert::show(std::unexpected(UpdateError{UpdateError::Code::cancelled, {}}));
    EXPECT_EQ(takeAlert(), nullptr);
}

}  // namespace
