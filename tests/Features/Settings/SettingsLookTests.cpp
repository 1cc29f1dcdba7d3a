/*
 * Renders settings tabs against a temporary store and compares each picture with a committed one.
 * A test puts its data into the store or the defaults before it builds the tab from context(), so
 * the tab's first state is already the one to photograph. It then shows the tab and hands it to
 * looksAs, which settles pending events, takes the shot and matches it. Sizes are set from the
 * tab's own size hint where the test sets them, so a change in layout also changes the shot's
 * dimensions.
 */
#include "Features/Settings/AiControlsTab.h"
#include "Features/Settings/AiExplainerTab.h"
#include "Features/Settings/BrandKitWell.h"
#include "Features/Settings/PresetsTab.h"
#include "Features/Settings/SettingsTabFixture.h"
#include "Features/Settings/YouTab.h"
#include "support/ScreenshotMatch.h"
#include "support/StoreFixtures.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QDir>
#include <QFileInfo>

namespace SettingsLookTestsCases {

Preset lookPreset(const QString& name, double seconds, TransitionStyle transition)
{
    // The id differs on every run, so a picture can match only as long as the tab does not draw
    // it.
    Preset preset;
    preset.id = QUuid::createUuid();
    preset.name = name;
    preset.horizontalStyle.clipDuration = seconds;
    preset.horizontalStyle.transitionStyle = transition;
    return preset;
}

// Each tab as the window shows it, against its committed picture.
class SettingsLookTest : public SettingsTabFixture {
protected:
    static ::testing::AssertionResult looksAs(QWidget& widget, const char* reference)
    {
        // Layout and repaint requests wait in the event queue after show(); running them first
        // keeps a half laid out widget out of the shot.
        QCoreApplication::processEvents();
        return matchesScreenshot(widgetShot(widget, QColor(30, 30, 30)),
                                 QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/"))
                                                 + QString::fromLatin1(reference)));
    }

    QString writeImage(const QString& name, QColor color, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = root.filePath(name);
        // QImage::save creates no folders, so a name such as "brand/logo.png" needs its "brand"
        // folder made first.
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
};

TEST_F(SettingsLookTest, theAiControlsTab)
{
    // One feature is off, so the picture covers a switch in each state.
    root.defaults().setBool(AIControls::featureKey(AIControls::Feature::music), false);
    AiControlsTab tab(context());
    tab.setFixedWidth(480);
    tab.resize(480, tab.sizeHint().height());
    tab.show();
    EXPECT_TRUE(looksAs(tab, "SettingsAiControls.png"));
}

TEST_F(SettingsLookTest, theAiExplainerTab)
{
    AiExplainerTab tab(context());
    tab.show();
    EXPECT_TRUE(looksAs(tab, "SettingsAiExplainer.png"));
}

TEST_F(SettingsLookTest, thePresetsTab)
{
    store.setPresets({lookPreset(QStringLiteral("Twilight tour"), 2.0, TransitionStyle::dipToBlack),
                      lookPreset(QStringLiteral("Bright & airy"), 4.5, TransitionStyle::crossfade)});
    PresetsTab tab(context());
    tab.resize(480, tab.sizeHint().height());
    tab.show();
    EXPECT_TRUE(looksAs(tab, "SettingsPresets.png"));
}

TEST_F(SettingsLookTest, theEmptyPresetsTab)
{
    PresetsTab tab(context());
    tab.resize(480, tab.sizeHint().height());
    tab.show();
    EXPECT_TRUE(looksAs(tab, "SettingsPresetsEmpty.png"));
}

TEST_F(SettingsLookTest, theYouTab)
{
    UserProfile profile;
    profile.fullName = QStringLiteral("Ada Lane");
    profile.businessName = QStringLiteral("Lane Media");
    profile.role = UserRole::other;
    profile.roleOther = QStringLiteral("Drone pilot");
    profile.email = QStringLiteral("ada@example.com");
    profile.creatorTag.isEnabled = true;
    // The reference has to point at a real file, because the tab loads the logo from disk.
    profile.logoRef = FileRef::make(writeImage(QStringLiteral("brand/logo.png"), QColor(200, 160, 60), {120, 40}));
    store.setUserProfile(profile);
    YouTab tab(context());
    tab.resize(tab.widget()->sizeHint().width() + 20, tab.widget()->sizeHint().height());
    tab.show();
    // The logo arrives after the tab is shown. Without this wait the shot could catch the frame
    // while it is still empty.
    EXPECT_TRUE(StoreFixtures::waitUntil([&] { return tab.well(YouTab::LogoTarget::logo)->showsPicture(); }));
    EXPECT_TRUE(looksAs(*tab.widget(), "SettingsYou.png"));
}

}  // namespace SettingsLookTestsCases
