/*
 * Checks how a project and the stored settings become a CoverRequest, without rendering anything.
 * CoverSetup::request either fills in every fallback or answers nothing when there is nothing to
 * make, and it confines the output folder to the configured base.
 */
#include "Services/Covers/CoverSetup.h"

#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/OutputSettings.h"

#include "support/TempAppRoot.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class CoverSetupTest : public ::testing::Test {
protected:
    // Gives a project that just qualifies: one hero and both shapes wanted. Headline and pattern
    // are left unset so that the fallbacks show. The hero's path need not exist, because building
    // a request does not load the picture.
    Project withHero(const QString& address)
    {
        Project project = Project::make(QStringLiteral("Oak"), address);
        ThumbnailConfig config;
        ThumbnailHero hero;
        hero.source = ThumbnailHero::Still{QStringLiteral("/media/a.jpg")};
        hero.cropCenterX = 0.2;
        config.heroes = {hero};
        project.thumbnailConfig = config;
        project.wantsHorizontalThumbnail = true;
        project.wantsVerticalThumbnail = true;
        return project;
    }

    TempAppRoot root;
    // Must stay declared after root: members are built in order of declaration, and the store is
    // built from root's defaults and path.
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
};

TEST_F(CoverSetupTest, RequestCarriesTheSettingsWithTheirFallbacks)
{
    Project project = withHero(QStringLiteral("12 Oak St, Austin"));
    project.price = QStringLiteral("$900,000");
    const std::optional<CoverRequest> request = CoverSetup::request(project, store, true);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->candidates.size(), 1);
    EXPECT_TRUE(request->candidates.first().jpeg.isEmpty());
    EXPECT_EQ(request->candidates.first().cropCenterX, 0.2);
    EXPECT_EQ(request->headline, project.headlineLabel) << "an empty cover headline falls back to the label";
    EXPECT_EQ(request->pattern, CoverPattern::priceBanner);
    EXPECT_TRUE(request->testSet);
    EXPECT_EQ(request->formats, (QList<RenderFormat>{RenderFormat::horizontal16x9, RenderFormat::vertical9x16}));
    EXPECT_FALSE(request->agentPhotoPath.has_value());

    // Only an empty headline falls back to the label. Two spaces count as a headline and are
    // passed on untrimmed.
    project.thumbnailConfig->headline = QStringLiteral("  ");
    EXPECT_EQ(CoverSetup::request(project, store, false)->headline, QStringLiteral("  ")) << "blanks are text";

    project.wantsHorizontalThumbnail = false;
    project.wantsVerticalThumbnail = false;
    EXPECT_FALSE(CoverSetup::request(project, store, false).has_value());
    // Wanting a format again leaves the missing hero as the only reason for the second refusal.
    project.wantsVerticalThumbnail = true;
    project.thumbnailConfig->heroes.clear();
    EXPECT_FALSE(CoverSetup::request(project, store, false).has_value());
}

TEST_F(CoverSetupTest, OutputFolderStaysUnderTheBaseWhateverTheAddress)
{
    const QString base = QDir::cleanPath(OutputSettings::baseURL());
    for (const QString& address : {QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral("../../etc"),
                                   QStringLiteral("/tmp/evil"), QStringLiteral("a/../../b")}) {
        const std::optional<CoverRequest> request = CoverSetup::request(withHero(address), store, false);
        ASSERT_TRUE(request.has_value());
        const QString folder = QDir::cleanPath(request->outputFolder);
        // The folder must be a direct child of the base, not merely somewhere below it. Cleaning
        // first is what exposes an escape: base/../x becomes a sibling of the base, whose parent
        // is no longer the base.
        EXPECT_EQ(QFileInfo(folder).dir().path(), base) << address.toStdString() << " -> " << folder.toStdString();
    }
}

}  // namespace
