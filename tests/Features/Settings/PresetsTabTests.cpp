/*
 * Checks that the list of presets mirrors the store in both directions: rows follow every change
 * made with setPresets(), and a row's delete button removes its preset from the store. The first
 * tests use the fixture's store and look at the rows. The last one builds its own store on a
 * temporary folder and moves a fake clock, to see when a deletion reaches the file.
 */
#include "Features/Settings/PresetSummary.h"
#include "Features/Settings/PresetsTab.h"
#include "Features/Settings/SettingsTabFixture.h"
#include "support/StoreFixtures.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace PresetsTabTestsCases {

// Each preset gets a new id, so two of them may share a name and still be told apart.
Preset namedPreset(const QString& name, double seconds = 4.5, TransitionStyle transition = TransitionStyle::crossfade)
{
    Preset preset;
    preset.id = QUuid::createUuid();
    preset.name = name;
    preset.horizontalStyle.clipDuration = seconds;
    preset.horizontalStyle.transitionStyle = transition;
    return preset;
}

class PresetsTabTest : public SettingsTabFixture {
protected:
    // Joins the label texts of each row, so one comparison covers the number of rows, their order
    // and their wording.
    static QStringList rowTexts(const PresetsTab& tab)
    {
        QStringList out;
        for (QWidget* row : tab.rows()) {
            QStringList parts;
            for (const QLabel* label : row->findChildren<QLabel*>())
                parts.append(label->text());
            out.append(parts.join(QStringLiteral(" | ")));
        }
        return out;
    }
};

TEST_F(PresetsTabTest, anEmptyStoreShowsOnlyTheNote)
{
    PresetsTab tab(context());
    EXPECT_TRUE(tab.rows().isEmpty());
    EXPECT_FALSE(tab.emptyNote()->isHidden());
    EXPECT_EQ(tab.emptyNote()->text(), PresetSummary::emptyNote());
}

TEST_F(PresetsTabTest, rowsFollowTheStoreAndDeleteRemovesOnlyThatRowsPreset)
{
    const Preset first = namedPreset(QStringLiteral("Twilight"), 2.0, TransitionStyle::dipToBlack);
    // Has the same name as the first, so a deletion that went by name could remove the wrong one.
    const Preset second = namedPreset(QStringLiteral("Twilight"));
    const Preset third = namedPreset(QStringLiteral("<i>Bright</i>"), 3.5, TransitionStyle::cut);
    store.setPresets({first, second});
    PresetsTab tab(context());
    EXPECT_TRUE(tab.emptyNote()->isHidden());
    EXPECT_EQ(rowTexts(tab), (QStringList{QString::fromUtf8("Twilight | 2.0s/photo · Dip to black · Zivado Veziva"),
                                          QString::fromUtf8("Twilight | 4.5s/photo · Crossfade · Zivado Veziva")}));

    // Saved in an editor while the window is open: it shows at once, its name as typed.
    store.setPresets({first, second, third});
    ASSERT_EQ(tab.rows().size(), 3);
    // As rich text the tags in "<i>Bright</i>" would vanish and the name would show in italics;
    // plain text keeps it as typed.
    EXPECT_EQ(tab.rows()[2]->findChildren<QLabel*>().first()->textFormat(), Qt::PlainText);

    // The middle of three rows: afterwards the first and third ids must remain, in that order.
    QToolButton* remove = PresetsTab::deleteButton(tab.rows()[1]);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("Delete preset Twilight"));
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(store.presets().size(), 2);
    EXPECT_EQ(store.presets()[0].id, first.id);
    EXPECT_EQ(store.presets()[1].id, third.id);
    EXPECT_EQ(tab.rows().size(), 2);
}

// A store that saves: deleting the last preset brings the note back, and the presets file is
// written after the store's usual delay.
TEST(PresetsTabSavingTest, deletingTheLastPresetShowsTheNoteAndSavesTheFileAfterTheDelay)
{
    AppStyle::apply();
    TempAppRoot root;
    auto clock = std::make_shared<FakeClock>();
    ProjectStore store(ProjectStore::Setup{root.path(), &root.defaults(), clock});
    SpendLedger ledger(root.defaults(), root.path(), clock);
    Tasks tasks(1);
    store.setPresets({namedPreset(QStringLiteral("Only"))});
    clock->advance(ProjectStore::saveDelay);
    // The file must hold the preset before the deletion. Otherwise the empty array at the end
    // could just mean that nothing was ever written. The write may finish a little after the clock
    // moves, hence the wait.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] {
        return StoreFixtures::readArray(store.filePath(StoreFileKind::presets)).size() == 1;
    }));

    // This test touches neither keys nor folder panels, so those parts of the context are left
    // empty.
    PresetsTab tab(SettingsContext{store, ledger, root.defaults(), tasks, clock, nullptr, {}, {},
                                   QLocale(QLocale::English, QLocale::UnitedStates)});
    QTest::mouseClick(PresetsTab::deleteButton(tab.rows().first()), Qt::LeftButton);
    EXPECT_TRUE(store.presets().isEmpty());
    EXPECT_FALSE(tab.emptyNote()->isHidden());
    EXPECT_TRUE(tab.rows().isEmpty());
    // The store and the rows have already changed, but the file still has one preset until the
    // clock passes the delay.
    EXPECT_EQ(StoreFixtures::readArray(store.filePath(StoreFileKind::presets)).size(), 1);
    clock->advance(ProjectStore::saveDelay);
    EXPECT_TRUE(StoreFixtures::waitUntil([&] {
        return StoreFixtures::readArray(store.filePath(StoreFileKind::presets)).isEmpty();
    }));
}

}  // namespace PresetsTabTestsCases
