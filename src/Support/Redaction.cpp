#include "Support/Redaction.h"

#include "Platform/KeyRedaction.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace Redaction {

namespace {

// How far past the last path piece a later piece may still close the same path: "My Listings/12
// Oak St/photo 1.jpg" splits into pieces where "Oak" and "1.jpg" hold no separator.
constexpr qsizetype kPathReach = 3;

const QString kOpeningQuotes = QStringLiteral("\"'\u201C\u2018`");
const QString kClosingQuotes = QStringLiteral("\"'\u201D\u2019`");

const QRegularExpression& fileSuffix()
{
    static const QRegularExpression pattern(QStringLiteral("\\.[A-Za-z0-9]{2,4}$"));
    return pattern;
}

// A file name followed by punctuation, as a path's last piece often is ("1.jpg:").
const QRegularExpression& fileSuffixWithPunctuation()
{
    static const QRegularExpression pattern(QStringLiteral("\\.[A-Za-z0-9]{2,4}[)\\]}>\"'\u201D\u2019`:,;.!?]*$"));
    return pattern;
}

const QRegularExpression& webAddress()
{
    static const QRegularExpression pattern(QStringLiteral("^([^A-Za-z]*)([A-Za-z][A-Za-z0-9+.\\-]*)://([^/?#]*)"));
    return pattern;
}

// Strips the punctuation a sentence puts around a word.
QStringView core(const QString& piece)
{
    QStringView view(piece);
    while (!view.isEmpty() && (kOpeningQuotes.contains(view.front()) || view.front() == u'(' || view.front() == u'['
                               || view.front() == u'<'))
        view = view.mid(1);
    return view;
}

bool isWebAddress(const QString& piece)
{
    const auto match = webAddress().match(piece);
    return match.hasMatch() && match.captured(2).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
}

bool isPath(const QString& piece)
{
    if (isWebAddress(piece))
        return false;
    return piece.contains(u'/') || piece.contains(u'\\') || core(piece).startsWith(u'~');
}

bool closesPath(const QString& piece)
{
    return isPath(piece) || fileSuffixWithPunctuation().match(piece).hasMatch();
}

bool opensQuote(const QString& piece) { return !piece.isEmpty() && kOpeningQuotes.contains(piece.front()); }

bool hasClosingQuote(const QString& piece, bool isFirst)
{
    const QStringView rest = isFirst ? QStringView(piece).mid(1) : QStringView(piece);
    for (QChar c : rest)
        if (kClosingQuotes.contains(c))
            return true;
    return false;
}

// The punctuation that ends a sentence's clause after a path ("…/x.jpg: not found") is kept.
QString trailingPunctuation(const QString& piece)
{
    qsizetype keep = piece.size();
    while (keep > 0 && QStringLiteral(":,;").contains(piece.at(keep - 1)))
        --keep;
    return piece.mid(keep);
}

QString hostOnly(const QString& piece)
{
    const auto match = webAddress().match(piece);
    QString host = match.captured(3);
    if (const qsizetype at = host.lastIndexOf(u'@'); at >= 0)
        host = host.mid(at + 1);  // user names and passwords go
    return match.captured(1) + match.captured(2) + QStringLiteral("://") + host;
}

QString withoutQuery(const QString& piece)
{
    const qsizetype question = piece.indexOf(u'?');
    if (question < 0 || piece.indexOf(u'=', question) < 0)
        return piece;
    return piece.left(question);
}

// The index of the last piece of the path that starts at first.
qsizetype pathEnd(const QStringList& pieces, qsizetype first)
{
    qsizetype last = first;
    if (opensQuote(pieces.at(first))) {
        for (qsizetype i = first; i < pieces.size(); ++i)
            if (hasClosingQuote(pieces.at(i), i == first))
                return i;
        return pieces.size() - 1;  // an unclosed quote runs to the end
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (qsizetype i = last + 1; i < pieces.size() && i <= last + kPathReach; ++i) {
            if (closesPath(pieces.at(i))) {
                last = i;
                grew = true;
                break;
            }
        }
    }
    return last;
}

}  // namespace

QString redact(const QString& text)
{
    const QStringList pieces = KeyRedaction::redact(text).split(u' ', Qt::SkipEmptyParts);
    QStringList kept;
    kept.reserve(pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces.at(i);
        if (isPath(piece)) {
            const qsizetype last = pathEnd(pieces, i);
            kept.append(QStringLiteral("[path]") + trailingPunctuation(pieces.at(last)));
            i = last;
        } else if (isWebAddress(piece)) {
            kept.append(hostOnly(piece));
        } else {
            const QString bare = withoutQuery(piece);
            if (bare.isEmpty())
                continue;
            kept.append(fileSuffix().match(bare).hasMatch() ? QStringLiteral("[file]") : bare);
        }
    }
    return kept.join(u' ').left(maximumLength);
}

}  // namespace Redaction
