/*
 * Checks addresses and keys before a request and decodes or redacts what comes back. The functions
 * are independent and stateless, and those that can refuse their input answer false or none
 * instead of throwing.
 */
#include "Services/VideoGenerator/ProviderWire.h"

#include "Platform/KeyRedaction.h"

#include <QJsonDocument>
#include <QStringDecoder>

namespace ProviderWire {

namespace {

bool isControl(QChar c)
{
    // Line and paragraph separators (U+2028, U+2029) have categories of their own, so testing for
    // control characters alone would miss them.
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
        || c.category() == QChar::Separator_Paragraph;
}

bool isSurrounding(QChar c)
{
    return c.isSpace() || isControl(c);
}

}  // namespace

bool isPermitted(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    const QString host = url.host();
    return url.scheme() == QLatin1String("http")
        && (host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost"));
}

bool isPermittedBase(const QUrl& url)
{
    return isPermitted(url) && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

std::optional<QByteArray> headerKey(const QString& key)
{
    qsizetype first = 0;
    qsizetype last = key.size();
    while (first < last && isSurrounding(key.at(first)))
        ++first;
    // The bound last > first stops a key made up of blanks at an empty range. For " ab" plus a
    // line break, first is 1 and last is 3, which keeps "ab".
    while (last > first && isSurrounding(key.at(last - 1)))
        --last;
    const QStringView kept = QStringView(key).mid(first, last - first);
    for (QChar c : kept)
        if (isControl(c))
            return std::nullopt;
    // A space inside the key passes, as only control characters are refused there.
    return kept.toUtf8();
}

std::optional<QString> utf8Text(const QByteArray& body)
{
    // Stateless, so bytes left over at the end count as an error rather than waiting for more.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString withoutKey(QString text, const QString& key)
{
    return KeyRedaction::redact(text, key);
}

std::optional<QJsonObject> jsonObject(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Valid JSON with another root, such as [1], is refused too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

}  // namespace ProviderWire
