#pragma once

#include <QString>
#include <QStringView>

// HTML's named character references, the whole table of the standard ("&eacute;", "&ndash;",
// "&NotEqualTilde;"…). The table is generated (scripts/generate-html-entities). Pure; any thread.
namespace HtmlEntities {

// No name is longer, so a scan for the ";" that ends one need look no further.
inline constexpr qsizetype longestName = 31;

// The text "&name;" stands for (one character or two), given the name without "&" and ";";
// empty for a name HTML does not define. Names are case-sensitive, as in HTML.
QString text(QStringView name);

}  // namespace HtmlEntities
