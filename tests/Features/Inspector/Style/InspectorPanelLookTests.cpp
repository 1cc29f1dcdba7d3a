#include "Features/Shell/AppStyle.h"
#include "Features/Inspector/Audio/MusicPanel.h"
#include "Features/Inspector/Style/InspectorActions.h"
#include "Features/Inspector/Style/RirivPanel.h"
#include "Features/Inspector/Style/StylePanel.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "support/HolidayScope.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace {

class InspectorPanelLook : public EditorViewFixture {
protected:
    InspectorPanelLook()
    {
        AppStyle::apply();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        InspectorActions::shared().anthropicKeyExists = [] { return false; };
        addMedia(MediaKind::still, true);
        addMedia(MediaKind::video, true);
        open();
    }
    ~InspectorPanelLook() override
    {
        InspectorActions::shared() = InspectorActions();
        QLocale::setDefault(m_locale);
    }

    ::testing::AssertionResult looksAs(QWidget& panel, const char* reference)
    {
        panel.resize(340, panel.sizeHint().height());
        panel.show();
        QCoreApplication::processEvents();
        panel.resize(340, panel.sizeHint().height());
        QCoreApplication::processEvents();
        return matchesScreenshot(widgetShot(panel, QColor(30, 30, 30)),
                                 QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) +
                                                 QString::fromLatin1(reference)));
    }

    HolidayScope plainDay{std::nullopt};
    QLocale m_locale;
};

}  // namespace

TEST_F(InspectorPanelLook, StyleRirivAndMusicPanels)
{
    StylePanel style(*editor);
    EXPECT_TRUE(looksAs(style, "InspectorStylePanel.png"));
    editor->editState([](EditorState& state) { state.editingFormat = RenderFormat::ririv9x16; });
    RirivPanel ririv(*editor);
    EXPECT_TRUE(looksAs(ririv, "InspectorRirivPanel.png"));
    editor->editState([](EditorState& state) { state.editingFormat = RenderFormat::vertical9x16; });
    MusicPanel music(*editor);
    EXPECT_TRUE(looksAs(music, "InspectorMusicPanel.png"));
}
