/*
 * Drives the real inspector panels against an opened editor and checks both directions: a change
 * in a control must reach the stored listing, and a change of lane, media or listing must reach
 * the controls. Most tests open the editor, build a panel on it, act through widgets found by
 * accessible name or button text, and read the result back from the store. The panel usually
 * outlives the lane switch, so it has to follow the editor state by itself. InspectorActions is a
 * shared set of hooks that tests replace and the fixture resets.
 */
#include "Features/Inspector/FormSection.h"
#include "Features/Inspector/Style/InspectorActions.h"
#include "Features/Inspector/Style/PingReadout.h"
#include "Models/Branding/CardTypography.h"
#include "Features/Inspector/Style/RirivPanel.h"
#include "Features/Inspector/Style/RirivSmartPick.h"
#include "Features/Inspector/Style/RirivStyleCard.h"
#include "Features/Inspector/Audio/VoicePanel.h"
#include "Features/Inspector/Style/StylePanel.h"
#include "Features/ProjectEditor/InspectorColumn.h"
#include "Platform/Tasks.h"
#include "Services/Keychain/KeychainStore.h"

#include <QScrollArea>
#include "Features/Shared/ToolSection.h"
#include "Features/Shared/ToolSectionHeader.h"
#include "Features/ProjectEditor/EditorViewFixture.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Base for the panel tests. Each test calls open() before it uses editor.
class StylePanelsTest : public EditorViewFixture {
protected:
    StylePanelsTest()
    {
        host.open(listing.id);
        // By default the tests run as if no Anthropic key were stored, so the result does not
        // depend on the machine. A test that needs the key replaces this hook.
        InspectorActions::shared().anthropicKeyExists = [] { return false; };
    }
    // The hooks are shared by the process, so a replacement left in place would leak into the next
    // test.
    ~StylePanelsTest() override { InspectorActions::shared() = InspectorActions(); }

    // Looks the listing up in the store on each call, so it shows what was really saved, not what
    // a widget holds. It returns a reference; a test that needs the earlier state must copy it. If
    // the listing is gone it throws, which GoogleTest reports as a failure.
    const Project& stored() const
    {
        for (const Project& project : store.projects())
            if (project.id == listing.id)
                return project;
        throw std::logic_error("listing gone");
    }

    // Switches the lane through the editor state, so an already built panel has to notice the
    // change.
    void lane(RenderFormat format)
    {
        editor->editState([format](EditorState& state) { state.editingFormat = format; });
    }

    // Returns the first match, or null if no widget of that type has the accessible name. The
    // names used in the tests must therefore equal those the panels set.
    template <class W>
    W* in(QWidget& panel, const QString& name)
    {
        for (W* widget : panel.findChildren<W*>())
            if (widget->accessibleName() == name)
                return widget;
        return nullptr;
    }

    // Asks the form for the row's own visibility, so the answer does not depend on the panel being
    // shown on screen.
    static bool rowShown(FormSection* section, QWidget* field)
    {
        return section->form()->isRowVisible(field);
    }

    // Acts as a user choosing an entry. The text must match an entry; if it does not, the
    // assertion leaves this helper, but the calling test goes on.
    void pick(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so it is
        // emitted by hand. The index is set first, so that a slot reading the combo sees the new
        // entry.
        emit combo->activated(index);
    }
};

}  // namespace

TEST_F(StylePanelsTest, EditsOfThe4x5LaneLandInTheSharedVerticalStyle)
{
    open();
    StylePanel panel(*editor);
    lane(RenderFormat::portrait4x5);
    pick(in<QComboBox>(panel, QStringLiteral("Transition")), QStringLiteral("Dip to black"));
    in<QDoubleSpinBox>(panel, QStringLiteral("Card length"))->setValue(6.0);
    EXPECT_EQ(stored().verticalStyle.transitionStyle, TransitionStyle::dipToBlack);
    EXPECT_EQ(stored().verticalStyle.cardDuration, 6.0);
    EXPECT_EQ(stored().horizontalStyle, FormatStyle::defaultFor(RenderFormat::horizontal16x9));

    // The other vertical lane must show the edit made in 4x5, because both read the same style.
    lane(RenderFormat::vertical9x16);
    EXPECT_EQ(in<QComboBox>(panel, QStringLiteral("Transition"))->currentText(), QStringLiteral("Dip to black"));
    QPushButton* reset = nullptr;
    for (QPushButton* button : panel.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Reset"))
            reset = button;
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->isEnabled());
    // Back to 4x5 before the click, since reset writes the default of the lane being edited.
    lane(RenderFormat::portrait4x5);
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_EQ(stored().verticalStyle, FormatStyle::defaultFor(RenderFormat::portrait4x5));
    EXPECT_FALSE(reset->isEnabled());
}

