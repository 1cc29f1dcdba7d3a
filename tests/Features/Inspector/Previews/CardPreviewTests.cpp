/*
 * Runs the intro and outro card previews as real widgets, with the clock and the picture loader
 * passed in by the test. Inputs go in through setInputs, pictures are loaded in the background,
 * and the result is read back from the drawn frames and from the count of loads. Because each
 * clock returns a fixed time, a frame depends on the inputs and the pictures alone. The shot
 * helpers work together: previewLane numbers its paths, and shotPicture turns that number into a
 * colour a test can read from one pixel.
 */
#include "Features/Shared/CardInspectorSheet.h"
#include "Features/Inspector/Previews/IntroPreview.h"
#include "Features/Inspector/Previews/OutroPreview.h"
#include "Platform/Tasks.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"

#include <QCheckBox>
#include <QDir>
#include <QSlider>
#include <QTest>

#include <future>

namespace {

// A still must be in photos and have its id in the cut. The cut is given an empty list first
// because the loop appends through it, so previewLane(0) has a cut that is present but empty.
Project previewLane(int shots)
{
    Project project = Project::make(QStringLiteral("Harbor View"), QStringLiteral("4 Quay St, Portland"));
    project.tagline = QStringLiteral("Light on the water");
    project.price = QStringLiteral("$1,250,000");
    project.horizontalCut = QList<QUuid>();
    for (int i = 0; i < shots; ++i) {
        const ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/m/%1.jpg").arg(i), MediaKind::still);
        project.photos.append(still);
        project.horizontalCut->append(still.id);
    }
    return project;
}

FormatStyle floatingStyle()
{
    FormatStyle style;
    style.introPresentation = IntroPresentation::overTitle;
    return style;
}

// A picture in a colour that names the shot it was loaded for.
QImage shotPicture(const ProjectPhoto& item)
{
    QImage image(64, 36, QImage::Format_RGB32);
    // Only shot 1 is blue and the others are green. A path such as /m/11.jpg would be blue as
    // well, so this holds for lanes of up to eleven shots.
    image.fill(item.path.endsWith(QStringLiteral("1.jpg")) ? Qt::darkBlue : Qt::darkGreen);
    return image;
}

QString previewReference(const QString& name)
{
    // The name is joined before cleaning: cleanPath drops a trailing slash, and a name added
    // afterwards would stick to the folder's name.
    return QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) + name);
}

}  // namespace

TEST(CardPreviews, LoopOnlyWhileShownAndOpenTheInspectorOnAClick)
{
    IntroPreview preview(nullptr, [] { return 1000.0; }, shotPicture);
    preview.setInputs(previewLane(2), BrandingTheme(), RenderFormat::horizontal16x9, FormatStyle());
    // Inputs alone do not start the loop. It runs from show() to hide().
    EXPECT_FALSE(preview.isLooping());
    preview.resize(320, 180);
    preview.show();
    EXPECT_TRUE(preview.isLooping());
    EXPECT_FALSE(preview.frameNow().isNull());

    QTest::mouseClick(&preview, Qt::LeftButton);
    CardInspectorSheet* sheet = preview.inspector();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isLooping());
    // Switching the animation off stops the loop and moves the scrub to the end, where the card
    // stands complete, instead of freezing it part way.
    sheet->animateSwitch()->setChecked(false);
    EXPECT_FALSE(sheet->isLooping());
    EXPECT_DOUBLE_EQ(sheet->scrub(), 3.5);  // the card's settled end
    EXPECT_EQ(sheet->scrubSlider()->accessibleName(), QStringLiteral("Scrub card timeline"));
    EXPECT_FALSE(sheet->shownFrame().isNull());
    sheet->close();

    preview.hide();
    EXPECT_FALSE(preview.isLooping());
}

