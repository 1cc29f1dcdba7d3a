/*
 * Supplies the trim demonstration with a fixed place for its clip and writes that clip, creating
 * its folder first.
 */
#include "App/TrimDemo.h"

#include "SelfTest/SampleMedia.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFileInfo>

namespace TrimDemo {

QString sampleClipPath()
{
    const QString temporary = AppPaths::temporaryFolder();
    // Without this check the path would become "/trimdemo/clip.mp4", at the root of the file
    // system.
    if (temporary.isEmpty())
        return QString();
    return temporary + QStringLiteral("/trimdemo/clip.mp4");
}

std::expected<void, MediaError> writeSampleClip(const QString& path, double seconds, std::stop_token stop)
{
    QDir().mkpath(QFileInfo(path).absolutePath());  // a failure shows as the writer's own error
    return SampleMedia::synthesizeVideo(path, seconds, stop);
}

}  // namespace TrimDemo
