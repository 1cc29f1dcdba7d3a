#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

// The store sits below the services and tells them of its changes through signals; it never
// includes one. Store and services share a build target, so the include path cannot catch it.
TEST(StoreLayer, noStoreFileIncludesAService)
{
    const QDir store(QStringLiteral(QUINTARA_TEST_FIXTURES "/../../src/Store"));
    ASSERT_TRUE(store.exists()) << store.absolutePath().toStdString();
    const QRegularExpression reachingUp(QStringLiteral(R"(^\s*#\s*include\s*["<](Services|Features|App)/)"),
                                        QRegularExpression::MultilineOption);
    int files = 0;
    QDirIterator it(store.absolutePath(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++files;
        EXPECT_FALSE(reachingUp.match(QString::fromUtf8(file.readAll())).hasMatch()) << file.fileName().toStdString();
    }
    EXPECT_GT(files, 0);
}
