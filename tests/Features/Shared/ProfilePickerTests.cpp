/*
 * Drives the picker widget as a user would, with mouse clicks and key presses, and observes it
 * through its callbacks and visible rows. The fixture plays the owner: it records what the picker
 * reports, updates its own choices and hands them back with setChoices. Placement, focus,
 * filtering, pinning and quick add are checked that way, along with which actions close the
 * popover and which leave it open.
 */
#include "Features/Shared/ProfilePicker.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ProfilePickerTestsCases {

// Member order matters. The window exists before the picker that takes it as parent, and it
// deletes the picker on destruction. Being declared after the choices and the two records, it goes
// first, while the data the callbacks write to is still alive.
class ProfilePickerTest : public ::testing::Test {
protected:
    ProfilePickerTest()
    {
        choices.profiles = {{zoe, "Zoe Park"}, {ana, "Ana Lima"}};
        choices.allowNone = true;
        choices.noneLabel = "None";
        // Pinning Zoe makes the first listed profile differ from the first by name, which the
        // Return test relies on.
        choices.pinnedIDs = {zoe};
        picker->setChoices(choices);
        picker->onChoose = [this](std::optional<QUuid> id) {
            chosen.append(id);
            choices.selection = id;
            picker->setChoices(choices);
        };
        picker->onTogglePin = [this](const QUuid& id) {
            pins.append(id);
            // The casts to void give both branches of the conditional one type; the results of
            // remove and insert are not needed.
            choices.pinnedIDs.contains(id) ? void(choices.pinnedIDs.remove(id)) : void(choices.pinnedIDs.insert(id));
            picker->setChoices(choices);
        };
        window.resize(320, 80);
        window.show();
    }

    // A row without a push button, such as the Favorites heading or "No matches", becomes a dash.
    // The star is a QToolButton, not a QPushButton, so it is never mistaken for the button that
    // picks the profile.
    QStringList shownNames() const
    {
        QStringList out;
        for (QWidget* row : picker->listRows())
            if (auto* pick = row->findChild<QPushButton*>())
                out.append(pick->accessibleName());
            else
                out.append(QStringLiteral("—"));
        return out;
    }

    const QUuid zoe = QUuid::createUuid();
    const QUuid ana = QUuid::createUuid();
    ProfileChoices choices;
    QList<std::optional<QUuid>> chosen;
    QList<QUuid> pins;
    QWidget window;
    ProfilePicker* picker = new ProfilePicker(QStringLiteral("Agent"), &window);
};

TEST_F(ProfilePickerTest, opensUnderItsButtonWithTheSearchFocusedAndReturnTakesTheFirstMatchByName)
{
    EXPECT_EQ(picker->button()->text(), QStringLiteral("None"));
    QTest::mouseClick(picker->button(), Qt::LeftButton);
    QFrame* popover = picker->popover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->size(), ProfilePicker::popoverSize);
    const QPoint under = picker->button()->mapToGlobal(QPoint(0, picker->button()->height()));
    EXPECT_LE((popover->pos() - under).manhattanLength(), 4) << "it opens under its button";
    EXPECT_EQ(picker->searchField()->placeholderText(), QStringLiteral("Search or add agent\u2026"));
    // Focus changes arrive through the event loop, so pending events are handled before the focus
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(picker->searchField()->hasFocus());
    EXPECT_EQ(shownNames(), (QStringList{"None", "—", "Zoe Park", "Ana Lima"})) << "favourites first";

    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    EXPECT_EQ(chosen, (QList<std::optional<QUuid>>{ana})) << "the first by name, not the first row";
    EXPECT_EQ(picker->popover(), nullptr);
    EXPECT_EQ(picker->button()->text(), QStringLiteral("Ana Lima"));
}

