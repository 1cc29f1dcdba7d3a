#pragma once

#include "Platform/Files/FileError.h"

#include <QString>

#include <expected>

// The plain-text note left beside exported AI media, "AI Disclosure.txt": three lines, the
// listing's name as the user wrote it (the file names carry its safe form instead).
namespace DisclosureNote {

enum class Kind { clips, stills };

inline const QString fileName = QStringLiteral("AI Disclosure.txt");

QString text(Kind kind, const QString& listingName);

// Replaces an older note in the folder atomically.
std::expected<void, FileError> write(Kind kind, const QString& listingName, const QString& folder);

// The segment a report adds when the note could not be written.
QString failureText();

}  // namespace DisclosureNote
