#include "Features/Inspector/Audio/VoiceoverPanel.h"
#include "Features/Inspector/ListingFacts.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "Features/ProjectEditor/InspectorColumn.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/GridTab.h"
#include "Features/Shared/ToolSection.h"
#include "Models/Listing/Project.h"
#include "Services/Covers/CoverSetup.h"
#include "support/MediaFixtures.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QTest>

#include <functional>

namespace {

class EditorSwitchesTest : public EditorViewFixture {
protected:
    EditorSwitchesTest()
    {
        host.open(listing.id);
        host.write(listing.id, [&](Project& project) {
            for (int i = 0; i < 3; ++i)
                project.photos.append(ProjectPhoto::make(
                    MediaFixtures::writeJpeg(root.filePath(QStringLiteral("room-%1.jpg").arg(i)), QSize(40, 30)),
                    MediaKind::still));
            for (RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16})
                project.setFilm(ProjectPhoto::ids(project.photos), format);
            // A track and a narration, so the switches that act on them are offered.
            project.horizontalMusicTrackPath = root.filePath(QStringLiteral("track.m4a"));
            project.horizontalVoiceover.script = QStringLiteral("Welcome home.");
            project.horizontalVoiceover.trackPath = root.filePath(QStringLiteral("voice.m4a"));
        });
    }

    const Project& stored() const { return store.projects().first(); }

    // What one flip did: the listing before and after it, and the switch as then shown.
    struct Flip {
        Project before;
        Project after;
        bool shownOn = false;
    };
    QMap<QString, Flip> flips;

    // What a screen reader reads a control by.
    static QString nameOf(const QAbstractButton* button)
    {
        return button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
    }

    // The inspector's checkable controls a user can flip now: shown, enabled, not a tab, and
    // not the one already chosen of an exclusive group, which flipping cannot uncheck.
    static QList<QAbstractButton*> switches(QWidget* root)
    {
        QList<QAbstractButton*> out;
        for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
            if (!button->isCheckable() || !button->isVisibleTo(root->window()) || !button->isEnabled())
                continue;
            QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button);
            if (!access || access->role() == QAccessible::PageTab)
                continue;
            if (button->group() && button->group()->exclusive() && button->isChecked())
                continue;
            out.append(button);
        }
        return out;
    }

    // Each inspector tab once, on the first grid tab that offers it; the deliverables show on a
    // cut's tab.
    static QList<std::pair<GridTab, InspectorTab>> tabs()
    {
        QList<std::pair<GridTab, InspectorTab>> out;
        QSet<int> taken;
        for (GridTab grid : {GridTab::horizontal, GridTab::common, GridTab::factory, GridTab::ririv})
            for (InspectorTab tab : GridTabs::inspectorTabs(grid))
                if (!taken.contains(int(tab))) {
                    taken.insert(int(tab));
                    out.append({grid, tab});
                }
        return out;
    }

    static QAbstractButton* find(QWidget* root, const QString& name)
    {
        for (QAbstractButton* button : switches(root))
            if (nameOf(button) == name)
                return button;
        return nullptr;
    }

    // Opens every folded section under `root`, then flips each switch there once through its
    // accessible action (Toggle where offered, else Press), expecting the listing in the store
    // changed and the switch shown flipped. Answers the names flipped.
    QStringList flipEach(QWidget* root, const QString& where, const QSet<QString>& viewOnly = {})
    {
        // A panel put into a shown layout shows on the next turn of the event loop; folded
        // sections make their rows when opened.
        QCoreApplication::processEvents();
        for (ToolSection* section : root->findChildren<ToolSection*>())
            section->setExpanded(true);
        QCoreApplication::processEvents();
        QStringList flipped;
        QSet<QString> seen;
        for (;;) {
            QAbstractButton* button = nullptr;
            for (QAbstractButton* candidate : switches(root))
                if (!seen.contains(nameOf(candidate))) {
                    button = candidate;
                    break;
                }
            if (!button)
                break;
            const QString name = nameOf(button);
            seen.insert(name);
            if (viewOnly.contains(name))
                continue;
            SCOPED_TRACE(::testing::Message() << where.toStdString() << ": " << name.toStdString());
            const bool wasChecked = button->isChecked();
            const Project before = stored();
            QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
            if (!actions) {
                ADD_FAILURE() << "no accessible action";
                continue;
            }
            const QString action = actions->actionNames().contains(QAccessibleActionInterface::toggleAction())
                ? QAccessibleActionInterface::toggleAction()
                : QAccessibleActionInterface::pressAction();
            actions->doAction(action);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !(stored() == before); }, 10000)) << "the flip was not saved";
            QCoreApplication::processEvents();
            QAbstractButton* after = find(root, name);
            if (after && !(after->group() && after->group()->exclusive()))
                EXPECT_NE(after->isChecked(), wasChecked) << "the flip was not kept on screen";
            flips.insert(name, Flip{before, stored(), after ? after->isChecked() : !wasChecked});
            flipped.append(name);
        }
        return flipped;
    }
};

