#pragma once

#include <QString>

// Makes a text safe to leave the machine in a problem report: what could name the user's files
// or folders goes, what says what went wrong stays.
namespace Redaction {

// The longest text kept, in UTF-16 code units.
inline constexpr qsizetype maximumLength = 160;

// Keys and the headers that carry them go first, by KeyRedaction's rule. Then it works on the
// pieces between single blanks (runs of blanks collapse; tabs and line breaks stay
// inside their piece):
// - a path (a piece holding "/" or "\", or starting with "~") becomes "[path]", together with
//   the pieces around it that belong to it: a folder or file name with blanks spreads over
//   several pieces, so the pieces up to a following path or file piece close behind, or up to
//   the closing quote of a quoted path, go too;
// - a web address keeps its scheme and host only: its path and query may hold names or tokens;
// - a query ("?a=b") is cut off any other piece;
// - a piece ending in a dot and two to four letters or digits becomes "[file]".
// The result is cut to maximumLength.
QString redact(const QString& text);

}  // namespace Redaction