TEST_F(StylePanelsTest, CardAndIntroRowsFollowTheLane)
{
    open();
    StylePanel panel(*editor);
    FormSection* between = panel.betweenSection();
    auto* cardLength = in<QDoubleSpinBox>(panel, QStringLiteral("Card length"));
    auto* intro = in<QComboBox>(panel, QStringLiteral("Intro"));
    auto* backdrop = in<QComboBox>(panel, QStringLiteral("Intro backdrop"));
    auto* coldOpen = in<QSpinBox>(panel, QStringLiteral("Cold open"));

    // The built-in Cinema style: no outro note, a card intro without a backdrop row.
    EXPECT_EQ(cardLength->text(), QStringLiteral("3.5s"));
    EXPECT_EQ(in<QDoubleSpinBox>(panel, QStringLiteral("Default shot length"))->text(), QStringLiteral("4.5s"));
    EXPECT_TRUE(rowShown(between, intro));
    EXPECT_FALSE(rowShown(between, backdrop));
    EXPECT_EQ(coldOpen->text(), QStringLiteral("Opens the film"));
    // The lane has no shots yet, so the intro cannot be moved later.
    EXPECT_EQ(coldOpen->maximum(), 0);

    pick(intro, QStringLiteral("Floating over footage"));
    EXPECT_TRUE(rowShown(between, backdrop));
    pick(backdrop, QStringLiteral("Blur reveal"));
    // Going back to a card hides the backdrop row, but the choice of blur must stay stored.
    pick(intro, QStringLiteral("Card between clips"));
    EXPECT_EQ(stored().horizontalStyle.introBackdrop, IntroBackdrop::blur);

    // The Reel lane holds cards 2 s and cuts hard: the note shows, transition length is off.
    lane(RenderFormat::vertical9x16);
    EXPECT_FALSE(in<QDoubleSpinBox>(panel, QStringLiteral("Transition length"))->isEnabled());
    const QList<QLabel*> labels = panel.findChildren<QLabel*>();
    EXPECT_TRUE(std::ranges::any_of(labels, [&](QLabel* label) {
        // findChildren also returns labels in hidden rows, so the text alone would not prove that
        // the note is shown.
        return label->text().startsWith(QStringLiteral("The agent outro holds 3.5s")) && between->form()->isRowVisible(label);
    }));

    // The combo lists typographies by name, while the style stores the id. Brand font is stored as
    // no id at all.
    pick(in<QComboBox>(panel, QStringLiteral("Card type")), CardTypography::all().front().name);
    EXPECT_EQ(stored().verticalStyle.cardTypographyID, CardTypography::all().front().id);
    pick(in<QComboBox>(panel, QStringLiteral("Card type")), QStringLiteral("Brand font"));
    EXPECT_EQ(stored().verticalStyle.cardTypographyID, std::nullopt);

    lane(RenderFormat::ririv9x16);
    EXPECT_FALSE(rowShown(between, intro));
    EXPECT_FALSE(rowShown(between, coldOpen));
}

TEST_F(StylePanelsTest, ToolSectionsShowForStillsAndVideosAndKeepTheirOpenState)
{
    open();
    auto panel = std::make_unique<StylePanel>(*editor);
    panel->show();
    // isVisibleTo tells whether the section would show inside the panel, whatever the state of the
    // windows around it.
    EXPECT_FALSE(panel->cameraMotionSection()->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->videoClipsSection()->isVisibleTo(panel.get()));

    addMedia(MediaKind::video, true);
    EXPECT_FALSE(panel->cameraMotionSection()->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->videoClipsSection()->isVisibleTo(panel.get()));
    addMedia(MediaKind::still, false);
    EXPECT_TRUE(panel->cameraMotionSection()->isVisibleTo(panel.get()));

    // While a batch trim runs the closed section carries the dot and the count.
    editor->editState([](EditorState& state) { state.isTrimming = true; });
    EXPECT_TRUE(panel->videoClipsSection()->header()->showsDot());
    EXPECT_TRUE(panel->videoClipsSection()->header()->showsSummary());
    editor->editState([](EditorState& state) { state.isTrimming = false; });
    EXPECT_FALSE(panel->videoClipsSection()->header()->showsDot());

    // Without an Anthropic key item only the auto-pick text shows, naming the lane's shot length.
    panel->videoClipsSection()->setExpanded(true);
    // Delivers the events posted by the expansion before the labels are read.
    QCoreApplication::processEvents();
    bool autoPick = false;
    for (QLabel* label : panel->findChildren<QLabel*>())
        autoPick |= label->text().startsWith(QStringLiteral("Auto-pick keeps the steadiest, best-exposed 4.5s")) &&
                    !label->text().contains(QStringLiteral("Smart trim"));
    EXPECT_TRUE(autoPick);

    // A new panel, as when the tab is chosen again, opens the section as it was left.
    panel = std::make_unique<StylePanel>(*editor);
    EXPECT_TRUE(panel->videoClipsSection()->isExpanded());

    // An AI walkthrough lane shows no camera motion and no motion energy.
    host.write(listing.id, [](Project& project) { project.walkthroughMode = true; });
    EXPECT_FALSE(panel->cameraMotionSection()->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->defaultsSection()->form()->isRowVisible(in<QComboBox>(*panel, QStringLiteral("Motion energy"))));
}

