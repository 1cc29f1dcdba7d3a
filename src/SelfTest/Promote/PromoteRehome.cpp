/*
 * Exercises two parts of the promotion code: moving carried videos that the application owns into
 * a derived project's folder, and resolving hero pairs by photo id. The re-homing check works on
 * real files: it notes which folders are missing, plants a clip, has the promoter claim it,
 * deletes the source and reads the claimed file again. The pair check only builds records and
 * compares ids. Both stop at the first failed check, and the re-homing one clears its files after
 * its last check has passed.
 */
#include "SelfTest/Promote/PromoteSections.h"

#include "Models/Listing/PairMath.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/ClipPromotion/Promotion.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SelfTest::Promote {

namespace {

// The folders from `folder` up that do not exist yet: what making it would create, so the
// section can take away exactly what it made in the application's folders.
QStringList rehomeMissingFolders(const QString& folder)
{
    // The deepest folder comes first, the order removeMadeFolders needs, since a parent can go
    // only once its child has gone. With /a present and /a/b/c asked for, the list is /a/b/c,
    // /a/b.
    QStringList missing;
    for (QString path = QDir::cleanPath(folder); !QFileInfo::exists(path); path = QFileInfo(path).path()) {
        missing.append(path);
        // A root is its own parent, so without this stop a root that does not exist would keep the
        // loop running for ever.
        if (QFileInfo(path).path() == path)
            break;
    }
    return missing;
}

// Only empty folders go, so nothing that arrived meanwhile is lost.
void removeMadeFolders(const QStringList& madeFolders)
{
    for (const QString& folder : madeFolders)
        QDir().rmdir(folder);
}

// None means the file could not be opened, which is not the same as an opened file with no bytes.
std::optional<QByteArray> rehomedBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

ProjectPhoto pairStill(const char* path)
{
    return ProjectPhoto::make(QString::fromUtf8(path));
}

}  // namespace

int rehomeCarriedVideos()
{
    const QString source = QDir(AppPaths::importedMedia()).filePath(QStringLiteral("selftest-rehome-src"));
    // Has to run before mkpath, after which no folder would be missing and nothing would be
    // recorded.
    const QStringList madeFolders = rehomeMissingFolders(source);
    QDir().mkpath(source);
    const QString drone = QDir(source).filePath(QStringLiteral("drone.mp4"));
    {
        // The inner block closes the file, flushing its nine bytes, before the promoter is given
        // the path.
        QFile file(drone);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QByteArrayLiteral("clipbytes"));
    }
    const QUuid listingID = QUuid::createUuid();
    ProjectPhoto promoted = ProjectPhoto::make(drone, MediaKind::video);
    // This record shares its path and kind with carried[0]; the provenance set here is what makes
    // the promoter leave it alone.
    promoted.aiProvenance = QStringLiteral("kling");
    QList<ProjectPhoto> carried = {ProjectPhoto::make(drone, MediaKind::video),
                                   ProjectPhoto::make(QStringLiteral("/Volumes/T7/user.mp4"), MediaKind::video), promoted};
    ClipPromoter::rehomeAppOwnedVideos(carried, listingID);

    const QString claimed = carried[0].path;
    // The id is matched in upper case without braces, so the claimed path has to spell it that
    // way.
    if (!check(claimed != drone && claimed.contains(listingID.toString(QUuid::WithoutBraces).toUpper()) &&
                   QFileInfo(claimed).isFile(),
               QStringLiteral("app-owned carried video is claimed into the derived project's dir")))
        return 1;
    if (!check(carried[1].path == QStringLiteral("/Volumes/T7/user.mp4"),
               QStringLiteral("user-drive video stays referenced in place")))
        return 1;
    if (!check(carried[2].path == drone, QStringLiteral("promoted AI clip untouched (owns its own copy already)")))
        return 1;
    // Takes the planted clip and its folder away, so the bytes read next can come only from the
    // claimed file.
    QDir(source).removeRecursively();
    if (!check(QFileInfo(claimed).isFile() && rehomedBytes(claimed) == QByteArrayLiteral("clipbytes"),
               QStringLiteral("claimed file survives source reclaim (hard link holds the data)")))
        return 1;
    QDir(AppPaths::libraryMedia(listingID)).removeRecursively();
    removeMadeFolders(madeFolders);
    return 0;
}

int heroPairResolution()
{
    ProjectPhoto a = pairStill("/tmp/a.jpg");
    ProjectPhoto b = pairStill("/tmp/b.jpg");
    ProjectPhoto c = pairStill("/tmp/c.jpg");
    const ProjectPhoto d = pairStill("/tmp/d.jpg");
    // The pointers form a chain a→b→c→d. Taken in list order, a consumes b; b is then no longer
    // free to act as an A, so c consumes d, which leaves b and d consumed.
    a.pairedWithID = b.id;
    b.pairedWithID = c.id;
    c.pairedWithID = d.id;
    ProjectPhoto self = pairStill("/tmp/self.jpg");
    self.pairedWithID = self.id;

    const auto resolve = [](const QList<ProjectPhoto>& stills) { return PairMath::resolve(stills); };
    if (!check(resolve({a, b, c, d}).consumed == QSet<QUuid>{b.id, d.id},
               QStringLiteral("pair resolve: A→B, A→B consumes (1,3); consumed B never acts as an A")))
        return 1;
    if (!check(resolve({c}).consumed.isEmpty(),
               QStringLiteral("pair resolve: a dangling pointer (partner not in pool) consumes nothing")))
        return 1;
    // Here c stands right behind a, and b comes last, so pairing by position would join a with c.
    // Pairing by id still gives a its b.
    const PairMath::Resolution reordered = resolve({a, c, d, b});
    if (!check(reordered.pairs.value(a.id) == b.id && reordered.consumed.contains(b.id),
               QStringLiteral("pair resolve: identity survives reorder — A keeps ITS B wherever B sits")))
        return 1;
    if (!check(resolve({self}).pairs.isEmpty(), QStringLiteral("pair resolve: a self-pointer is refused")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Promote
