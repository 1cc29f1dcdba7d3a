/*
 * Sets up a local HTTP server as a small estate agency's site, with pages and logos to extract a
 * brand from and replies that are awkward to handle. The constructor registers a fixed reply for
 * each path, and url() turns such a path into a full address on that server. Page bodies and logos
 * come from the builder methods, and some are served under more than one path.
 */
#include "support/FakeBrandSite.h"

#include "Services/BrandDiscovery/BrandSiteExtractor.h"

#include <QBuffer>
#include <QImage>

// The phone number and email stand in link targets alone, not in the visible text. The colour
// ffb600 occurs three times, in the theme-color tag and twice in the style block, in both letter
// cases, while 101820 occurs once.
QByteArray FakeBrandSite::homePage()
{
    return QByteArrayLiteral(
        "<html><head>\n"
        "<title>Alder &amp; Brook Real Estate | Tessaly REALTORS&reg;</title>\n"
        "<meta name=\"description\" content=\"Our team is here to Help People find a home.\">\n"
        "<meta name=\"theme-color\" content=\"#ffb600\">\n"
        "<link rel=\"icon\" href=\"/uploads/favicon.ico\"/>\n"
        "</head><body>\n"
        "<img src=\"/uploads/logo_homepage.svg\" alt=\"logo\">\n"
        "<style>.a{color:#FFB600}.b{background:#101820}.c{border-color:#ffb600}</style>\n"
        "<a href=\"https://www.facebook.com/alderbrook/\">FB</a>\n"
        "<a href=\"https://www.instagram.com/alderbrook\">IG</a>\n"
        "<a href=\"tel:555-010-4242\">call us</a>\n"
        "<a href=\"mailto:office@alderbrook.example\">Email Alder</a>\n"
        "<img src=\"/uploads/agent-perrin-holt-headshot.jpg\" alt=\"Perrin Holt\">\n"
        "</body></html>");
}

// Here the phone number and email are plain text without links. Of the three pictures, the site
// logo is marked by its class and the portrait by its alt text and file name; the team photo has
// neither mark.
QByteArray FakeBrandSite::agentPage()
{
    return QByteArrayLiteral(
        "<html><head><title>Jane Doe | Alder &amp; Brook</title></head><body>\n"
        "<img src=\"/logo.png\" class=\"site-logo\">\n"
        "<img src=\"/people/team-photo.jpg\">\n"
        "<img src=\"/people/jane-doe.png\" alt=\"Jane\">\n"
        "<p>Call (555) 010-7777 or write jane.doe@alderbrook.example</p>\n"
        "</body></html>");
}

QByteArray FakeBrandSite::challengePage()
{
    return QByteArrayLiteral("<html><head><title>Just a moment...</title></head><body>"
                             "<script src=\"/cdn-cgi/challenge-platform/h/b/orchestrate/jsch/v1\"></script>"
                             "</body></html>");
}

QByteArray FakeBrandSite::svgLogo()
{
    // The same size and colour as the PNG logo, so both formats should yield the same brand
    // colour.
    return QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 40' width='100' height='40'>"
                             "<rect width='100' height='40' fill='#ffb600'/></svg>");
}

QByteArray FakeBrandSite::pngLogo()
{
    QImage image(100, 40, QImage::Format_RGBA8888);
    image.fill(QColor(0xff, 0xb6, 0x00));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save needs a device that is open for writing; what it writes lands in bytes.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

FakeBrandSite::FakeBrandSite()
{
    using Reply = FakeHttpServer::Reply;
    // Declares UTF-8 for whatever body it is given, so a page in another encoding has to be built
    // without it or contradicts its header.
    auto page = [](const QByteArray& body, int status = 200) {
        return Reply{status, body, "text/html; charset=utf-8"};
    };
    // Set without a path, unlike the replies below.
    m_server.setReply(page("<html><body>not here</body></html>", 404));
    m_server.setReply("/", page(homePage()));
    m_server.setReply("/agent", page(agentPage()));
    m_server.setReply("/missing", page("<html><body>Not Found</body></html>", 404));
    m_server.setReply("/broken", page("<html><body>oops</body></html>", 500));
    m_server.setReply("/challenge", page(challengePage(), 503));
    // The same body as above with status 200, so that the status alone does not tell a challenge
    // from a real page.
    m_server.setReply("/challenge-ok", page(challengePage(), 200));
    // Sized from the extractor's own limit, so it stays 1024 bytes too long if that limit changes.
    m_server.setReply("/huge", page(QByteArray(BrandSiteExtractor::maxPageBytes + 1024, 'a')));
    // "Café" in Latin-1, with and without the page saying so.
    m_server.setReply("/latin1", page("<html><head><title>Caf\xe9 Realty</title></head></html>"));
    // The meta tag names iso-8859-1 while the HTTP header still says utf-8.
    m_server.setReply("/latin1-declared",
                      page("<html><head><meta charset=\"iso-8859-1\"><title>Caf\xe9 Realty</title></head></html>"));
    // Built directly rather than through page(), because here the header alone names the encoding.
    m_server.setReply("/cp1251", Reply{200, "<html><head><title>\xc4\xee\xec</title></head></html>",
                                       "text/html; charset=windows-1251"});
    Reply toFile{302, {}, "text/html"};
    // Redirects away from HTTP to a local file.
    toFile.headers = {{"Location", "file:///etc/passwd"}};
    m_server.setReply("/to-file", toFile);
    Reply toHome{301, {}, "text/html"};
    // A relative target, to be resolved against the requested address; it leads to the home page.
    toHome.headers = {{"Location", "/"}};
    m_server.setReply("/moved", toHome);
    m_server.setReply("/uploads/logo_homepage.svg", Reply{200, svgLogo(), "image/svg+xml"});
    m_server.setReply("/logo.png", Reply{200, pngLogo(), "image/png"});
    m_server.setReply("/people/jane-doe.png", Reply{200, pngLogo(), "image/png"});
    // Labelled as a PNG, but the body does not decode as one.
    m_server.setReply("/not-an-image.png", Reply{200, "plain text", "image/png"});
}

QString FakeBrandSite::url(const QByteArray& path) const
{
    // No separator is added, so the path brings its own leading slash, as the registered ones do.
    return m_server.baseUrl() + QString::fromLatin1(path);
}