TEST(CardPreviews, TextEditsDoNotReloadTheShotAndStalePicturesAreDropped)
{
    std::promise<void> release;
    // A shared future can be copied, so every copy of the loader waits for the same release.
    std::shared_future<void> released = release.get_future().share();
    // The first shot's picture arrives only after the second shot's.
    auto loader = [released](const ProjectPhoto& item) {
        if (item.path.endsWith(QStringLiteral("0.jpg")))
            released.wait();
        return shotPicture(item);
    };
    IntroPreview preview(nullptr, [] { return 1000.0; }, loader);
    Project project = previewLane(3);
    FormatStyle style = floatingStyle();
    preview.setInputs(project, BrandingTheme(), RenderFormat::horizontal16x9, style);
    preview.show();
    // Moves the boundary from shot 0 to shot 1 while the load of shot 0 is still blocked, so two
    // loads are under way at once.
    style.introAfterShot = 1;
    preview.setInputs(project, BrandingTheme(), RenderFormat::horizontal16x9, style);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.boundaryFrame().isNull(); }));
    // Released only after the blue picture is in place. Earlier, the green one could come first
    // and the test would prove nothing about late pictures.
    release.set_value();
    // The blocked load has to finish, and its result has to reach this thread through the event
    // loop, before the pixel check can show that the late picture was dropped.
    Tasks::shared().waitForAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.boundaryFrame().pixelColor(0, 0), QColor(Qt::darkBlue));
    EXPECT_EQ(preview.pictureLoads(), 2);

    // The tagline changes the floating text but not the shot, so the count of loads stays at 2.
    project.tagline = QStringLiteral("Morning light");
    preview.setInputs(project, BrandingTheme(), RenderFormat::horizontal16x9, style);
    EXPECT_EQ(preview.pictureLoads(), 2);
    EXPECT_TRUE(preview.hasFloatingLayout());

    // The card presentation clears both; an empty lane still floats the text, over grey.
    style.introPresentation = IntroPresentation::card;
    preview.setInputs(project, BrandingTheme(), RenderFormat::horizontal16x9, style);
    EXPECT_FALSE(preview.hasFloatingLayout());
    EXPECT_TRUE(preview.boundaryFrame().isNull());
    preview.setInputs(previewLane(0), BrandingTheme(), RenderFormat::horizontal16x9, floatingStyle());
    EXPECT_TRUE(preview.hasFloatingLayout());
    EXPECT_FALSE(preview.frameNow().isNull());
}

TEST(CardPreviews, OutroPicturesLoadOnlyWhenTheirFilesChange)
{
    // Atomic because the loader may count on another thread than the one that runs the test.
    std::atomic<int> loads = 0;
    OutroPreview preview(nullptr, [] { return 1000.0; }, [&](const OutroCard::Inputs&) {
        ++loads;
        return OutroCard::Pictures();
    });
    OutroCard::Inputs inputs;
    inputs.brokerageName = QStringLiteral("Quay Realty");
    preview.setInputs(inputs);
    preview.show();
    inputs.brokerageName = QStringLiteral("Harbor Homes");
    // Neither the brokerage name nor the duration names a picture file, so the one load stands. A
    // duration of 0 must still give a frame.
    inputs.style.cardDuration = 0;
    preview.setInputs(inputs);
    EXPECT_EQ(preview.pictureLoads(), 1);
    EXPECT_FALSE(preview.frameNow().isNull());
    inputs.creatorMarkPath = QStringLiteral("/p/mark.png");
    preview.setInputs(inputs);
    EXPECT_EQ(preview.pictureLoads(), 2);
    // The loader writes to loads by reference, so its tasks must end before this scope does.
    Tasks::shared().waitForAll();
}

TEST(CardPreviews, IntroAndOutroAtAnInjectedTime)
{
    // 7000 is 2000 whole loops of 3.5 seconds, which leaves the frame at 2 seconds into the card.
    // The large base shows that the clock need not start at zero.
    IntroPreview intro(nullptr, [] { return 7000.0 + 2.0; }, shotPicture);
    intro.setInputs(previewLane(2), BrandingTheme(), RenderFormat::horizontal16x9, FormatStyle());
    EXPECT_TRUE(matchesScreenshot(intro.frameNow(), previewReference(QStringLiteral("IntroCardPreview.png"))));

    AgentProfile ana = AgentProfile::make(QStringLiteral("Ana"));
    ana.agentName = QStringLiteral("Ana Ruiz");
    ana.agentTitle = QStringLiteral("Listing Agent");
    ana.phone = QStringLiteral("555-0100");
    OutroCard::Inputs inputs;
    inputs.agents = {ana};
    inputs.brokerageName = QStringLiteral("Quay Realty");
    inputs.affiliation = QStringLiteral("Brokered by Quay Realty");
    inputs.showsEqualHousing = true;
    inputs.format = RenderFormat::vertical9x16;
    // Two slides of 3.5 seconds make a period of 7, and 7003 mod 7 is 3, so the picture shows the
    // first slide shortly before the change.
    OutroPreview outro(nullptr, [] { return 7000.0 + 3.0; }, [](const OutroCard::Inputs&) { return OutroCard::Pictures(); });
    outro.setInputs(inputs);
    EXPECT_EQ(outro.slides().size(), 2);
    EXPECT_TRUE(matchesScreenshot(outro.frameNow(), previewReference(QStringLiteral("OutroCardPreview.png"))));
}
