/*
 * Scores each distinct picture address by the words in it and returns the candidates in falling
 * score. One pass over the images and then the logos skips repeated addresses and scores the rest,
 * and a stable sort puts them in order. A low or negative score drops nothing, so callers get a
 * ranking and not a filter.
 */
#include "Services/BrandDiscovery/HeadshotRanking.h"

#include <QSet>

#include <algorithm>

namespace HeadshotRanking {

QList<LogoCandidate> rankedHeadshots(const BrandScrapeResult& result, const QString& nameHint)
{
    // One-letter words are left out, since they would match far too many addresses.
    QStringList nameWords;
    for (const QString& word : nameHint.toLower().split(u' ', Qt::SkipEmptyParts))
        if (word.size() >= 2)
            nameWords.append(word);

    struct Scored {
        LogoCandidate candidate;
        int score = 0;
    };
    QList<Scored> scored;
    QSet<QUrl> seen;
    for (const auto* list : {&result.images, &result.logos}) {
        for (const LogoCandidate& candidate : *list) {
            if (seen.contains(candidate.url))
                continue;
            seen.insert(candidate.url);
            // Percent escapes are decoded so that accented name words can match.
            const QString address = QUrl::fromPercentEncoding(candidate.url.toEncoded()).toLower();
            int score = 0;
            if (address.contains(QLatin1String("headshot")))
                score += 4;
            // Each word counts by itself: an address with "agent-profile-photo" gains 6.
            for (const char* word : {"agent", "portrait", "profile", "team", "staff", "realtor", "people", "bio", "photo"})
                if (address.contains(QLatin1String(word)))
                    score += 2;
            for (const QString& word : std::as_const(nameWords))
                if (address.contains(word))
                    score += 3;
            // "favicon" also holds "icon", so it costs 6.
            for (const char* word : {"logo", "icon", "favicon", "sprite", "badge", "banner"})
                if (address.contains(QLatin1String(word)))
                    score -= 3;
            if (candidate.kind != QLatin1String("image"))
                score -= 1;
            if (candidate.isVector)
                score -= 3;
            scored.append({candidate, score});
        }
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    QList<LogoCandidate> ranked;
    for (const Scored& entry : std::as_const(scored))
        ranked.append(entry.candidate);
    return ranked;
}

}  // namespace HeadshotRanking
