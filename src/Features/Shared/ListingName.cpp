#include "Features/Shared/ListingName.h"

namespace ListingName {
namespace {

// isSpace covers every white space of Unicode (U+00A0, U+2007, U+202F, U+3000, line and paragraph
// separators, …); the format marks draw nothing either.
bool invisible(QChar c) { return c.isSpace() || c.category() == QChar::Other_Format; }

}  // namespace

QString trimmed(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && invisible(text[start]))
        ++start;
    while (end > start && invisible(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

bool isBlank(const QString& text) { return trimmed(text).isEmpty(); }

QString blankRefusal(const QString& kept)
{
    const QString reason = QStringLiteral("A listing needs a name: spaces alone are not kept.");
    if (isBlank(kept))
        return reason;
    return reason + QStringLiteral(" It stays \u201C%1\u201D.").arg(kept);
}

}  // namespace ListingName
