#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text: fields holding a comma, a double quote or a line break are quoted with
// inner quotes doubled; rows end in a line feed. parse(encode(rows)) gives the rows back. Values
// pass unchanged: guarding spreadsheet formulas is the caller's business. Any thread.
namespace CSV {
QString encode(const QList<QStringList>& rows);
// CR LF and a lone CR read as a line feed; a quoted field may hold commas, line breaks and
// doubled quotes. A final line feed does not start an empty row.
QList<QStringList> parse(const QString& text);
}  // namespace CSV
