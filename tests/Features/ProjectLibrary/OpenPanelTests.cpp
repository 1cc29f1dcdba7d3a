#include "Features/ProjectLibrary/Archive/BundlePanel.h"
#include "Features/ProjectLibrary/OpenPanel.h"

#include "Support/OutputSettings.h"
#include "support/TempAppRoot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The folder a panel shows when it opens, read as soon as it is up; the panel is then cancelled.
QString folderShownBy(const std::function<void()>& openPanel)
{
    QString shown;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shown = panel->directory().absolutePath();
            panel->reject();
        }
    });
    poll.start();
    openPanel();
    return shown;
}

TEST(OpenPanelTest, theMediaPanelsOpenInThePicturesFolderElseTheHomeFolderNeverTheWorkingFolder)
{
    TempAppRoot root;
    EXPECT_EQ(OpenPanel::startingFolder(), root.path());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Pictures")));
    EXPECT_EQ(OpenPanel::startingFolder(), root.filePath(QStringLiteral("Pictures")));
    EXPECT_EQ(folderShownBy([] { EXPECT_TRUE(OpenPanel::folders(nullptr, QStringLiteral("Pick")).isEmpty()); }),
              root.filePath(QStringLiteral("Pictures")));
    EXPECT_EQ(folderShownBy([] { EXPECT_TRUE(OpenPanel::files(nullptr, QStringLiteral("Pick")).isEmpty()); }),
              root.filePath(QStringLiteral("Pictures")));
}

// An archive saved where the panel opens is one the archive browser lists.
TEST(OpenPanelTest, theArchiveSavePanelOpensInTheFolderTheArchiveBrowserLists)
{
    TempAppRoot root;
    const QString archives = LibrarySettings::baseURL();
    ASSERT_FALSE(QFileInfo::exists(archives));
    EXPECT_EQ(folderShownBy([] { EXPECT_FALSE(BundlePanel::save(nullptr, QStringLiteral("Lake House"))); }), archives);
    EXPECT_TRUE(QFileInfo(archives).isDir()) << "the default archive folder is made for it";

    // A chosen folder that is gone is not made again: the panel opens in the videos folder.
    const QString gone = root.filePath(QStringLiteral("Drive/Archives"));
    LibrarySettings::setCustomFolderRef(FileRef::make(gone));
    EXPECT_EQ(BundlePanel::saveFolder(), root.filePath(QStringLiteral("Videos")));
    EXPECT_FALSE(QFileInfo::exists(gone));
}

}  // namespace
