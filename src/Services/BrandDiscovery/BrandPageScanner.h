#pragma once

#include "Services/BrandDiscovery/BrandScrapeResult.h"

#include <QString>
#include <QUrl>

#include <stop_token>

// The scrape itself: one forward pass over a page's text that reads its tags and attributes
// and collects the brand candidates. Every search is a plain scan that moves forward, so the
// time stays linear in the text whatever the page holds. Pure; any thread.
namespace BrandPageScanner {

// A stop ends the pass early with what it has collected so far.
BrandScrapeResult scan(const QString& html, const QUrl& baseURL, std::stop_token stop = {});

// Named (every one HTML defines) and numeric character references turned into their characters;
// a reference without its ";" stays as written.
QString decodeEntities(const QString& text);

}  // namespace BrandPageScanner
