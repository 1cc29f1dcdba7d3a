#include "Platform/FileViewer.h"
#include "support/OpenedUrls.h"

#include <QDBusConnection>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FileViewerTest, withoutAFileManagerOnTheBusOpensTheFolderThatHoldsTheItemAndNeverTheItem)
{
    QTemporaryDir home;
    const QString item = home.filePath(QStringLiteral("Renders/Untitled Listing"));
    ASSERT_TRUE(QDir().mkpath(item));
    OpenedUrls opened;
    FileViewer::reveal(item, QDBusConnection(QStringLiteral("no bus at all")));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(home.filePath(QStringLiteral("Renders")))});
}
