/*
 * Provides stateless text helpers that trim, merge and shorten profile values, each returning a
 * new value and leaving its arguments untouched.
 */
#include "Models/Branding/ProfileText.h"

namespace ProfileText {

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

QString trimmedSpacesAndTabs(const QString& text)
{
    // Separator_Space also takes in the no-break space, but not line breaks. For "\t Main St \n"
    // the leading tab and space go, while the final line break stops the second loop and leaves
    // "Main St \n".
    const auto isSpaceOrTab = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString merged(const QString& existing, const QString& incoming)
{
    // Blankness only decides which side wins: " Bo " replaces "Ann" with its spaces kept, while "
    // " leaves "Ann".
    return isBlank(incoming) ? existing : incoming;
}

QList<QString> merged(const QList<QString>& existing, const QList<QString>& incoming)
{
    return incoming.isEmpty() ? existing : incoming;
}

QString cardText(const QString& value)
{
    QString text = value.trimmed();
    for (const QLatin1StringView prefix : {QLatin1StringView("https://"), QLatin1StringView("http://"), QLatin1StringView("www.")}) {
        // Compared on the lower-cased text so "HTTPS://" goes too; what remains keeps its case.
        if (text.toLower().startsWith(prefix))
            text.remove(0, prefix.size());
    }
    return text;
}

}  // namespace ProfileText
