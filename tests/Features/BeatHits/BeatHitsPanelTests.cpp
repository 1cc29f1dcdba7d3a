/*
 * Runs the beat hits panel on an open editor and checks both what it shows and what reaches the
 * store. Clicks and key presses go through the panel's own widgets, and stored() then reads the
 * project back, so a change that stayed in the widgets would fail.
 */
#include "Features/BeatHits/BeatHitsPanel.h"

#include "Features/ProjectEditor/EditorViewFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class BeatHitsPanelTest : public EditorViewFixture {
protected:
    const Project& stored() const { return store.projects().first(); }
    // The editable text sits in a widget attached to the list item, not in the item itself, so it
    // has to be found through itemWidget(). The row must exist.
    QLineEdit* field(BeatHitsPanel& panel, int row) const
    {
        return panel.list()->itemWidget(panel.list()->item(row))->findChild<QLineEdit*>();
    }
};

TEST_F(BeatHitsPanelTest, customizeTakesOverTheAutomaticSequenceAndEditsWriteInPlace)
{
    open();
    BeatHitsPanel panel(*editor);
    EXPECT_EQ(panel.sequenceTitle()->text(), QStringLiteral("Automatic sequence"));
    EXPECT_FALSE(panel.addButton()->isVisibleTo(&panel));
    // Composed with an empty agent name, and used below as the measure for the row count, the
    // stored copy and the counter.
    const QStringList composed = stored().effectiveRirivHits(QString());
    ASSERT_EQ(panel.list()->count(), composed.size());
    EXPECT_EQ(panel.badgeOf(0), QStringLiteral("HOOK"));

    panel.modeButton()->click();
    EXPECT_EQ(stored().ririvHits, composed);
    EXPECT_EQ(panel.sequenceTitle()->text(), QStringLiteral("Your sequence"));
    EXPECT_EQ(panel.modeButton()->text(), QStringLiteral("Use Automatic"));

    panel.addButton()->click();
    panel.addButton()->click();
    ASSERT_EQ(stored().ririvHits->size(), composed.size() + 2);
    const int last = panel.list()->count() - 1;
    QLineEdit* typed = field(panel, last);
    typed->setFocus();
    QTest::keyClicks(typed, QStringLiteral("Call Ana"));
    EXPECT_EQ(stored().ririvHits->last(), QStringLiteral("Call Ana"));
    // The same pointer means the row was not rebuilt on a key press, which would have cost the
    // user the focus and the cursor position.
    EXPECT_EQ(field(panel, last), typed);  // typing keeps its field
    EXPECT_EQ(panel.badgeOf(last), QStringLiteral("CTA"));
    // Two hits were added but only one has text, and the counter leaves out blank ones, hence one
    // more than composed and not two.
    EXPECT_EQ(panel.counter()->text(), QStringLiteral("%1 hits").arg(composed.size() + 1));

    panel.modeButton()->click();
    EXPECT_EQ(stored().ririvHits, std::nullopt);
    EXPECT_EQ(panel.sequenceTitle()->text(), QStringLiteral("Automatic sequence"));
}

TEST_F(BeatHitsPanelTest, removingEveryHitLeavesAnEmptyCustomList)
{
    host.open(listing.id);
    // Written before the editor opens, so the panel starts in custom mode with a single row.
    host.write(listing.id, [](Project& project) { project.ririvHits = QList<QString>{QStringLiteral("Only")}; });
    open();
    BeatHitsPanel panel(*editor);
    QPushButton* remove = nullptr;
    for (QPushButton* button : panel.list()->findChildren<QPushButton*>())
        if (button->accessibleName() == QStringLiteral("Remove hit 1"))
            remove = button;
    ASSERT_NE(remove, nullptr);
    remove->click();
    // The write is waited for, since it may come in a later turn of the event loop than the click.
    // The list must end up present and empty; losing its value would mean falling back to the
    // automatic sequence.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored().ririvHits && stored().ririvHits->isEmpty(); }, 2000));
    EXPECT_EQ(panel.sequenceTitle()->text(), QStringLiteral("Your sequence"));
    EXPECT_EQ(panel.counter()->text(), QStringLiteral("0 hits"));
    EXPECT_EQ(panel.list()->count(), 0);
}

}  // namespace
