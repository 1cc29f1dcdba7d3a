/*
 * Drives the factory panel through its own buttons and checks what each click leaves in the
 * listing, in the stored defaults and in the editor state. The fixture opens an editor on an empty
 * listing and builds the panel on it, and the tests find controls by accessible name or title.
 * Media added later reaches the panel through the host, with no refresh call in the tests.
 */
#include "Features/ProjectEditor/FactoryPanel.h"

#include "EditorViewFixture.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorSheets.h"
#include "Platform/Defaults.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

class FactoryPanelTest : public EditorViewFixture {
protected:
    // The editor must exist before the panel, which keeps to it for its whole life. As a member of
    // the derived class the panel is also destroyed first.
    FactoryPanelTest()
    {
        open();
        panel = std::make_unique<FactoryPanel>(*editor);
    }

    // Hidden widgets are found too, unlike with the fixture's named. The test of the hero-pair
    // length relies on this, as it looks up the spin box while it is still hidden.
    template <class W>
    W* find(const QString& accessibleName) const
    {
        for (W* widget : panel->findChildren<W*>())
            if (widget->accessibleName() == accessibleName)
                return widget;
        return nullptr;
    }

    // Visibility is judged relative to the panel, which these tests never show. Labels come first
    // and buttons after them, so the list suits a search for a text but not a check of the layout
    // order.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (QLabel* label : panel->findChildren<QLabel*>())
            if (label->isVisibleTo(panel.get()))
                texts.append(label->text());
        for (QPushButton* button : panel->findChildren<QPushButton*>())
            if (button->isVisibleTo(panel.get()))
                texts.append(button->text());
        return texts;
    }

    std::unique_ptr<FactoryPanel> panel;
};

}  // namespace

TEST_F(FactoryPanelTest, choosingAnEngineSetsTheLaneAndIsRememberedForNewListings)
{
    EXPECT_TRUE(shownTexts().contains(FactoryPanel::idleCaption(MotionEngine::studioMotion)));
    EXPECT_FALSE(find<QSpinBox>(QStringLiteral("Cinema hero-pair length"))->isVisibleTo(panel.get()));

    // Just the Cinema row is clicked, so the vertical flag must stay as it was.
    find<QAbstractButton>(QStringLiteral("Cinema engine: AI Cinematic"))->click();
    EXPECT_TRUE(host.listing()->walkthroughMode);
    EXPECT_FALSE(host.listing()->verticalWalkthrough);
    EXPECT_EQ(root.defaults().stringValue(QStringLiteral("lastEngineHorizontal")), QStringLiteral("aiCinematic"));
    EXPECT_TRUE(shownTexts().contains(FactoryPanel::idleCaption(MotionEngine::aiCinematic)));

    QSpinBox* pair = find<QSpinBox>(QStringLiteral("Cinema hero-pair length"));
    ASSERT_TRUE(pair->isVisibleTo(panel.get()));
    EXPECT_EQ(pair->value(), 10);
    // The spin box starts at 10 and stops at its maximum, so 20 arrives in the listing as 15.
    pair->setValue(20);  // held to the range
    EXPECT_EQ(host.listing()->horizontalStyle.pairSeconds, 15);

    // AI Cinematic is chosen first so that going back to the other engine is a real change, which
    // then has to clear the flag and overwrite the remembered engine.
    find<QAbstractButton>(QStringLiteral("Reel engine: AI Cinematic"))->click();
    find<QAbstractButton>(QStringLiteral("Reel engine: Zivado Veziva"))->click();
    EXPECT_FALSE(host.listing()->verticalWalkthrough);
    EXPECT_EQ(root.defaults().stringValue(QStringLiteral("lastEngineVertical")), QStringLiteral("studioMotion"));
}

TEST_F(FactoryPanelTest, aCutWithAIShotsOffersFabricateKeptOffUntilTheSetupSheetExists)
{
    // An AI engine alone makes no AI shot. The still has to be in the cut as well.
    addMedia(MediaKind::still, true);
    find<QAbstractButton>(QStringLiteral("Cinema engine: AI Cinematic"))->click();
    QPushButton* fabricate = nullptr;
    // Matched by the full title, because the title names the cut and so tells one row's button
    // from another's.
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (button->text() == FactoryPanel::fabricateTitle(QStringLiteral("Cinema")))
            fabricate = button;
    ASSERT_NE(fabricate, nullptr);
    EXPECT_TRUE(fabricate->isVisibleTo(panel.get()));
    EXPECT_FALSE(fabricate->isEnabled());
    EXPECT_FALSE(fabricate->toolTip().isEmpty());
    EXPECT_EQ(FactoryPanel::fabricateTitle(QStringLiteral("Cinema")), QStringLiteral("Fabricate \u2014 Cinema\u2026"));
    // No queue gives no line at all.
    EXPECT_FALSE(FactoryPanel::queueLine(nullptr));
}

TEST_F(FactoryPanelTest, withTheSetupSheetFabricateOpensItForTheRowsCut)
{
    QList<std::pair<QUuid, RenderFormat>> opened;
    // Starts from the openers already in place and replaces one, so the others keep working. The
    // replacement records its arguments in place of opening a sheet.
    EditorSheets::Openers openers = editor->actions()->sheets()->openers();
    openers.clipSetup = [&](const QUuid& id, RenderFormat format, EditorSheets::Closed) { opened.append({id, format}); };
    editor->actions()->setOpeners(std::move(openers));
    addMedia(MediaKind::still, true);
    // The Reel row is used so that the vertical format below can come from the row that was
    // clicked.
    find<QAbstractButton>(QStringLiteral("Reel engine: AI Cinematic"))->click();
    QPushButton* fabricate = nullptr;
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (button->text() == FactoryPanel::fabricateTitle(QStringLiteral("Reel")))
            fabricate = button;
    ASSERT_TRUE(fabricate && fabricate->isEnabled());
    EXPECT_TRUE(fabricate->toolTip().isEmpty());
    fabricate->click();
    // The click has to switch the editor to the row's format as well as pass it on, and the opener
    // must run exactly once.
    EXPECT_EQ(editor->state().editingFormat, RenderFormat::vertical9x16);
    EXPECT_TRUE(editor->state().showClipStudio);
    EXPECT_EQ(opened, (QList<std::pair<QUuid, RenderFormat>>{{listing.id, RenderFormat::vertical9x16}}));
}