TEST_F(StylePanelsTest, PingShotsAreOffWithoutAPingDeliverableAndStoredWithOne)
{
    // Done before open(), so the panel starts out with no Ping output in the listing.
    host.write(listing.id, [](Project& project) {
        project.outputs.removeIf([](const Output& output) { return output.id == QStringLiteral("ping"); });
    });
    open();
    lane(RenderFormat::ririv9x16);
    RirivPanel panel(*editor);
    QPushButton* six = nullptr;
    QPushButton* nine = nullptr;
    for (QPushButton* button : panel.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Six"))
            six = button;
        if (button->text() == QStringLiteral("Nine"))
            nine = button;
    }
    ASSERT_TRUE(six && nine);
    EXPECT_FALSE(nine->isEnabled());
    // Six is checked because the shot count falls back to 6 when there is no output to hold it.
    EXPECT_TRUE(six->isChecked());
    bool saysWhy = false;
    for (QLabel* label : panel.findChildren<QLabel*>())
        saysWhy |= label->text().contains(QStringLiteral("Ping deliverable")) &&
                   panel.pingSection()->form()->isRowVisible(label);
    EXPECT_TRUE(saysWhy);

    // The same panel and buttons stay in use: adding the output to the listing must enable them
    // without a rebuild by the test.
    host.write(listing.id, [](Project& project) { project.outputs.append(Output::defaultPing()); });
    ASSERT_TRUE(nine->isEnabled());
    QTest::mouseClick(nine, Qt::LeftButton);
    EXPECT_EQ(PingReadout::shots(stored()), 9);
    EXPECT_TRUE(nine->isChecked());
    EXPECT_FALSE(six->isChecked());
}

