#pragma once

#include <QList>
#include <QString>

#include <optional>

// A mounted file system as the operating system reports it. A value the system does not report
// is none.
struct MountedVolume {
    QString rootPath;
    std::optional<QString> name;  // the volume label
    std::optional<bool> isRemovable;
    std::optional<bool> isEjectable;
    std::optional<bool> isInternal;

    bool operator==(const MountedVolume&) const = default;
};

namespace MediaVolumes {

// The mounted volumes, hidden ones left out. On Linux, volumes mounted for the user under
// "/media" and "/run/media" (where removable media are mounted) are ejectable and not internal,
// removable when the kernel flags their disk so; every other mount is internal.
QList<MountedVolume> mounted();

}  // namespace MediaVolumes
