/*
 * Compares the style, Ririv and music panels with stored screenshots, and checks that the Ririv
 * style cards fit at the inspector's narrow and usual widths. The fixture fixes what could change
 * a picture from one machine or day to another, then puts the shared settings back. Each panel is
 * built after the editing format is set, and looksAs sizes it, lets its layout settle and takes
 * the shot.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/Inspector/Audio/MusicPanel.h"
#include "Features/Inspector/Style/InspectorActions.h"
#include "Features/Inspector/Style/RirivPanel.h"
#include "Features/Inspector/Style/RirivStyleCard.h"
#include "Features/ProjectEditor/InspectorColumn.h"
#include "Features/Inspector/Style/StylePanel.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "support/HolidayScope.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QStyle>

namespace {

class InspectorPanelLook : public EditorViewFixture {
protected:
    InspectorPanelLook()
    {
        AppStyle::apply();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The answer is fixed, so the picture does not depend on whether the machine has a key.
        InspectorActions::shared().anthropicKeyExists = [] { return false; };
        addMedia(MediaKind::still, true);
        addMedia(MediaKind::video, true);
        open();
    }
    ~InspectorPanelLook() override
    {
        // The actions are shared by the whole process, so they are set back to their defaults.
        // Otherwise the fixed answer would carry over into later tests.
        InspectorActions::shared() = InspectorActions();
        QLocale::setDefault(m_locale);
    }

    // A panel with wrapping text grows taller as it gets narrower, so its height must be asked for
    // at the given width. The others give it in their size hint.
    static int heightAt(QWidget& panel, int width)
    {
        return panel.hasHeightForWidth() ? panel.heightForWidth(width) : panel.sizeHint().height();
    }

    ::testing::AssertionResult looksAs(QWidget& panel, const char* reference, int width = 340)
    {
        panel.resize(width, heightAt(panel, width));
        panel.show();
        QCoreApplication::processEvents();
        // Showing the panel applies its style and lays out its children, which can change the
        // height it needs. The second pass uses the settled value, so the shot is neither cut off
        // nor padded.
        panel.resize(width, heightAt(panel, width));
        QCoreApplication::processEvents();
        return matchesScreenshot(widgetShot(panel, QColor(30, 30, 30)),
                                 QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) +
                                                 QString::fromLatin1(reference)));
    }

    // No holiday applies for as long as the fixture lives, which covers the panels built in the
    // test bodies.
    HolidayScope plainDay{std::nullopt};
    // Takes the default locale when the members are built, before the constructor's body changes
    // it, so the destructor can restore it.
    QLocale m_locale;
};

}  // namespace

TEST_F(InspectorPanelLook, StyleRirivAndMusicPanels)
{
    StylePanel style(*editor);
    EXPECT_TRUE(looksAs(style, "InspectorStylePanel.png"));
    // Set before the panel is built, so the panel starts out in the Ririv format.
    editor->editState([](EditorState& state) { state.editingFormat = RenderFormat::ririv9x16; });
    RirivPanel ririv(*editor);
    EXPECT_TRUE(looksAs(ririv, "InspectorRirivPanel.png"));
    editor->editState([](EditorState& state) { state.editingFormat = RenderFormat::vertical9x16; });
    MusicPanel music(*editor);
    EXPECT_TRUE(looksAs(music, "InspectorMusicPanel.png"));
}

TEST_F(InspectorPanelLook, RirivStyleCardsShowTheirNamesAndKindsWholeAtTheInspectorsWidths)
{
    editor->editState([](EditorState& state) { state.editingFormat = RenderFormat::ririv9x16; });
    RirivPanel ririv(*editor);
    // The panel stands in the inspector's scroll area, beside its bar.
    const int bar = ririv.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (const int width : {InspectorColumn::leastWidth - bar, InspectorColumn::idealWidth - bar}) {
        ririv.resize(width, heightAt(ririv, width));
        ririv.show();
        QCoreApplication::processEvents();
        const QList<RirivStyleCard*> cards = ririv.findChildren<RirivStyleCard*>();
        // Stops the test when cards are missing; with an empty list the loops below would pass
        // without checking anything.
        ASSERT_GE(cards.size(), 4);
        for (const RirivStyleCard* card : cards) {
            // A card narrower than its size hint would have to cut its name or kind short.
            EXPECT_GE(card->width(), card->sizeHint().width()) << card->accessibleName().toStdString() << " at " << width;
            // Compares every pair of cards. A card intersects itself, so that pair is let through.
            for (const RirivStyleCard* other : cards)
                EXPECT_TRUE(card == other || !card->geometry().intersects(other->geometry()));
        }
    }
    EXPECT_TRUE(looksAs(ririv, "InspectorRirivPanelNarrow.png", InspectorColumn::leastWidth - bar));
}
