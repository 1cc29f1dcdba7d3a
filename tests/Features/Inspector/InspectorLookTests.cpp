/*
 * Takes pictures of inspector sections and of the deliverables tray and compares them with stored
 * reference pictures. Each test calls showEditor() to get an editor of fixed size, brings up the
 * part it wants and passes that widget to looksAs(). The locale set by the base fixture, the style
 * and the holiday scope are all in place before a test body runs, so they are the same for each
 * picture.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/Inspector/BrandingPanel.h"
#include "Features/ProjectEditor/DeliverablesTray.h"
#include "Features/Inspector/FormSection.h"
#include "Features/Inspector/PropertyPanel.h"
#include "Features/Inspector/InspectorPanelFixture.h"
#include "support/HolidayScope.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QCoreApplication>
#include <QDir>

namespace InspectorLookTestsCases {

// The panels' own sections, without the card previews that draw over time.
class InspectorLookTest : public InspectorPanelFixture {
protected:
    InspectorLookTest() { AppStyle::apply(); }

    // The size is fixed because the layout, and with it the picture, would change with the window.
    void showEditor()
    {
        open();
        editor->resize(1000, 900);
        editor->show();
        QCoreApplication::processEvents();
    }

    // Runs the events once more, since tests change the editor's state after showEditor() has
    // settled it. Returning the matcher's result instead of a bool lets its message appear in the
    // failed expectation.
    static ::testing::AssertionResult looksAs(QWidget& widget, const char* reference)
    {
        QCoreApplication::processEvents();
        return matchesScreenshot(widgetShot(widget, QColor(30, 30, 30)),
                                 QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) +
                                                 QString::fromLatin1(reference)));
    }

    // Finds a section by its accessible name anywhere below the panel. It gives null when no title
    // matches, so callers assert before they dereference.
    FormSection* section(QWidget& panel, const QString& title) const
    {
        for (FormSection* found : panel.findChildren<FormSection*>())
            if (found->accessibleName() == title)
                return found;
        return nullptr;
    }

    // As a member it is set up before the constructor body applies the style, and it lasts until
    // the fixture is destroyed.
    HolidayScope plainDay{std::nullopt};
};

TEST_F(InspectorLookTest, propertyInfoLooksAsItsReferencePicture)
{
    // The facts are written before the editor is shown, so the section is pictured with filled
    // fields.
    host.open(listing.id);
    host.write(listing.id, [](Project& p) {
        p.beds = QStringLiteral("4");
        p.halfBaths = QStringLiteral("1");
        p.price = QStringLiteral("$1,250,000");
    });
    showEditor();
    FormSection* info = section(*panel<PropertyPanel>(), QStringLiteral("Listing Info"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(looksAs(*info, "InspectorPropertyInfo.png"));
}

TEST_F(InspectorLookTest, brandingLooksAsItsReferencePicture)
{
    showEditor();
    // The tab must change before the next line, which dereferences the panel and would find null
    // on another tab.
    editor->editState([](EditorState& state) { state.inspectorTab = InspectorTab::branding; });
    FormSection* branding = section(*panel<BrandingPanel>(), QStringLiteral("Branding"));
    ASSERT_NE(branding, nullptr);
    EXPECT_TRUE(looksAs(*branding, "InspectorBranding.png"));
}

TEST_F(InspectorLookTest, theDeliverablesTrayLooksAsItsReferencePicture)
{
    showEditor();
    editor->editState([](EditorState& state) { state.selectGridTab(GridTab::vertical); });
    EXPECT_TRUE(looksAs(*editor->inspector()->deliverablesTray(), "InspectorDeliverablesTray.png"));
}

}  // namespace InspectorLookTestsCases
