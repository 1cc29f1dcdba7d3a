/*
 * Tests the header, the footer and the credits banner of the clip batch as plain widgets, with no
 * queue or store behind them. A test fills a context struct, hands it over with setContext(), and
 * reads the texts, the enabled buttons and the signals that follow; some states are also compared
 * with stored screenshots. The helpers find buttons and labels by their exact text, so a changed
 * wording shows up as a missing widget.
 */
#include "Features/ClipSetup/Batch/ClipBatchFooterBar.h"
#include "Features/ClipSetup/Batch/ClipBatchHeaderBar.h"
#include "Features/ClipSetup/Batch/ClipCreditsBanner.h"

#include "Features/Shell/AppStyle.h"
#include "support/HolidayScope.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/TextFit.h"
#include "support/WidgetShot.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The screenshots lie beside the fixtures folder and not in it, so the path goes one level up and
// cleanPath() then folds the ".." away.
QString batchShotPath(const char* name)
{
    return QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) + QString::fromLatin1(name));
}

// Drawn once the layout has taken the new texts, over the window colour the widget would sit on.
QImage batchShot(QWidget& widget)
{
    QApplication::processEvents();
    return widgetShot(widget, widget.palette().color(QPalette::Window));
}

// Takes the first button with exactly this text, hidden ones included, and gives null when there
// is none.
QPushButton* batchButton(QWidget& parent, const QString& text)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Looks at labels and buttons alike. isVisibleTo() asks whether the widget would be seen if the
// parent were shown, so a text hidden by the bar itself is not found even though the widget still
// exists.
bool batchShows(QWidget& parent, const QString& text)
{
    for (QLabel* label : parent.findChildren<QLabel*>())
        if (label->text() == text && label->isVisibleTo(&parent))
            return true;
    for (QAbstractButton* button : parent.findChildren<QAbstractButton*>())
        if (button->text() == text && button->isVisibleTo(&parent))
            return true;
    return false;
}

TEST(ClipBatchBarsTest, UnderTheProgramsLookTheHeadersButtonsShowTheirTextsWhole)
{
    // Comes before the look is applied and lasts to the end of the test, so the widths are
    // measured on a day without a holiday.
    HolidayScope plainDay(std::nullopt);
    AppStyle::apply();
    ClipBatchHeaderBar header;
    header.resize(900, 90);
    ClipBatchHeaderBar::Context ai;
    ai.units = 3;
    ai.cutHasAI = true;
    ai.engine = MotionEngine::aiCinematic;
    ai.clipUnits = 3;
    ai.canPlan = true;
    ai.tier = KlingQuality::pro;
    header.setContext(ai);
    header.show();
    QApplication::processEvents();
    // Hidden buttons are passed over, as the layout need not give them room for their text.
    for (QAbstractButton* button : header.findChildren<QAbstractButton*>())
        if (button->isVisible()) {
            EXPECT_TRUE(showsTextWhole(*button));
        }
}

TEST(ClipBatchBarsTest, HeaderShowsTierAndCountOnlyForAICuts)
{
    ClipBatchHeaderBar header;
    header.resize(900, 90);
    ClipBatchHeaderBar::Context studio;
    studio.units = 3;
    header.setContext(studio);
    header.show();
    EXPECT_TRUE(batchShows(header, QStringLiteral("Cinema · Zivado Veziva")));
    EXPECT_FALSE(batchShows(header, QStringLiteral("Pro · 1080p")));
    EXPECT_FALSE(batchShows(header, QStringLiteral("0/3 ready")));
    EXPECT_TRUE(matchesScreenshot(batchShot(header), batchShotPath("ClipBatchHeaderStudio.png"), 64));

    // Starts from the studio context, so the differences that follow are the fields set here.
    ClipBatchHeaderBar::Context ai = studio;
    ai.cutHasAI = true;
    ai.engine = MotionEngine::aiCinematic;
    ai.clipUnits = 3;
    ai.ready = 3;
    ai.canPlan = true;
    ai.tier = KlingQuality::pro;
    header.setContext(ai);
    EXPECT_TRUE(batchShows(header, QStringLiteral("Pro · 1080p")));
    EXPECT_TRUE(batchShows(header, QStringLiteral("3/3 ready")));
    EXPECT_TRUE(matchesScreenshot(batchShot(header), batchShotPath("ClipBatchHeaderAI.png"), 64));

    // A locally drawn shot renders no clip: a mixed cut whose one AI clip is in reads all ready.
    ClipBatchHeaderBar::Context mixed = ai;
    // Of three shots one is an AI clip and it is ready, so the header reads "1/1 ready" and not
    // "1/3 ready": the count is over clipUnits, not units.
    mixed.units = 3;
    mixed.clipUnits = 1;
    mixed.ready = 1;
    header.setContext(mixed);
    EXPECT_TRUE(batchShows(header, QStringLiteral("1/1 ready")));
    header.setContext(ai);

    // Set up after the context is back on the AI cut, so the spy sees just the click on the tier
    // button.
    QSignalSpy tier(&header, &ClipBatchHeaderBar::tierChosen);
    for (QToolButton* button : header.findChildren<QToolButton*>())
        if (button->text() == QStringLiteral("Ultra · 4K"))
            button->click();
    ASSERT_EQ(tier.count(), 1);
    EXPECT_EQ(tier.first().first().value<KlingQuality>(), KlingQuality::ultra4K);

    // Preparing and planning are both on, and the button shows the planning text and is disabled.
    ai.preparing = true;
    ai.planning = true;
    header.setContext(ai);
    EXPECT_TRUE(batchShows(header, QStringLiteral("Planning…")));
    EXPECT_FALSE(batchButton(header, QStringLiteral("Planning…"))->isEnabled());

    // A context with no units hides the planning button and the engine choice, as there is no shot
    // to apply them to.
    ClipBatchHeaderBar::Context empty;
    header.setContext(empty);
    EXPECT_FALSE(batchShows(header, QStringLiteral("Let AI choose")));
    EXPECT_FALSE(batchShows(header, QStringLiteral("Engines")));
}

