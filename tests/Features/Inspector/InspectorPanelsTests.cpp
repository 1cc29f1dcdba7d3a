/*
 * Checks that the inspector builds the right panel for a tab and for a name, and that a form
 * section escapes the text it is given, apart from its own bold marks.
 */
#include "Features/Inspector/FormSection.h"
#include "Features/Inspector/InspectorPanelFixture.h"
#include "Features/Inspector/PropertyPanel.h"

#include <QLabel>

namespace InspectorPanelsTestsCases {

using InspectorPanelsTest = InspectorPanelFixture;

TEST_F(InspectorPanelsTest, theInspectorMakesEachTabsPanelByNameAndLeavesTheOthersEmpty)
{
    open();
    EXPECT_NE(panel<PropertyPanel>(), nullptr);
    for (const InspectorPanels::Entry& entry : InspectorPanels::entries()) {
        // Each panel is made outside the inspector's own tab switching and destroyed within the
        // loop, before the next one is built.
        QWidget* made = InspectorPanels::make(entry.name, *editor);
        EXPECT_NE(made, nullptr) << entry.name.toStdString();
        delete made;
    }
    EXPECT_EQ(InspectorPanels::make(QStringLiteral("Captions panel"), *editor), nullptr);
    editor->editState([](EditorState& state) { state.inspectorTab = InspectorTab::thumbnail; });
    EXPECT_EQ(editor->inspector()->panel()->accessibleName(), QStringLiteral("Thumbnail panel"));
    EXPECT_EQ(panel<PropertyPanel>(), nullptr);
}

TEST(FormSection, showsItsOwnBoldSpansAndEverythingElseAsPlainText)
{
    // Only a closed pair of double stars becomes bold. Tags already in the text are escaped and
    // show as typed, and an opening pair without its partner stays as two stars.
    const struct {
        QString text;
        QString html;
    } cases[] = {
        {"Manage them in the **Branding** tab.", "Manage them in the <b>Branding</b> tab."},
        {"a <b>tag</b> & more", "a &lt;b&gt;tag&lt;/b&gt; &amp; more"},
        {"an **open pair", "an **open pair"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormSection::inlineMarkdown(c.text), c.html) << c.text.toStdString();

    FormSection section(QStringLiteral("<i>Title</i>"));
    EXPECT_EQ(section.titleLabel()->textFormat(), Qt::PlainText);
    // Asks isHidden() because the section itself is never shown, so isVisible() would be false
    // before and after the footer is set.
    EXPECT_TRUE(section.footer()->isHidden());
    section.setFooter(QStringLiteral("Help"));
    EXPECT_FALSE(section.footer()->isHidden());
}

}  // namespace InspectorPanelsTestsCases
