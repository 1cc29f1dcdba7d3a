/*
 * Opens the scanned files to learn which can be read, and rebuilds each scan with the unreadable
 * ones moved out of its accepted paths. Distinct paths are first sorted into clips and stills;
 * clips are then probed in groups and stills read one by one, with refusal reasons noted by path;
 * last, the reasons are applied to the scans in their original order. After a stop, untested paths
 * have no reason and stay admitted, so a stopped run's result is not a full verdict.
 */
#include "Services/Library/ImportAdmission.h"

#include "Models/Listing/MediaKind.h"
#include "Platform/Stills/ImageFile.h"
#include "Platform/Media/MediaProbe.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

// Clips opened side by side; progress is told after each group.
constexpr qsizetype kAdmittedClipsAtOnce = 8;

// An empty result means the clip is accepted; the admission loop relies on that.
QString admissionClipRefusal(const std::expected<MediaInfo, MediaError>& facts)
{
    if (facts)
        return facts->hasVideo() ? QString() : QStringLiteral("it holds no video");
    const MediaError& error = facts.error();
    // The probe's own words are preferred; the general wording by code is used when it gave none.
    if (!error.detail.isEmpty())
        return error.detail;
    switch (error.code) {
    case MediaError::Code::refusedPath: return QStringLiteral("it is not a file on this computer");
    case MediaError::Code::noVideoTrack: return QStringLiteral("it holds no video");
    default: return QStringLiteral("it is not a clip this program can open");
    }
}

QString admissionStillRefusal(const QString& path, std::stop_token stop)
{
    const auto header = ImageFile::readHeader(path, stop);
    // Only the header is read, so a picture that is damaged further on is not noticed here.
    if (header)
        return header->pixelSize.isEmpty() ? QStringLiteral("it holds no picture") : QString();
    // The reader's own words, as a film that met the still would give them.
    return header.error().reason();
}

}  // namespace

namespace ImportAdmission {

QList<AdmittedScan> admit(const QList<ImageLoader::ScanResult>& scans, std::stop_token stop, const Progress& progress)
{
    QStringList clips;
    QStringList stills;
    QSet<QString> listed;
    for (const ImageLoader::ScanResult& scan : scans)
        for (const QString& path : scan.urls) {
            // Covers all scans together, so a file found by two of them is opened once and counted
            // once in the total.
            if (listed.contains(path))
                continue;
            listed.insert(path);
            (MediaKinds::forPath(path) == MediaKind::video ? clips : stills).append(path);
        }
    const int total = int(clips.size() + stills.size());
    int done = 0;

    // The reasons by path; a path met twice is opened once.
    QHash<QString, QString> refusals;
    // The callback may be empty, as it is when a single scan is admitted.
    const auto told = [&](int count) {
        done += count;
        if (progress)
            progress(done, total);
    };
    // Twenty clips run as groups of 8, 8 and 4, with progress told at 8, 16 and 20. A stop is
    // noticed between groups.
    for (qsizetype first = 0; first < clips.size() && !stop.stop_requested(); first += kAdmittedClipsAtOnce) {
        QList<QString> group;
        for (qsizetype i = first; i < clips.size() && i < first + kAdmittedClipsAtOnce; ++i)
            group.append(clips[i]);
        const auto answers = Media::probeAll(group, stop);
        // Answers of a group that a stop interrupted are dropped: its clips get no reasons and no
        // progress is told.
        if (stop.stop_requested())
            break;
        // Pairs answers with paths by index, which needs one answer per path in the order asked.
        for (qsizetype i = 0; i < group.size(); ++i)
            if (const QString reason = admissionClipRefusal(answers[i]); !reason.isEmpty())
                refusals.insert(group[i], reason);
        told(int(group.size()));
    }
    for (const QString& still : stills) {
        if (stop.stop_requested())
            break;
        if (const QString reason = admissionStillRefusal(still, stop); !reason.isEmpty())
            refusals.insert(still, reason);
        told(1);
    }

    QList<AdmittedScan> admitted;
    admitted.reserve(scans.size());
    for (const ImageLoader::ScanResult& scan : scans) {
        AdmittedScan result;
        // Starts from the scan's own counts, so unreadable files are added to what it had already
        // skipped.
        result.scan.skipped = scan.skipped;
        for (const QString& path : scan.urls) {
            const auto refusal = refusals.constFind(path);
            // No noted reason means admitted. A path listed twice stays listed twice, and in the
            // same order.
            if (refusal == refusals.cend()) {
                result.scan.urls.append(path);
                continue;
            }
            ++result.scan.skipped[ImageLoader::kUnreadable];
            result.scan.passedOver.append({path, ImageLoader::kUnreadable});
            // The refusal shows just the file name, while the passed-over entry keeps the full
            // path.
            result.refused.append({QFileInfo(path).fileName(), *refusal});
        }
        // What the scan passed over by name is named after what could not be opened.
        result.scan.passedOver.append(scan.passedOver);
        result.refused.append(ImportReport::passedOver(scan.passedOver));
        admitted.append(std::move(result));
    }
    return admitted;
}

AdmittedScan admit(const ImageLoader::ScanResult& scan, std::stop_token stop)
{
    // There is one result per scan, even for a scan without paths, so the list has a first
    // element.
    return admit(QList<ImageLoader::ScanResult>{scan}, std::move(stop), {}).first();
}

}  // namespace ImportAdmission
