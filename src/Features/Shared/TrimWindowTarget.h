#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// Which trim window to open: one clip of one listing, trimmed for a format (its stored name) or
// for none.
struct TrimWindowTarget {
    QUuid projectID;
    QUuid photoID;
    std::optional<QString> formatRaw;

    bool operator==(const TrimWindowTarget&) const = default;
};

// Whether a "Trim Clip" command opens its window; while none did, each was shown off with the
// reason below.
namespace TrimWindow {
inline constexpr bool opens = true;
inline const QString unavailable = QStringLiteral("Trimming a clip is not available yet in this version.");
}  // namespace TrimWindow
