/*
 * Drives the toolbar's sort and presets menus through their actions and checks the listing, the
 * store and the editor state behind them. The helpers announce that a menu is about to show before
 * reading it, since its entries depend on the state at that moment. The toolbar belongs to the
 * editor, so open() must run before either menu is used.
 */
#include "EditorViewFixture.h"
#include "Features/ProjectEditor/EditorToolbar.h"
#include "Features/ProjectEditor/MasterOrder.h"
#include "support/StoreFixtures.h"

#include <QMenu>
#include <QToolButton>

namespace {

class EditorMenusTest : public EditorViewFixture {
protected:
    // The listing is opened in the host before it is written. The /shoot/ paths are names only;
    // sorting by name needs no files behind them.
    void addStills(const QStringList& names)
    {
        host.open(listing.id);
        host.write(listing.id, [&](Project& project) {
            for (const QString& name : names)
                project.photos.append(ProjectPhoto::make(QStringLiteral("/shoot/") + name, MediaKind::still));
        });
    }

    QStringList names() const
    {
        QStringList found;
        // Keeps the part after the last slash: "/shoot/IMG_1.jpg" gives "IMG_1.jpg".
        for (const ProjectPhoto& item : host.listing()->photos)
            found.append(item.path.section(QLatin1Char('/'), -1));
        return found;
    }

    // Finds an entry by its exact text, including a doubled ampersand or an ellipsis character. It
    // answers null when nothing matches, and the tests trigger the result directly, so the text
    // must be one the menu shows.
    static QAction* action(QMenu& menu, const QString& text)
    {
        emit menu.aboutToShow();
        for (QAction* each : menu.actions())
            if (each->text() == text)
                return each;
        return nullptr;
    }

    static QStringList texts(QMenu& menu)
    {
        emit menu.aboutToShow();
        QStringList found;
        // A separator has no text to compare, so a dash stands for it and its place in the menu is
        // checked as well.
        for (QAction* each : menu.actions())
            found.append(each->isSeparator() ? QStringLiteral("—") : each->text());
        return found;
    }

    QMenu& sortMenu() const { return *editor->toolbar()->sortMenu(); }
    QMenu& presetsMenu() const { return *editor->toolbar()->presetsMenu(); }
};

}  // namespace

TEST_F(EditorMenusTest, sortReordersAllMediaAndNamesTheOrderAtTheTop)
{
    addStills({"IMG_10.jpg", "img_2.jpg", "IMG_1.jpg"});
    open();
    EXPECT_EQ(texts(sortMenu()),
              QStringList({"Reorder all media \u2014 currently: Custom", "AI: Walkthrough order", "—",
                           "File name (A\u2013Z)", "File name (Z\u2013A)", "—", "Date taken (oldest first)",
                           "Date taken (newest first)", "—", "Reverse current order"}));
    // The top line only reports the current order and must not be something to choose.
    EXPECT_FALSE(sortMenu().actions().first()->isEnabled());

    action(sortMenu(), MasterOrder::nameAscendingLabel)->trigger();
    // Letter case is ignored and digits compare as numbers: 1, 2, 10, where plain text order would
    // put IMG_10 before img_2.
    EXPECT_EQ(names(), QStringList({"IMG_1.jpg", "img_2.jpg", "IMG_10.jpg"}));
    EXPECT_EQ(texts(sortMenu()).first(), QStringLiteral("Reorder all media \u2014 currently: File name (A\u2013Z)"));
    action(sortMenu(), MasterOrder::nameDescendingLabel)->trigger();
    EXPECT_EQ(names(), QStringList({"IMG_10.jpg", "img_2.jpg", "IMG_1.jpg"}));
    action(sortMenu(), QStringLiteral("Reverse current order"))->trigger();
    EXPECT_EQ(names(), QStringList({"IMG_1.jpg", "img_2.jpg", "IMG_10.jpg"}));
    // Reversing 10, 2, 1 gives the same order as A–Z, yet the label becomes custom: it records the
    // action taken, not what the order happens to match.
    EXPECT_EQ(host.listing()->photoSortLabel, MasterOrder::customLabel);

    // Missing files have no date: they keep their order, in the distant past.
    action(sortMenu(), MasterOrder::dateDescendingLabel)->trigger();
    // The date sort may finish later than the trigger, so wait for its label before looking at the
    // order.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return host.listing()->photoSortLabel == MasterOrder::dateDescendingLabel; }));
    EXPECT_EQ(names(), QStringList({"IMG_1.jpg", "img_2.jpg", "IMG_10.jpg"}));
}

