#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// What one web page yielded as branding candidates. Every value is the page's own text, so it
// is shown as plain text and nothing of it is fetched until the user applies a choice.
struct ColorHit {
    QString hex;  // "#rrggbb", lower case
    int count = 0;

    bool operator==(const ColorHit&) const = default;
};

struct LogoCandidate {
    QUrl url;      // absolute, http or https
    QString kind;  // "logo", "icon", "ogImage" or "image"
    bool isVector = false;

    bool operator==(const LogoCandidate&) const = default;
};

struct SocialHit {
    QString platform;  // "facebook", "instagram", "linkedin", "youtube", "x", "tiktok"
    QUrl url;

    bool operator==(const SocialHit&) const = default;
};

struct BrandScrapeResult {
    QUrl sourceURL;
    QString title;
    QString siteDescription;
    QList<ColorHit> colors;  // most frequent first
    QList<LogoCandidate> logos;
    QList<LogoCandidate> images;  // other pictures of the page (PNG, JPEG, WebP)
    QList<QString> phones;
    QList<QString> emails;
    QList<SocialHit> socials;

    bool operator==(const BrandScrapeResult&) const = default;

    // Nothing found at all (the source address does not count).
    bool isEmpty() const
    {
        return title.isEmpty() && siteDescription.isEmpty() && colors.isEmpty() && logos.isEmpty() &&
               images.isEmpty() && phones.isEmpty() && emails.isEmpty() && socials.isEmpty();
    }
};
