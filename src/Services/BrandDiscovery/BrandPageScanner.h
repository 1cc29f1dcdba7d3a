#pragma once

#include "Services/BrandDiscovery/BrandScrapeResult.h"

#include <QString>
#include <QUrl>

// The scrape itself: one forward pass over a page's text that reads its tags and attributes
// and collects the brand candidates. Every search is a plain scan that moves forward, so the
// time stays linear in the text whatever the page holds. Pure; any thread.
namespace BrandPageScanner {

BrandScrapeResult scan(const QString& html, const QUrl& baseURL);

// Named (the common ones) and numeric character references turned into their characters.
QString decodeEntities(const QString& text);

}  // namespace BrandPageScanner