TEST_F(StylePanelsTest, StyleCardsTextsAndRenderPing)
{
    open();
    lane(RenderFormat::ririv9x16);
    RirivPanel panel(*editor);
    RirivStyleCard* estate = nullptr;
    for (RirivStyleCard* card : panel.findChildren<RirivStyleCard*>()) {
        EXPECT_NE(card->styleID(), QStringLiteral("rush"));  // no video in the Ririv cut
        if (card->styleID() == QStringLiteral("estate"))
            estate = card;
    }
    ASSERT_NE(estate, nullptr);
    QTest::mouseClick(estate, Qt::LeftButton);
    EXPECT_EQ(stored().ririvStyleID, QStringLiteral("estate"));
    // The cards are searched for again after the click, so the check holds even if the panel has
    // replaced them.
    bool selected = false;
    for (RirivStyleCard* card : panel.findChildren<RirivStyleCard*>())
        if (card->styleID() == QStringLiteral("estate"))
            selected = card->isSelected() && card->accessibleName().endsWith(QStringLiteral(" style, selected"));
    EXPECT_TRUE(selected);

    auto* opening = in<QLineEdit>(panel, QStringLiteral("Opening"));
    // The trailing blank is part of the typed text and must be stored untrimmed.
    QTest::keyClicks(opening, QStringLiteral("Look inside "));
    EXPECT_EQ(stored().pingTextOpen, QStringLiteral("Look inside "));
    opening->clear();
    // QLineEdit does not send textEdited for clear(), so the signal is emitted by hand. The field
    // must then offer the automatic text as its placeholder.
    emit opening->textEdited(QString());
    EXPECT_EQ(opening->placeholderText(), stored().pingOpenAuto());

    QPushButton* render = nullptr;
    for (QPushButton* button : panel.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Render Ping"))
            render = button;
    ASSERT_NE(render, nullptr);
    EXPECT_FALSE(render->isEnabled());
}

TEST_F(StylePanelsTest, SmartPickSetsTheRirivCutAsOneUndoStep)
{
    for (int i = 0; i < 8; ++i)
        addMedia(MediaKind::still, false);
    open();
    ClaudeTagger::Verdicts verdicts;
    for (const ProjectPhoto& item : stored().photos) {
        ClaudeTagger::Verdict verdict;
        // All eight stills get the same valid zone, which is enough for each to count as
        // classified.
        verdict.zone = ClaudeTagger::zoneCodes().front();
        verdicts.insert(item.id, verdict);
    }
    // A copy, because apply() changes the stored listing.
    const Project before = stored();
    const QString note = RirivSmartPick::apply(*editor, verdicts);
    EXPECT_TRUE(note.startsWith(QStringLiteral("Picked 8 shots, SOP order"))) << note.toStdString();
    ASSERT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Smart Pick"));
    // A single undo has to bring the old cut back, so the pick may not be split over several
    // steps.
    undo.undo();
    EXPECT_EQ(stored().ririvCut, before.ririvCut);

    // Without verdicts nothing can be classified, and the note says so.
    EXPECT_EQ(RirivSmartPick::apply(*editor, {}), RirivSmartPick::unclassifiedNote());
}

TEST_F(StylePanelsTest, SmartTrimNeedsTheKeyAndTheProviderSwitchedOn)
{
    // Replaces the fixture's answer before the panel is built, so the panel finds a key.
    InspectorActions::shared().anthropicKeyExists = [] { return true; };
    addMedia(MediaKind::video, true);
    open();
    StylePanel panel(*editor);
    panel.videoClipsSection()->setExpanded(true);
    // Waits for background work to finish and then runs the event loop, so that results queued for
    // the panel arrive before it is checked.
    Tasks::shared().waitForAll();
    QCoreApplication::processEvents();
    // Finds the button by its idle label; that label reads differently while a trim is running. No
    // such button counts as not shown.
    auto smartTrimShown = [&] {
        for (QPushButton* button : panel.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Smart trim with AI"))
                return button->isVisibleTo(&panel);
        return false;
    };
    panel.show();
    EXPECT_TRUE(smartTrimShown());
    // The key is still there, so this shows that the switch alone hides the button. The setting is
    // written straight to the defaults, and refresh() makes the panel read it again.
    root.defaults().setBool(KeychainStore::enabledDefaultsKey(KeychainStore::Provider::anthropic), false);
    panel.refresh();
    EXPECT_FALSE(smartTrimShown());
}

TEST_F(StylePanelsTest, TheInspectorShowsThePanelOfTheTabAndTheLane)
{
    open();
    editor->editState([](EditorState& state) {
        state.selectGridTab(GridTab::ririv);
        state.inspectorTab = InspectorTab::style;
    });
    auto* scroll = qobject_cast<QScrollArea*>(editor->inspector()->panel());
    ASSERT_NE(scroll, nullptr);
    EXPECT_NE(qobject_cast<RirivPanel*>(scroll->widget()), nullptr);
    editor->editState([](EditorState& state) { state.selectGridTab(GridTab::vertical); });
    // Fetched again, since the earlier pointer belongs to the panel of the previous tab.
    scroll = qobject_cast<QScrollArea*>(editor->inspector()->panel());
    EXPECT_NE(qobject_cast<StylePanel*>(scroll->widget()), nullptr);
}

TEST_F(StylePanelsTest, TheVoiceTabMakesANarrationEditorPerLane)
{
    QList<RenderFormat> made;
    // Stands in for the real narration editor and records the format of each request.
    InspectorActions::shared().voiceoverPanel = [&](ListingEditor&, RenderFormat format) {
        made.append(format);
        return new QWidget;
    };
    open();
    lane(RenderFormat::vertical9x16);
    VoicePanel panel(*editor);
    // Selecting the lane that is already active must not make a second editor, so made holds two
    // entries after three lane calls.
    lane(RenderFormat::vertical9x16);
    lane(RenderFormat::horizontal16x9);
    EXPECT_EQ(made, (QList<RenderFormat>{RenderFormat::vertical9x16, RenderFormat::horizontal16x9}));
    EXPECT_NE(panel.narration(), nullptr);
}
