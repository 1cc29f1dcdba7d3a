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