TEST_F(ProfilePickerTest, atTheScreensRightEdgeThePopoverStaysOnTheScreen)
{
    const QRect room = window.screen()->availableGeometry();
    // A picker in the last 140 points of a window that ends at the screen's edge.
    window.resize(140, 80);
    // QRect::right() is the last column inside the rectangle, hence the + 1. With a room ending at
    // column 1919 and a frame 140 wide, the window moves to 1920 - 140 = 1780 and touches the edge
    // exactly.
    window.move(room.right() + 1 - window.frameGeometry().width(), room.top() + 40);
    QCoreApplication::processEvents();
    QTest::mouseClick(picker->button(), Qt::LeftButton);
    QFrame* popover = picker->popover();
    ASSERT_NE(popover, nullptr);
    // The offscreen platform shifts a shown popup by its 2-point frame, as the test above allows.
    const QRect placed(popover->pos(), popover->size());
    EXPECT_NEAR(placed.right(), room.right(), 2) << "the search field is whole, moved left only as far as it must";
    EXPECT_NEAR(placed.top(), picker->button()->mapToGlobal(QPoint(0, picker->button()->height())).y(), 2);
}

TEST_F(ProfilePickerTest, typingFiltersTheStarPinsWithoutChoosingAndEscapeCloses)
{
    QTest::mouseClick(picker->button(), Qt::LeftButton);
    QTest::keyClicks(picker->searchField(), QStringLiteral("zo"));
    // The dash is the Favorites heading above the pinned Zoe; after the next key it is the "No
    // matches" row instead.
    EXPECT_EQ(shownNames(), (QStringList{"None", "—", "Zoe Park"}));
    QTest::keyClicks(picker->searchField(), QStringLiteral("x"));
    EXPECT_EQ(shownNames(), (QStringList{"None", "—"})) << "the none row and No matches, no quick add without onAdd";

    // Clearing the query brings Ana's row back, which "zox" had filtered out together with its
    // star.
    picker->searchField()->clear();
    QToolButton* star = nullptr;
    for (QWidget* row : picker->listRows())
        if (auto* button = row->findChild<QToolButton*>(); button && button->accessibleName() == "Pin Ana Lima")
            star = button;
    ASSERT_NE(star, nullptr);
    QTest::mouseClick(star, Qt::LeftButton);
    EXPECT_EQ(pins, QList<QUuid>{ana});
    EXPECT_TRUE(chosen.isEmpty());
    ASSERT_NE(picker->popover(), nullptr) << "the popover stays open";
    // Both profiles are pinned now, so they share the Favorites group and stand in name order.
    EXPECT_EQ(shownNames(), (QStringList{"None", "—", "Ana Lima", "Zoe Park"}));

    // A matching query is typed first, so that Escape has something it could wrongly choose.
    QTest::keyClicks(picker->searchField(), QStringLiteral("ana"));
    QTest::keyClick(picker->searchField(), Qt::Key_Escape);
    EXPECT_EQ(picker->popover(), nullptr);
    EXPECT_TRUE(chosen.isEmpty());
    QTest::mouseClick(picker->button(), Qt::LeftButton);
    ASSERT_NE(picker->popover(), nullptr);
    EXPECT_TRUE(picker->searchField()->text().isEmpty()) << "the query is cleared at each opening";
}

TEST_F(ProfilePickerTest, quickAddPicksTheNewProfileAndANilAddKeepsThePopoverOpen)
{
    QStringList asked;
    // The callback returns this variable by reference capture. While it is empty the add counts as
    // refused; filling it later lets the same callback succeed.
    std::optional<QUuid> made;
    picker->onAdd = [&](const QString& name) {
        asked.append(name);
        return made;
    };
    QTest::mouseClick(picker->button(), Qt::LeftButton);
    QTest::keyClicks(picker->searchField(), QStringLiteral("  Max "));
    EXPECT_EQ(shownNames().last(), QStringLiteral("Add \u201CMax\u201D"));
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Max")});
    EXPECT_NE(picker->popover(), nullptr);
    EXPECT_TRUE(chosen.isEmpty());

    made = QUuid::createUuid();
    // The refused add left the query in place, so the last row is still the add row. This time it
    // is clicked, which covers the second way to add.
    QPushButton* add = picker->listRows().last()->findChild<QPushButton*>();
    QTest::mouseClick(add, Qt::LeftButton);
    // The new id reaches onChoose although the fixture's profiles do not contain it.
    EXPECT_EQ(chosen, (QList<std::optional<QUuid>>{made}));
    EXPECT_EQ(picker->popover(), nullptr);
}

}  // namespace ProfilePickerTestsCases
