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

// Nothing opens a trim window from a listing yet, so every "Trim Clip" is shown off with this
// reason until one does.
namespace TrimWindow {
inline constexpr bool opens = false;
inline const QString unavailable = QStringLiteral("Trimming a clip is not available yet in this version.");
}  // namespace TrimWindow
