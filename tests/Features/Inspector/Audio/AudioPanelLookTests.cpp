/*
 * Takes a picture of two inspector audio panels and compares each with a stored reference image.
 * The fixture prepares everything the pictures depend on: the app style, six still images and an
 * open editor. Each test then sets its project or panel values, builds the panel with providers
 * that return no keys, and passes it to a helper that settles the layout before the shot.
 */
#include "Features/Inspector/Audio/MusicGeneratorPanel.h"
#include "Features/Inspector/Audio/VoiceoverPanel.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "Features/Shell/AppStyle.h"
#include "Services/VoiceGenerator/VoiceCache.h"
#include "support/HolidayScope.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

namespace {

class AudioPanelLookTest : public EditorViewFixture {
protected:
    AudioPanelLookTest()
    {
        AppStyle::apply();
        for (int i = 0; i < 6; ++i)
            addMedia(MediaKind::still, true);
        open();
    }

    static AudioProviders offline()
    {
        AudioProviders given;
        given.elevenLabsKey = [] { return std::optional<QString>(); };
        given.anthropicKey = [] { return std::optional<QString>(); };
        return given;
    }

    static ::testing::AssertionResult looksAs(QWidget& widget, const char* reference)
    {
        // The height is read only after the panel has been shown at 320 pixels and had time to lay
        // itself out, so the hint belongs to that width. The second wait lets the resize finish
        // before the picture is taken.
        widget.setFixedWidth(320);
        widget.show();
        QTest::qWait(20);
        widget.resize(320, widget.minimumSizeHint().height());
        QTest::qWait(20);
        QCoreApplication::processEvents();
        return matchesScreenshot(widgetShot(widget, QColor(30, 30, 30)),
                                 QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/"))
                                                 + QString::fromLatin1(reference)));
    }

    // As a member it is in place before the constructor body applies the style and opens the
    // editor, and it lasts for the whole test.
    HolidayScope plainDay{std::nullopt};
};

}  // namespace

TEST_F(AudioPanelLookTest, theNarrationPanelInThreePartsLooksAsItsReferencePicture)
{
    host.write(listing.id, [](Project& project) {
        VoiceoverConfig& vo = project.horizontalVoiceover;
        vo.script = QStringLiteral("Welcome to Harbor View, where the morning light finds every room.");
        vo.trackPath = VoiceCache::directory() + QStringLiteral("/VO Rachel \u00B7 Warm & inviting 0123456789abcdef0123.mp3");
        vo.sections = {VOSection{QUuid::createUuid(), QStringLiteral("tour"), QStringLiteral("The kitchen opens wide."),
                                 {}, 2},
                       VOSection{QUuid::createUuid(), QStringLiteral("close"), {}, {}, 4}};
        project.musicVolume = 0.55;
    });
    VoiceoverPanel panel(*editor, RenderFormat::horizontal16x9, offline());
    // The duration is not there as soon as the panel is built, so the picture has to wait for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.voiceoverDuration().has_value(); }, 10000));
    EXPECT_TRUE(looksAs(panel, "InspectorVoiceoverPanel.png"));
}

TEST_F(AudioPanelLookTest, theMusicGeneratorLooksAsItsReferencePicture)
{
    MusicGeneratorPanel panel(*editor, RenderFormat::horizontal16x9, {}, offline());
    panel.setGenre(QStringLiteral("Jazz"));
    panel.setDirection(QStringLiteral("warm coastal"));
    EXPECT_TRUE(looksAs(panel, "InspectorMusicGenerator.png"));
}
