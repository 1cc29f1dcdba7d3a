/*
 * Checks the words and glyphs that go with a media tile: the detail line, the camera-move glyph
 * and the overlay text. Each test builds a small project through listing(), alters the photos it
 * needs and compares the answers with exact strings. infoDetail and moveGlyph are asked for a
 * value, while setOverlay edits the project in place, so its test reads the photo's fields
 * afterwards.
 */
#include "Features/MediaGrid/TileCaptions.h"
#include "Models/Listing/Project.h"
#include "support/LaneFixtures.h"

#include <gtest/gtest.h>

using namespace LaneFixtures;

// Named, so these helpers never meet a neighbour's in a batch of test files.
namespace TileCaptionsCases {

TEST(TileCaptions, InfoDetailNamesTheFolderAndTheTrim)
{
    Project project = listing("svv");
    project.photos[0].path = QStringLiteral("/shoot/Kitchen/a.jpg");
    project.photos[1].path = QStringLiteral("/shoot/Kitchen/b.mov");
    // 3.26 shows that the length is rounded to one decimal, giving 3.3 where cutting off would
    // give 3.2. The locale supplies the decimal mark, so German reads 3,3s.
    project.photos[1].clip.trimLength = 3.26;
    const QLocale english(QLocale::English);
    EXPECT_FALSE(TileCaptions::infoDetail(project.photos[0], project, english));
    EXPECT_EQ(TileCaptions::infoDetail(project.photos[1], project, english), QStringLiteral("3.3s trim"));
    EXPECT_FALSE(TileCaptions::infoDetail(project.photos[2], project, english)) << "no trim length, no text";
    EXPECT_EQ(TileCaptions::infoDetail(project.photos[1], project, QLocale(QLocale::German)), QStringLiteral("3,3s trim"));

    // The folder name, taken from the path, joins the detail once extraFolderRefs has an entry,
    // even a default FileRef.
    project.extraFolderRefs.append(FileRef{});
    EXPECT_EQ(TileCaptions::infoDetail(project.photos[0], project, english), QStringLiteral("Kitchen"));
    EXPECT_EQ(TileCaptions::infoDetail(project.photos[1], project, english), QStringLiteral("Kitchen \u00B7 3.3s trim"));
}

TEST(TileCaptions, MoveGlyphs)
{
    Project project = listing("ssv");
    project.photos[1].bRollMove = BRollMove::orbitRight;
    CameraMove zoomIn;
    zoomIn.start.zoom = 1.0;
    zoomIn.end.zoom = 1.2;
    project.photos[0].horizontalMove = zoomIn;
    project.photos[2].horizontalMove = zoomIn;

    // Photo 0 is listed here, so the link glyph wins over its stored zoom from 1.0 to 1.2. Photo 1
    // is not, and shows its bRollMove.
    const MoveBadgeContext walkthrough{true, {id('a')}, {}};
    EXPECT_EQ(TileCaptions::moveGlyph(project.photos[0], walkthrough, RenderFormat::horizontal16x9), QStringLiteral("link"));
    EXPECT_EQ(TileCaptions::moveGlyph(project.photos[1], walkthrough, RenderFormat::horizontal16x9),
              QStringLiteral("arrow.clockwise"));
    EXPECT_EQ(TileCaptions::moveGlyph(project.photos[2], walkthrough, RenderFormat::horizontal16x9),
              QStringLiteral("plus.magnifyingglass")) << "a video shows its stored move";

    const MoveBadgeContext off;
    EXPECT_EQ(TileCaptions::moveGlyph(project.photos[0], off, RenderFormat::horizontal16x9),
              QStringLiteral("plus.magnifyingglass"));
    // The zoom is stored as the horizontal move only, so the vertical format has no glyph.
    EXPECT_FALSE(TileCaptions::moveGlyph(project.photos[0], off, RenderFormat::vertical9x16));
}

TEST(TileCaptions, OverlayTextGoesToTheGridsFormat)
{
    Project project = listing("s");
    EXPECT_TRUE(TileCaptions::setOverlay(project, QStringLiteral("$1,250,000"), id('a'), RenderFormat::ririv9x16));
    EXPECT_EQ(project.photos[0].verticalOverlayText, QStringLiteral("$1,250,000"));
    EXPECT_FALSE(project.photos[0].horizontalOverlayText);
    EXPECT_TRUE(TileCaptions::setOverlay(project, QStringLiteral("Pool"), id('a'), RenderFormat::horizontal16x9));
    EXPECT_EQ(TileCaptions::overlayText(project, id('a'), RenderFormat::horizontal16x9), QStringLiteral("Pool"));
    EXPECT_TRUE(TileCaptions::setOverlay(project, std::nullopt, id('a'), RenderFormat::vertical9x16));
    EXPECT_FALSE(project.photos[0].verticalOverlayText);
    // An unknown id must return false and leave the whole project equal to this copy.
    const Project before = project;
    EXPECT_FALSE(TileCaptions::setOverlay(project, QStringLiteral("x"), id('z'), RenderFormat::vertical9x16));
    EXPECT_EQ(project, before);
}

}  // namespace TileCaptionsCases