TEST_F(EditorMenusTest, withOneItemTheSortMenuIsOff)
{
    addStills({"only.jpg"});
    open();
    // The menu's parent is the button that opens it, and that button is what gets disabled.
    auto* button = qobject_cast<QToolButton*>(sortMenu().parentWidget());
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(EditorMenusTest, presetsApplyChooseTheDefaultAndAskForTheSaveSheet)
{
    open();
    EXPECT_EQ(texts(presetsMenu()), QStringList({"No presets saved", "Save Current as Preset\u2026"}));

    // A copy to build presets from; changing it leaves the stored listing alone.
    Project source = *host.listing();
    source.renderFormats = {};
    source.horizontalVoiceover.voiceID = QStringLiteral("voice-x");
    source.horizontalVoiceover.tone = QStringLiteral("bold");
    Preset a = Preset::make(QStringLiteral("Slow & warm"), source);
    Preset b = Preset::make(QStringLiteral("B"), source);
    b.voiceoverVoiceID.reset();
    store.setPresets({a, b});
    store.setDefaultPresetID(b.id);

    const QStringList shown = texts(presetsMenu());
    // Qt takes a single ampersand in an action's text as a shortcut mark, so the preset "Slow &
    // warm" must appear with it doubled.
    EXPECT_EQ(shown, QStringList({"Slow && warm", "B", "—", "Use for New Listings", "—", "Save Current as Preset\u2026"}));
    // The icon marks the default preset: B has it, the first one does not.
    EXPECT_TRUE(presetsMenu().actions()[0]->icon().isNull());
    EXPECT_FALSE(presetsMenu().actions()[1]->icon().isNull());
    // Separators count as actions: two presets and a separator put this submenu at index 3.
    QMenu* forNew = presetsMenu().actions()[3]->menu();
    ASSERT_NE(forNew, nullptr);
    // forNew is captured by reference, so the same check reads the new submenu once the pointer is
    // set again below.
    auto checked = [&] {
        QStringList on;
        for (QAction* each : forNew->actions())
            if (each->isChecked())
                on.append(each->text());
        return on;
    };
    EXPECT_EQ(checked(), QStringList({"B"}));
    action(*forNew, QStringLiteral("Factory Defaults"))->trigger();
    EXPECT_FALSE(store.defaultPresetID());
    // Showing the menu again brings in the cleared default. The submenu is then looked up afresh,
    // as the old pointer may not outlive the refill.
    emit presetsMenu().aboutToShow();
    forNew = presetsMenu().actions()[3]->menu();
    EXPECT_EQ(checked(), QStringList({"Factory Defaults"}));
    EXPECT_TRUE(presetsMenu().actions()[1]->icon().isNull());

    // B carries no voice: the listing keeps its own, takes the tone and the empty format list.
    host.write(listing.id, [](Project& project) {
        project.horizontalVoiceover.voiceID = QStringLiteral("keep-h");
        project.verticalVoiceover.voiceID = QStringLiteral("keep-v");
    });
    action(presetsMenu(), QStringLiteral("B"))->trigger();
    EXPECT_EQ(host.listing()->horizontalVoiceover.voiceID, QStringLiteral("keep-h"));
    // The preset was made from the horizontal voiceover, but its tone reaches the vertical one
    // too.
    EXPECT_EQ(host.listing()->verticalVoiceover.tone, QStringLiteral("bold"));
    EXPECT_TRUE(host.listing()->renderFormats.isEmpty());
    // This preset does carry a voice, so it replaces "keep-v", which B had left in place.
    action(presetsMenu(), QStringLiteral("Slow && warm"))->trigger();
    EXPECT_EQ(host.listing()->verticalVoiceover.voiceID, QStringLiteral("voice-x"));

    action(presetsMenu(), QStringLiteral("Save Current as Preset\u2026"))->trigger();
    EXPECT_TRUE(editor->state().showSavePresetSheet);
}