// Every switch of the inspectors, the covers and the deliverables, flipped through the
// accessible action a screen reader uses, lands in the store and stays shown flipped.
TEST_F(EditorSwitchesTest, everySwitchFlippedThroughTheAccessibilityBusIsSaved)
{
    open();
    editor->show();
    // Which outro preview shows is the editor's view, not the listing's.
    const QSet<QString> viewOnly = {QStringLiteral("16:9"), QStringLiteral("9:16")};
    QStringList flipped;
    for (const auto& [grid, tab] : tabs()) {
        editor->editState([grid, tab](EditorState& state) {
            state.selectGridTab(grid);
            state.inspectorTab = tab;
        });
        flipped += flipEach(editor->inspector(), enumLabel(tab), viewOnly);
    }
    // The narration panel is the window's own, put in by the application.
    {
        VoiceoverPanel voice(*editor, RenderFormat::horizontal16x9);
        voice.show();
        flipped += flipEach(&voice, QStringLiteral("Voice"));
    }
    // The walk reached the switches the listing's own tabs hold, and each of them set its own
    // field of the listing to what it shows: a switch wired to another field changes the listing
    // too, but not this.
    const struct {
        const char* name;
        std::function<bool(const Project&)> field;
    } owned[] = {
        {"Enable MLS Cut export",
         [](const Project& p) {
             return std::ranges::any_of(p.outputs, [](const Output& o) { return o.id == u"mls" && o.enabled; });
         }},
        {"Beds on the card", [](const Project& p) { return ListingFacts::onCard(p, PropertyField::beds); }},
        {"Show AI disclaimer", [](const Project& p) { return p.showDisclaimer; }},
        {"Agent photo on covers", [](const Project& p) { return CoverSetup::configOrDefault(p).showAgentPhoto; }},
        {"Cut on beats", [](const Project& p) { return p.horizontalStyle.cutOnBeats; }},
        {"Duck music under voiceover", [](const Project& p) { return p.duckMusic; }},
        {"Spoken captions", [](const Project& p) { return p.horizontalVoiceover.spokenCaptions; }},
    };
    for (const auto& [name, field] : owned) {
        SCOPED_TRACE(name);
        const auto found = std::ranges::find_if(flipped, [&](const QString& n) { return n.contains(QString::fromUtf8(name)); });
        ASSERT_NE(found, flipped.end()) << " among " << flipped.join(QStringLiteral(", ")).toStdString();
        const Flip& flip = flips.value(*found);
        EXPECT_NE(field(flip.before), field(flip.after)) << "its own field stayed as it was";
        EXPECT_EQ(field(flip.after), flip.shownOn) << "its field holds what it does not show";
    }
}

// A refresh shows the stored state without acting on it, and only a user's change acts.
TEST(CheckedStateTest, actsOnAUsersChangeHoweverMadeAndNeverOnWhatIsShown)
{
    QCheckBox box;
    QList<bool> acted;
    CheckedState::onChange(&box, &box, [&](bool on) {
        acted.append(on);
        CheckedState::show(&box, on);  // the refresh an act brings
    });
    CheckedState::show(&box, true);
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(acted.isEmpty());
    box.click();
    box.toggle();
    QAccessible::queryAccessibleInterface(&box)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(acted, (QList<bool>{false, true, false}));

    QButtonGroup group;
    QCheckBox a, b;
    group.addButton(&a, 1);
    group.addButton(&b, 2);
    group.setExclusive(true);
    QList<int> chosen;
    CheckedState::onChoice(&group, &group, [&](int id) { chosen.append(id); });
    CheckedState::show(&a, true);
    b.toggle();
    CheckedState::show(&a, true);
    EXPECT_EQ(chosen, QList<int>{2});
    EXPECT_TRUE(a.isChecked());
}

}  // namespace
