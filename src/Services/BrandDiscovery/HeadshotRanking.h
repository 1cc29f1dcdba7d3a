#pragma once

#include "Services/BrandDiscovery/BrandScrapeResult.h"

#include <QList>
#include <QString>

// Orders a scrape's pictures as candidates for an agent's headshot, best first. Pure.
namespace HeadshotRanking {

// The image and logo candidates (images first, each address once). Words like "headshot" or
// "agent" and the words of the name hint in the address raise a candidate; logo and icon words
// and vector pictures lower it. Equal scores keep page order.
QList<LogoCandidate> rankedHeadshots(const BrandScrapeResult& result, const QString& nameHint);

}  // namespace HeadshotRanking
