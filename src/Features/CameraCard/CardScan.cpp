/*
 * Walks a card's folder for media, dates each file it finds and returns the result by value, with
 * progress reported from the calling thread. The two fallbackFolder overloads choose a starting
 * folder: one takes the user, the existence test and the home path as arguments, the other fills
 * these in from the real system.
 */
#include "Features/CameraCard/CardScan.h"

#include "Support/ImageLoader.h"

#include <QDir>
#include <QFileInfo>

CardScan CardScan::read(const QString& root, const Progress& progress, std::stop_token stop)
{
    CardScan scan;
    scan.root = root;
    scan.cardName = QFileInfo(root).fileName();
    // A path that ends in a slash has no last component, so the whole path serves as the name.
    if (scan.cardName.isEmpty())
        scan.cardName = root;
    const QString dcim = QDir(root).filePath(QStringLiteral("DCIM"));
    // A large card takes a while to walk: a stop is heeded there too, not only while dating.
    const QList<ImageLoader::ScanResult> walked = ImageLoader::scanFolders({QFileInfo::exists(dcim) ? dcim : root}, stop, {});
    if (walked.isEmpty())
        return scan;
    // One folder goes in, so only the first result is read.
    const ImageLoader::ScanResult& found = walked.first();
    scan.skipped = found.skipped;
    scan.passedOver = found.passedOver;
    const int total = int(found.urls.size());
    int done = 0;
    if (progress)
        progress(0, total);
    scan.clips = CardIngest::datedClips(found.urls, [&](const QString& path) -> std::optional<QDateTime> {
        // After a stop the remaining files get no date and progress stays where it was.
        if (stop.stop_requested())
            return std::nullopt;
        std::optional<QDateTime> date = CardIngest::fileDate(path);
        if (progress)
            progress(++done, total);
        return date;
    });
    return scan;
}

QString CardScan::fallbackFolder(const QString& user, const std::function<bool(const QString&)>& exists, const QString& home)
{
    QStringList candidates;
    if (!user.isEmpty())
        candidates << QStringLiteral("/run/media/") + user << QStringLiteral("/media/") + user;
    candidates << QStringLiteral("/run/media") << QStringLiteral("/media");
    for (const QString& folder : candidates) {
        if (exists(folder))
            return folder;
    }
    return home;
}

QString CardScan::fallbackFolder()
{
    return fallbackFolder(qEnvironmentVariable("USER"), [](const QString& path) { return QFileInfo(path).isDir(); },
                          QDir::homePath());
}
