#include "Features/ProjectLibrary/Archive/BundlePanel.h"
#include "Features/ProjectLibrary/OpenPanel.h"

#include "Support/OutputSettings.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(OpenPanelTest, theMediaPanelsOpenInThePicturesFolderElseTheHomeFolderNeverTheWorkingFolder)
{
    TempAppRoot root;
    EXPECT_EQ(OpenPanel::startingFolder(), root.path());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Pictures")));
    EXPECT_EQ(OpenPanel::startingFolder(), root.filePath(QStringLiteral("Pictures")));
}

// An archive saved where the panel opens is one the archive browser lists. (Whether the real
// panels open there is seen from outside by the smoke tests: a panel shown here would change the
// fonts the later suites of this process draw with.)
TEST(OpenPanelTest, theArchiveSavePanelOpensInTheFolderTheArchiveBrowserLists)
{
    TempAppRoot root;
    const QString archives = LibrarySettings::baseURL();
    ASSERT_FALSE(QFileInfo::exists(archives));
    EXPECT_EQ(BundlePanel::saveFolder(), archives);
    EXPECT_TRUE(QFileInfo(archives).isDir()) << "the default archive folder is made for it";

    // A chosen folder that is gone is not made again: the panel opens in the videos folder.
    const QString gone = root.filePath(QStringLiteral("Drive/Archives"));
    LibrarySettings::setCustomFolderRef(FileRef::make(gone));
    EXPECT_EQ(BundlePanel::saveFolder(), root.filePath(QStringLiteral("Videos")));
    EXPECT_FALSE(QFileInfo::exists(gone));
}

}  // namespace
