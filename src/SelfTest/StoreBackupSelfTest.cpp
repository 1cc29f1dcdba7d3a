/*
 * Plays through a damaged listings file step by step: write good listings, rotate the backup,
 * damage the live file, read the backup again, and set the damaged bytes aside. Each step builds
 * on the files the one before it left in the same scratch folder, so the order cannot be changed.
 */
#include "SelfTest/StoreBackupSelfTest.h"

#include "Models/Listing/Project.h"
#include "Platform/Clock.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "SelfTest/StoredArrays.h"
#include "Store/ProjectStore.h"

#include <QDir>
#include <QFileInfo>

namespace SelfTest {

namespace {

const QByteArray kDamagedListings = QByteArrayLiteral("{ not json");

// An unreadable backup counts as 0, the same as an empty one, so both fail the comparison with 2.
qsizetype backupListingCount(const QString& path)
{
    const auto listings = readArray<Project>(path);
    return listings ? listings->size() : 0;
}

}  // namespace

int runBackup(const std::shared_ptr<Clock>& clock)
{
    const QString folder = privateFolder(QStringLiteral("qn-backup-test-%1").arg(clock->now().toSecsSinceEpoch()));
    if (folder.isEmpty())
        return fail(QStringLiteral("could not create the backup test folder under ") + QDir::tempPath());
    const QString live = folder + QStringLiteral("/projects.json");
    const QString backup = live + QStringLiteral(".bak");

    const QList<Project> listings{Project::make(QStringLiteral("One"), QString()),
                                  Project::make(QStringLiteral("Two"), QString())};
    // A failed write shows in the checks that follow.
    writeArray(live, listings);
    // The rotation runs while the live file is good and is not repeated after the damage. The
    // second count of 2 therefore shows that writing the live file left the backup alone.
    ProjectStore::rotateBackup(live, backup);
    if (!check(QFileInfo(backup).isFile(), QStringLiteral("rotateBackup creates a backup of the live file")))
        return 1;
    if (!check(backupListingCount(backup) == 2, QStringLiteral("backup holds the good 2 listings")))
        return 1;

    (void)StoreFile::write(live, kDamagedListings);
    // This also covers the write above, whose result is dropped: with the good listings still in
    // place, the read would succeed and the check would fail.
    if (!check(!readArray<Project>(live), QStringLiteral("corrupt live file fails to decode")))
        return 1;
    if (!check(backupListingCount(backup) == 2, QStringLiteral("recover 2 listings from the backup, not the corrupt file")))
        return 1;

    // The clock is asked again, so the seconds in this name may differ from those in the folder's
    // name.
    const QString aside =
        folder + QStringLiteral("/projects-corrupt-%1.json").arg(clock->now().toSecsSinceEpoch());
    const bool setAside = StoreFile::write(aside, kDamagedListings).has_value();
    if (!check(setAside && QFileInfo(aside).isFile(), QStringLiteral("corrupt file is preserved aside")))
        return 1;

    print(QStringLiteral("Project-store backup/recovery self-test passed."));
    // Reached only when every check has held; after a failed check the folder stays on disk.
    removePrivateFolder(folder);
    return 0;
}

}  // namespace SelfTest
