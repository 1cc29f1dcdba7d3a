/*
 * Derives a cover's layout, its price tier and a wording warning from the listing's price, stored
 * pattern name and headline. The functions do not call one another and share nothing that changes;
 * the two lists are built on first use and then only read.
 */
#include "Services/Covers/CoverRules.h"

#include <QStringList>

#include <limits>

namespace CoverRules {

const QList<CoverPattern>& pickable()
{
    static const QList<CoverPattern> patterns = {CoverPattern::priceBanner, CoverPattern::detailPunch,
                                                 CoverPattern::minimal, CoverPattern::classic};
    return patterns;
}

CoverPattern resolve(const std::optional<QString>& stored, const QString& price)
{
    // A stored name that matches no pattern is treated like a missing one and falls through to the
    // price.
    if (stored) {
        if (const std::optional<CoverPattern> named = enumFromStored<CoverPattern>(*stored))
            return *named;
    }
    return autoCoverPattern(price);
}

ThumbnailTier tier(const QString& price)
{
    QList<char32_t> kept;
    // Whole code points are examined, so a digit outside the 16-bit range counts as one character
    // and then fails the ASCII test below.
    for (const char32_t code : price.toUcs4()) {
        if (QChar::isDigit(code) || QChar::category(code) == QChar::Number_Letter ||
            QChar::category(code) == QChar::Number_Other)
            kept.append(code);
    }
    if (kept.isEmpty())
        return ThumbnailTier::standard;
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (const char32_t code : kept) {
        if (code < U'0' || code > U'9')
            return ThumbnailTier::standard;
        const int digit = static_cast<int>(code - U'0');
        // Tests before multiplying, so the sum never overflows. With 922337203685477580 gathered
        // so far, a next digit of 7 still fits exactly, while 8 gives the standard tier.
        if (value > (limit - digit) / 10)
            return ThumbnailTier::standard;
        value = value * 10 + digit;
    }
    return value > 1'249'999 ? ThumbnailTier::luxury : ThumbnailTier::standard;
}

std::optional<QString> fairHousingFlag(const QString& headline)
{
    // Entries must be lower case, since only the headline is lowered. List order decides the
    // answer: "Ideal for families" returns "families", although "ideal for" comes earlier in the
    // headline.
    static const QStringList phrases = {
        QStringLiteral("family"),
        QStringLiteral("families"),
        QStringLiteral("family-friendly"),
        QStringLiteral("safe neighborhood"),
        QStringLiteral("safe area"),
        QStringLiteral("perfect for"),
        QStringLiteral("ideal for"),
        QStringLiteral("exclusive"),
        QStringLiteral("adult"),
        QStringLiteral("bachelor"),
        QStringLiteral("walking distance to church"),
        QStringLiteral("walking distance to temple"),
        QStringLiteral("professionals"),
        QStringLiteral("empty nester"),
        QStringLiteral("empty-nester"),
    };
    const QString lowered = headline.toLower();
    for (const QString& phrase : phrases) {
        if (lowered.contains(phrase, Qt::CaseSensitive))
            return phrase;
    }
    return std::nullopt;
}

}  // namespace CoverRules
