#include "App/DemoTrimView.h"
#include "App/TrimDemo.h"
#include "Features/Trim/TrimSheet.h"
#include "Platform/Media/MediaProbe.h"
#include "Support/AppPaths.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The demonstration writes a real 8-second 720p clip; under the sanitizers, with other suites
// running beside it, that takes well over the usual ten seconds.
constexpr int kClipWait = 90'000;

bool showsPreparing(const DemoTrimView& view)
{
    for (const QLabel* label : view.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Preparing sample clip…"))
            return label->isVisible();
    return false;
}

TEST(DemoTrimViewTest, showsTheTrimSheetOfAnEightSecondClipInARampDemoListingThatNothingSaves)
{
    TempAppRoot root;
    DemoTrimView view;
    view.show();
    EXPECT_TRUE(showsPreparing(view));
    EXPECT_EQ(view.sheet(), nullptr);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return view.project().has_value(); }, kClipWait));

    const Project& project = *view.project();
    EXPECT_EQ(project.name, QStringLiteral("Ramp Demo"));
    EXPECT_EQ(project.address, QStringLiteral("Ramp Demo"));
    ASSERT_EQ(project.photos.size(), 1);
    const ProjectPhoto& clip = project.photos.first();
    EXPECT_EQ(clip.kind, MediaKind::video);
    EXPECT_EQ(clip.path, root.path() + QStringLiteral("/.cache/Quintara/Temporary/trimdemo/clip.mp4"));
    const QList<QUuid> only = {clip.id};
    EXPECT_EQ(project.horizontalCut, only);
    EXPECT_EQ(project.verticalCut, only);
    EXPECT_EQ(project.ririvCut, only);

    const auto info = Media::probe(clip.path);
    ASSERT_TRUE(info.has_value());
    ASSERT_TRUE(info->hasVideo());
    EXPECT_NEAR(info->durationSeconds, 8.0, 0.05);

    EXPECT_FALSE(showsPreparing(view));
    ASSERT_NE(view.sheet(), nullptr);
    EXPECT_TRUE(view.sheet()->isVisible());
    EXPECT_EQ(view.sheet()->currentID(), clip.id);
    EXPECT_EQ(view.sheet()->format(), std::nullopt);
    EXPECT_EQ(view.sheet()->listing(), &project);
    EXPECT_EQ(view.sheet()->title(), QStringLiteral("Trim Clip"));
    EXPECT_TRUE(StoreFixtures::waitUntil([&] { return view.sheet()->duration() > 0; }));
    EXPECT_NEAR(view.sheet()->duration(), 8.0, 0.05);

    // No store was opened: the application folder, where listings are saved, was never made.
    EXPECT_FALSE(QFileInfo::exists(AppPaths::applicationFolder()));

    // Coming on screen again keeps the listing and makes no second clip.
    const QUuid listing = project.id;
    TrimSheet* sheet = view.sheet();
    ASSERT_TRUE(QFile::remove(clip.path));
    view.hide();
    view.show();
    StoreFixtures::drain();
    EXPECT_EQ(view.project()->id, listing);
    EXPECT_EQ(view.sheet(), sheet);
    EXPECT_FALSE(QFileInfo::exists(TrimDemo::sampleClipPath()));
}

TEST(DemoTrimViewTest, withoutAClipItKeepsPreparingAndTriesAgainWhenShownAgain)
{
    TempAppRoot root;
    // A file where the private temporary folder belongs: no clip can be made.
    const QString blocker = root.writeFile(QStringLiteral(".cache/Quintara"), "not a folder");
    DemoTrimView view;
    view.show();
    StoreFixtures::drain();
    EXPECT_FALSE(view.project().has_value());
    EXPECT_EQ(view.sheet(), nullptr);
    EXPECT_TRUE(showsPreparing(view));

    ASSERT_TRUE(QFile::remove(blocker));
    view.hide();
    view.show();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return view.project().has_value(); }, kClipWait));
    EXPECT_NE(view.sheet(), nullptr);
}

}  // namespace