TEST(ClipBatchBarsTest, FooterOffersTheBatchActionsOfTheCut)
{
    ClipBatchFooterBar footer;
    // Fixed before any context is set, so costs read as "$1.26" on every machine.
    footer.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    footer.resize(1100, 70);
    ClipBatchFooterBar::Context studio;
    studio.anyUnit = true;
    footer.setContext(studio);
    footer.show();
    EXPECT_TRUE(batchShows(footer, QStringLiteral("Zivado Veziva previews are free and on-device.")));
    EXPECT_FALSE(batchShows(footer, QStringLiteral("Export Clips…")));
    EXPECT_TRUE(batchButton(footer, QStringLiteral("Prepare All · $0"))->isEnabled());
    EXPECT_TRUE(matchesScreenshot(batchShot(footer), batchShotPath("ClipBatchFooterStudio.png"), 64));

    ClipBatchFooterBar::Context ai = studio;
    ai.status.cutHasAI = true;
    ai.status.videoKeyUsable = true;
    ai.pending = 3;
    // The button's label joins both numbers: three pending clips and their total of 1.26, not the
    // price of one.
    ai.pendingCostUSD = 1.26;
    ai.queueActive = true;
    ai.promoteStatus = QStringLiteral("Exported 2 clips to “<b>Oak</b>”");
    footer.setContext(ai);
    QPushButton* fabricate = batchButton(footer, QStringLiteral("Fabricate All (3) ≈ $1.26"));
    ASSERT_TRUE(fabricate);
    EXPECT_TRUE(fabricate->isEnabled());
    EXPECT_TRUE(batchShows(footer, QStringLiteral("Stop")));
    EXPECT_TRUE(batchShows(footer, QStringLiteral("Exported 2 clips to “<b>Oak</b>”")));  // as plain text
    EXPECT_TRUE(matchesScreenshot(batchShot(footer), batchShotPath("ClipBatchFooterAI.png"), 64));

    // The pointer to the Fabricate button is used again below, so changing the context has to
    // update that button and not replace it.
    ai.status.videoKeyUsable = false;
    ai.preparing = true;
    ai.prepareProgress = std::pair{2, 5};
    footer.setContext(ai);
    EXPECT_FALSE(fabricate->isEnabled());
    EXPECT_TRUE(batchShows(footer, QStringLiteral("Preparing 2/5…")));

    // Prepare All asks first, and only its own button goes ahead.
    ai.preparing = false;
    footer.setContext(ai);
    QSignalSpy confirmed(&footer, &ClipBatchFooterBar::prepareAllConfirmed);
    // The first round declines and the second accepts, so exactly one confirmation is expected at
    // the end.
    for (const bool accept : {false, true}) {
        // Has to be queued before the click. The click opens a modal box that runs its own event
        // loop and does not return until it is closed, and this timer fires inside that loop to
        // answer it.
        QTimer::singleShot(0, [accept] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            EXPECT_EQ(box->text(), ClipBatchFooterBar::prepareQuestion);
            // Comparing the match with accept picks the button: with true it is the one called
            // "Prepare All", with false the first one that is not.
            for (QAbstractButton* button : box->buttons())
                if ((button->text() == QStringLiteral("Prepare All")) == accept)
                    return button->click();
        });
        batchButton(footer, QStringLiteral("Prepare All · $0"))->click();
    }
    EXPECT_EQ(confirmed.count(), 1);
}

TEST(ClipBatchBarsTest, BannerChecksOnceAtATime)
{
    ClipCreditsBanner banner;
    banner.resize(900, 40);
    banner.setText(QStringLiteral("Your account is out of credits — 3 clips waiting. Top up, then resume."));
    banner.show();
    EXPECT_TRUE(matchesScreenshot(batchShot(banner), batchShotPath("ClipCreditsBanner.png"), 64));
    QSignalSpy check(&banner, &ClipCreditsBanner::checkRequested);
    batchButton(banner, QStringLiteral("Check & Resume"))->click();
    EXPECT_EQ(check.count(), 1);
    // While a check runs the button changes its text and is disabled, so it is looked up under the
    // new text and a second check cannot be started from it.
    banner.setChecking(true);
    EXPECT_FALSE(batchButton(banner, QStringLiteral("Checking…"))->isEnabled());
}

}  // namespace
