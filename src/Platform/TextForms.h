#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// The text forms of identifiers and time points shared by every stored file.
namespace TextForms {

// Canonical 8-4-4-4-12 text, upper case.
QString uuidText(const QUuid& id);

// Accepts the canonical 36-character text in either case; anything else (braces included) is none.
std::optional<QUuid> uuidFromText(QStringView text);

// ISO-8601 in UTC, whole seconds, with "Z": "2025-01-01T00:00:00Z".
QString isoDateText(const QDateTime& when);

// ISO-8601 date and time; fractional seconds and offsets are accepted, a bare date is not.
std::optional<QDateTime> dateFromIsoText(QStringView text);

}  // namespace TextForms
