#pragma once

#include <QString>

#include <optional>

namespace ExportTarget {

// The file's path in the folder, or none when the name would land anywhere but directly in it
// (a separator or a climb that slipped through the name's cleaning).
std::optional<QString> in(const QString& folder, const QString& name);

}  // namespace ExportTarget
