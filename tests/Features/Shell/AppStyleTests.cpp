/*
 * Checks the brand colours and holiday accent, then reads pixels of real buttons to see that the
 * program's look keeps them distinct. The fixture fixes a day without a holiday, applies the style
 * and shows three buttons in one host. Its tests then measure contrast between button faces, the
 * ink chosen for an accent fill, the focus ring and the room around the text.
 */
#include "Features/Shell/AppLookStyle.h"
#include "Features/Shell/AppStyle.h"
#include "support/HolidayScope.h"
#include "support/WidgetShot.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(AppStyleTest, brandColoursAreOpaqueSrgbAndTheSameOnEveryRead)
{
    const struct {
        QColor colour;
        float red, green, blue;
    } cases[] = {{AppStyle::brandGold(), 0.796f, 0.631f, 0.357f}, {AppStyle::badgeGold(), 0.85f, 0.71f, 0.25f}};
    // The tolerance is tight enough to catch most rounding to 8 bits: 0.631 would become 161/255 =
    // 0.63137, which is off by about 0.0004.
    for (const auto& c : cases) {
        EXPECT_EQ(c.colour.spec(), QColor::Rgb);
        EXPECT_EQ(c.colour.alphaF(), 1.0f);
        EXPECT_NEAR(c.colour.redF(), c.red, 1e-4);
        EXPECT_NEAR(c.colour.greenF(), c.green, 1e-4);
        EXPECT_NEAR(c.colour.blueF(), c.blue, 1e-4);
    }
    EXPECT_EQ(AppStyle::brandGold(), AppStyle::brandGold());
    EXPECT_EQ(AppStyle::badgeGold(), AppStyle::badgeGold());
}

TEST(AppStyleTest, theAccentIsTheHolidaysWhenOneIsCurrentElseBrandGold)
{
    {
        // The inner block ends this scope before the Christmas one begins, so the two settings do
        // not overlap.
        HolidayScope plain(std::nullopt);
        EXPECT_EQ(AppStyle::accent(), AppStyle::brandGold());
        AppStyle::apply();
        EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), AppStyle::brandGold());
        EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 50) << "dark whatever the desktop";
        EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 200);
    }
    HolidayScope christmas(QStringLiteral("christmas"));
    EXPECT_EQ(AppStyle::accent(), Holidays::current()->accent);
    EXPECT_EQ(AppStyle::holidayGreeting(), Holidays::current()->greeting);
}

namespace {

// A row of plain, checked and disabled checked text buttons under the program's look, drawn
// offscreen. Each button's face is read at a point its label never reaches.
class AppLookTest : public ::testing::Test {
protected:
    // The style is applied before the host is shown, and the events are run so that the layout has
    // placed the buttons before a test reads their geometry.
    AppLookTest()
    {
        AppStyle::apply();
        auto* row = new QHBoxLayout(&host);
        for (QPushButton* button : {&plain, &checked, &offChecked}) {
            button->setCheckable(true);
            row->addWidget(button);
        }
        checked.setChecked(true);
        offChecked.setChecked(true);
        offChecked.setEnabled(false);
        host.show();
        QCoreApplication::processEvents();
    }

    // The point is 4 pixels in from the button's left edge at half its height. The buttons are
    // direct children of the host, so their geometry is already in the coordinates of the host's
    // picture.
    QColor face(const QPushButton& button)
    {
        const QImage shot = widgetShot(host, QApplication::palette().color(QPalette::Window));
        return shot.pixelColor(button.geometry().topLeft() + QPoint(4, button.height() / 2));
    }

    // Declared first so that it is in force when the constructor body applies the style, and
    // released last.
    HolidayScope plainDay{std::nullopt};
    // The host must stay above the buttons. Members are destroyed in reverse order, so the buttons
    // leave their parent first; otherwise the host would try to delete children that are not on
    // the heap.
    QWidget host;
    QPushButton plain{QStringLiteral("Horizontal 16:9")};
    QPushButton checked{QStringLiteral("Vertical 9:16")};
    QPushButton offChecked{QStringLiteral("Nine")};
};

TEST_F(AppLookTest, aCheckedButtonIsFilledWithTheAccentAndStandsApartFromAnUncheckedOne)
{
    const QColor plainFace = face(plain);
    const QColor checkedFace = face(checked);
    EXPECT_GE(AppLookStyle::contrast(plainFace, checkedFace), 3.0)
        << plainFace.name().toStdString() << " against " << checkedFace.name().toStdString();
    // Adds up the differences of the three channels, allowing 12 in all, or about 4 for each
    // channel.
    EXPECT_LE(std::abs(checkedFace.red() - AppStyle::brandGold().red()) + std::abs(checkedFace.green() - AppStyle::brandGold().green())
                  + std::abs(checkedFace.blue() - AppStyle::brandGold().blue()),
              12)
        << "filled with the brand gold: " << checkedFace.name().toStdString();
    EXPECT_GE(AppLookStyle::contrast(face(offChecked), plainFace), 1.5) << "a checked choice that is off still shows";
}

TEST_F(AppLookTest, theInkOnAnAccentFillReadsAtTextContrastWhateverTheHoliday)
{
    // The ink is black or white depending on the fill: black on the gold, white on the dark blue
    // below.
    EXPECT_EQ(AppLookStyle::inkOn(AppStyle::brandGold()), QColor(Qt::black));
    EXPECT_GE(AppLookStyle::contrast(AppLookStyle::inkOn(AppStyle::brandGold()), AppStyle::brandGold()), 7.0);
    for (const QString& key : {QStringLiteral("christmas"), QStringLiteral("halloween"), QStringLiteral("july4")}) {
        // The accent has to be read while this scope lives, because each pass ends its holiday.
        HolidayScope holiday(key);
        const QColor accent = AppStyle::accent();
        EXPECT_GE(AppLookStyle::contrast(AppLookStyle::inkOn(accent), accent), 4.5) << key.toStdString();
    }
    EXPECT_EQ(AppLookStyle::inkOn(QColor(0x20, 0x30, 0x90)), QColor(Qt::white));
    // Black against white is the largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(AppLookStyle::contrast(Qt::black, Qt::white), 21.0, 1e-6);
}

TEST_F(AppLookTest, aButtonReachedByTabWearsARingAndTextButtonsKeepRoomAroundTheirText)
{
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    const QImage before = widgetShot(host, Qt::black);
    // Focus goes to the host first so that Tab moves on to the first button in the row. The
    // picture taken before this is the one without a ring.
    host.setFocus();
    QTest::keyClick(&host, Qt::Key_Tab);
    ASSERT_TRUE(plain.hasFocus());
    const QImage after = widgetShot(host, Qt::black);
    int changed = 0;
    for (int x = plain.geometry().left(); x <= plain.geometry().right(); ++x) {
        const int y = plain.geometry().top() + 2;
        changed += before.pixelColor(x, y) != after.pixelColor(x, y);
    }
    EXPECT_GT(changed, plain.width() / 2) << "the ring runs along the button's top edge";

    for (QPushButton* button : {&plain, &checked}) {
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        // At least 10 pixels on either side of the text, measured in the button's own font.
        EXPECT_GE(button->sizeHint().width() - text, 2 * 10) << button->text().toStdString();
    }
}

}  // namespace
