/*
 * Checks how an item is revealed when no file manager answers on D-Bus: the folder that holds it
 * is opened instead. OpenedUrls records what would be opened, so it has to exist before reveal is
 * called. One test passes a connection that is not connected and expects the folder at once; the
 * other runs its own bus and expects it only after the event loop has turned.
 */
#include "Platform/FileViewer.h"
#include "support/OpenedUrls.h"
#include "support/StoreFixtures.h"

#include <QDBusConnection>
#include <QDir>
#include <QProcess>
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

TEST(FileViewerTest, aBusWithoutAFileManagerIsAskedWithoutWaitingAndTheFolderOpensOnceItAnswers)
{
    // A private bus of our own: nothing on it offers FileManager1.
    QProcess daemon;
    // Without forking the daemon stays the child of this QProcess, so kill() reaches it; its
    // address arrives on standard output.
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
    if (!daemon.waitForStarted(5000))
        GTEST_SKIP() << "no dbus-daemon on this machine";
    ASSERT_TRUE(daemon.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    const QString name = QStringLiteral("file-viewer-test-bus");
    {
        // The inner scope drops this handle before disconnectFromBus, since a connection stays
        // open while a QDBusConnection refers to it.
        const QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        ASSERT_TRUE(bus.isConnected());
        QTemporaryDir home;
        const QString item = home.filePath(QStringLiteral("Renders/Untitled Listing"));
        ASSERT_TRUE(QDir().mkpath(item));
        OpenedUrls opened;
        FileViewer::reveal(item, bus);
        EXPECT_TRUE(opened.urls.isEmpty()) << "the answer is left to the event loop";
        ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !opened.urls.isEmpty(); }));
        EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(home.filePath(QStringLiteral("Renders")))});
    }
    QDBusConnection::disconnectFromBus(name);
    daemon.kill();
    daemon.waitForFinished(5000);
}
