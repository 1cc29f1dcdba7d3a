/*
 * Lists the mounted file systems Qt reports and sorts each by its mount path alone: under the user
 * media folders it is ejectable and external, anywhere else internal. Only for the first kind is
 * the device followed through sysfs to the kernel's removable flag.
 */
#include "Platform/Media/MediaVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

bool isUserMediaMount(const QString& root)
{
    // The closing slash keeps "/media" itself and a name such as "/mediafiles" out.
    return root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"));
}

// The kernel's removable flag of the disk that holds a block device such as "/dev/sdb1".
std::optional<bool> kernelRemovableFlag(const QByteArray& device)
{
    if (!device.startsWith("/dev/"))
        return std::nullopt;
    // Links are resolved first, since sysfs knows a device by its kernel name; a device that no
    // longer exists gives an empty path, and so none.
    const QString name = QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath().section(QLatin1Char('/'), -1);
    if (name.isEmpty())
        return std::nullopt;
    QString block = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (block.isEmpty())
        return std::nullopt;
    // The flag belongs to the disk, so a partition goes up one folder: ".../sdb/sdb1" becomes
    // ".../sdb".
    if (QFileInfo::exists(block + QStringLiteral("/partition")))
        block = QFileInfo(block).path();
    QFile flag(block + QStringLiteral("/removable"));
    if (!flag.open(QIODevice::ReadOnly))
        return std::nullopt;
    return flag.readAll().trimmed() == "1";
}

}  // namespace

namespace MediaVolumes {

QList<MountedVolume> mounted()
{
    QList<MountedVolume> out;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady())
            continue;
        const QString root = storage.rootPath();
        if (QFileInfo(root).fileName().startsWith(QLatin1Char('.')))
            continue;
        MountedVolume volume;
        volume.rootPath = root;
        if (!storage.name().isEmpty())
            volume.name = storage.name();
        if (isUserMediaMount(root)) {
            volume.isEjectable = true;
            volume.isInternal = false;
            // Stays none when the flag can't be read, which differs from false.
            volume.isRemovable = kernelRemovableFlag(storage.device());
        } else {
            volume.isEjectable = false;
            volume.isRemovable = false;
            volume.isInternal = true;
        }
        out.append(volume);
    }
    return out;
}

}  // namespace MediaVolumes
