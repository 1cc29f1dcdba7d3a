#pragma once

#include "support/FakeHttpServer.h"

#include <QByteArray>
#include <QString>

// A small brokerage web site on loopback for the brand-discovery tests: a home page with a
// vector logo, colours, social links, a phone and an e-mail; an agent page with a headshot;
// the pictures themselves; and the failures a real site gives (404, 500, a bot challenge, an
// oversized page, a page that is not UTF-8, a redirect to a local file).
class FakeBrandSite {
public:
    FakeBrandSite();

    // The site's address followed by path ("/", "/agent", "/missing", …).
    QString url(const QByteArray& path) const;
    FakeHttpServer& server() { return m_server; }

    static QByteArray homePage();
    static QByteArray agentPage();
    static QByteArray challengePage();
    // A 100 by 40 logo: an SVG filled "#ffb600", and the same as a PNG.
    static QByteArray svgLogo();
    static QByteArray pngLogo();

    static constexpr const char* phone = "555-010-4242";
    static constexpr const char* email = "office@alderbrook.example";

private:
    FakeHttpServer m_server;
};
