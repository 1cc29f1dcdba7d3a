#include "SelfTest/SelfTestFrame.h"

#include "SelfTest/PrivateScratch.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace SelfTest {

void print(const QString& line)
{
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

bool check(bool condition, const QString& fact)
{
    print((condition ? QStringLiteral("OK: ") : QStringLiteral("FAILED: ")) + fact);
    return condition;
}

int fail(const QString& fact)
{
    print(QStringLiteral("FAILED: ") + fact);
    return 1;
}

QString freshFolder(const QString& name)
{
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("Quintara%1Test").arg(name));
    // The shared temporary directory is open to everyone: a link planted where the last run's
    // folder stood is removed, never followed, and the new folder is closed to other accounts.
    removePrivateFolder(path);
    QDir().mkpath(QDir::tempPath());
    if (!makeOwnFolder(path))
        return {};
    return path;
}

qint64 kilobytes(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() / 1024 : 0;
}

}  // namespace SelfTest
