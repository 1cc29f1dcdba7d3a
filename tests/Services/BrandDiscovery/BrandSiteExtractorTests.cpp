/*
 * Feeds literal HTML, raw bytes and typed addresses to the brand page reader and compares what
 * comes back with exact expected values, with no network involved. Page tests either write the
 * text directly or first pass bytes through decodedPage; extract then turns the text and a base
 * address into a BrandScrapeResult. The fake home page supplies the ordinary case, and samplePage
 * wraps it for the tests that share it, among them the headshot ranking, which takes a finished
 * scrape as its input. The charset tests are tables in which a null title means that decodedPage
 * must return nothing. Each test builds its own values, so their order does not matter.
 */
#include "Services/BrandDiscovery/BrandPageScanner.h"
#include "Services/BrandDiscovery/BrandSiteExtractor.h"
#include "Services/BrandDiscovery/HeadshotRanking.h"

#include "support/FakeBrandSite.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringEncoder>

namespace {

// The logo and icon of the sample page are expected at absolute addresses under this host, and the
// address itself has to come back as sourceURL.
const QUrl sampleHome(QStringLiteral("https://www.alderbrook.example/"));

// Scrapes afresh at each call, so a test can change or compare its copy without touching
// another's.
BrandScrapeResult samplePage()
{
    return BrandSiteExtractor::extract(QString::fromUtf8(FakeBrandSite::homePage()), sampleHome);
}

}  // namespace

TEST(BrandSiteExtractorTest, ReadsTheSamplePageCandidates)
{
    const BrandScrapeResult page = samplePage();
    EXPECT_EQ(page.title, QStringLiteral("Alder & Brook Real Estate | Tessaly REALTORS\u00AE"));
    EXPECT_EQ(page.siteDescription, QStringLiteral("Our team is here to Help People find a home."));
    // ASSERT rather than EXPECT wherever a list is indexed next: with a wrong size the test ends
    // here instead of reading past the end of the list.
    ASSERT_EQ(page.colors.size(), 2);
    EXPECT_EQ(page.colors[0], (ColorHit{QStringLiteral("#ffb600"), 3}));  // the theme colour and twice in the style
    EXPECT_EQ(page.colors[1], (ColorHit{QStringLiteral("#101820"), 1}));

    // The last value of a candidate is true for the .svg address and false for the .ico one, and
    // the logo has to come before the icon.
    ASSERT_EQ(page.logos.size(), 2);
    EXPECT_EQ(page.logos[0], (LogoCandidate{QUrl("https://www.alderbrook.example/uploads/logo_homepage.svg"),
                                            QStringLiteral("logo"), true}));
    EXPECT_EQ(page.logos[1], (LogoCandidate{QUrl("https://www.alderbrook.example/uploads/favicon.ico"),
                                            QStringLiteral("icon"), false}));
    ASSERT_EQ(page.images.size(), 1);  // the SVG logo is no general picture
    EXPECT_TRUE(page.images[0].url.toString().contains(QLatin1String("agent-perrin-holt-headshot")));

    // A set, because the order of the social links is not part of what is checked; a platform
    // found twice would pass as well.
    QSet<QString> platforms;
    for (const SocialHit& hit : page.socials)
        platforms.insert(hit.platform);
    EXPECT_EQ(platforms, (QSet<QString>{QStringLiteral("facebook"), QStringLiteral("instagram")}));
    // The whole list is compared, so a number reported twice, or a stray run of digits taken for a
    // phone, would fail here.
    EXPECT_EQ(page.phones, QList<QString>{QString::fromLatin1(FakeBrandSite::phone)});
    EXPECT_EQ(page.emails, QList<QString>{QString::fromLatin1(FakeBrandSite::email)});
    EXPECT_EQ(page.sourceURL, sampleHome);
}

TEST(BrandSiteExtractorTest, KeepsOnlyWebAddressesAndPlainTextContacts)
{
    // Each refused item stands next to an accepted one of the same sort, so a rule that is too
    // loose or too strict changes one of the counts below.
    const QString html = QStringLiteral(
        "<!DOCTYPE html><html><body>"
        "<img src='javascript:alert(1)' class='logo'><img src='data:image/png;base64,AAAA' id='logo'>"
        "<img src=\"file:///etc/logo.png\" alt=\"logo\"><img src=//cdn.example/p/house.webp>"
        "<a href='https://www.facebook.com/sharer/sharer.php?u=x'>share</a><a href='https://x.com/'>home</a>"
        "<a href='https://twitter.com/alder'>t</a>"
        "<!-- <a href='mailto:hidden@example.com'>x</a> -->"
        "<script>var c = '#123456'; var m = 'script@example.com';</script>"
        "<p>Reach us at (555) 010-9999, 555.010.8888 or info@alder.example. Not 1234567890123.</p>"
        "<p>retina@2x.png</p></body></html>");
    // The base is http on purpose: "//cdn.example/p/house.webp" names a host but no scheme, so it
    // takes http from the page and ignores the page's /dir/ path.
    const BrandScrapeResult page = BrandSiteExtractor::extract(html, QUrl("http://alder.example/dir/"));
    // Three images are marked as logos, by class, id and alt, but their javascript:, data: and
    // file: addresses keep them out of the logos and of the general pictures.
    EXPECT_TRUE(page.logos.isEmpty());
    ASSERT_EQ(page.images.size(), 1);
    EXPECT_EQ(page.images[0].url, QUrl("http://cdn.example/p/house.webp"));
    // The sharer link and the bare x.com home page name no profile. A twitter.com profile counts
    // as platform "x" while its address stays as the page wrote it.
    ASSERT_EQ(page.socials.size(), 1);
    EXPECT_EQ(page.socials[0], (SocialHit{QStringLiteral("x"), QUrl("https://twitter.com/alder")}));
    // Numbers keep their written punctuation and their order on the page. The run of 13 digits
    // must not yield a phone cut out of its middle.
    EXPECT_EQ(page.phones, (QList<QString>{QStringLiteral("(555) 010-9999"), QStringLiteral("555.010.8888")}));
    EXPECT_EQ(page.emails, QList<QString>{QStringLiteral("info@alder.example")});
    // The page's one colour code, #123456, stands in a script, which is not a place to take
    // colours from.
    EXPECT_TRUE(page.colors.isEmpty());
}

TEST(BrandSiteExtractorTest, SurvivesBrokenAndHostileMarkup)
{
    // Unclosed quotes, tags and comments end the pass instead of running past the text.
    for (const char* html : {"<a href=\"https://www.instagram.com/x", "<title>Open", "<!-- never closed <img src=a.png>",
                             "<<<<>>>>", "<img src=", "&#xFFFFFFFF; &#0; &bogus; &", ""}) {
        // Returning at all is the first thing checked here. The list ends with the empty text,
        // which has to give an empty result like the others.
        const BrandScrapeResult page = BrandSiteExtractor::extract(QString::fromLatin1(html), sampleHome);
        EXPECT_TRUE(page.logos.isEmpty()) << html;
    }
    // A title that is never closed still counts, with its text running to the end of the page.
    EXPECT_EQ(BrandSiteExtractor::extract(QStringLiteral("<title>Open"), sampleHome).title, QStringLiteral("Open"));

    // A long run of near-matches stays linear: no backtracking.
    QString crowd;
    // Every piece falls just short of a match: "@a" has nothing before the "@", "#12345" has five
    // digits, and "555-01" is too short for a phone. At 16 characters a round this makes 800,000
    // characters.
    for (int i = 0; i < 50'000; ++i)
        crowd += QStringLiteral("@a#12345 555-01 ");
    // None of these tags ever reaches a ">". A reader that looked ahead for one from each start
    // would walk the rest of the text up to 50,000 times.
    for (int i = 0; i < 50'000; ++i)
        crowd += QStringLiteral("<a href='");
    const BrandScrapeResult page = BrandSiteExtractor::extract(crowd, sampleHome);
    EXPECT_TRUE(page.emails.isEmpty());
    EXPECT_TRUE(page.phones.isEmpty());
}

TEST(BrandSiteExtractorTest, ReadsAPageOfUnendedReferencesWholeAndStopsWhenAsked)
{
    // Each "&" looks only a reference's length ahead for its ";", however long the run.
    QString run;
    // Each round adds 5 characters, so the run ends at most 196 short of the limit. The title
    // before it and the tail after it take 72 more, which leaves the whole page under
    // maxScrapeChars.
    while (run.size() < BrandSiteExtractor::maxScrapeChars - 200)
        run += QStringLiteral("&#x41");
    const QString html = QStringLiteral("<title>Alder &amp; Brook</title><p>") + run
        + QStringLiteral("&#x41; office@alder.example &copy</p>");
    const BrandScrapeResult page = BrandSiteExtractor::extract(html, sampleHome);
    EXPECT_EQ(page.title, QStringLiteral("Alder & Brook"));
    // The address stands behind the long run, almost at the end of the page, so finding it shows
    // that the text was read through and not cut short.
    EXPECT_EQ(page.emails, QList<QString>{QStringLiteral("office@alder.example")});
    // Traced from the left: "&#x41" without ";" stays, "&#x41;" gives "A", "&amp" stays, "&copy;"
    // gives the sign. Seven hex digits still decode to "A", while eight are left as written, which
    // marks how far the search for the ";" goes.
    EXPECT_EQ(BrandPageScanner::decodeEntities(QStringLiteral("&#x41&#x41;&amp &copy;&#x0000041;&#x00000041;")),
              QStringLiteral("&#x41A&amp \u00A9A&#x00000041;"));

    std::stop_source stop;
    // Read without a stop first: this proves that the page does have logos, so the empty lists
    // below come from the stop and not from the page.
    const BrandScrapeResult whole = samplePage();
    ASSERT_FALSE(whole.logos.isEmpty());
    stop.request_stop();
    // The stop is requested before the call. It shows as an ordinary result with empty fields, not
    // as an error, so a caller has to look at its own token to tell a stopped scrape from a bare
    // page.
    const BrandScrapeResult stopped =
        BrandSiteExtractor::extract(QString::fromUtf8(FakeBrandSite::homePage()), sampleHome, stop.get_token());
    EXPECT_TRUE(stopped.logos.isEmpty());
    EXPECT_TRUE(stopped.colors.isEmpty());
    EXPECT_TRUE(stopped.emails.isEmpty());
    EXPECT_TRUE(stopped.title.isEmpty());
}

TEST(BrandSiteExtractorTest, DecodesPagesByTheirCharsetAsBrowsersDo)
{
    // The literals are split because a hex escape takes in every hex digit that follows: "\x93Caf"
    // would read C, a and f as part of the number, and "\x805" the 5. In windows-1252 0x93 and
    // 0x94 are curly quotes and 0x80 is the euro sign; in real Latin-1 they are control
    // characters, so the title shows which table was used.
    const QByteArray quoted = "<title>\x93" "Caf\xe9\x94 \x80" "5</title>";
    const QString quotedTitle = QStringLiteral("\u201CCaf\u00E9\u201D \u20AC5");
    struct Case {
        const char* what;
        QByteArray body;
        QString title;  // null: the page is not read
    };
    // The NUL case passes its length because a plain literal would end at the NUL: 7 bytes for
    // "<title>", 3 for "Caf", 1 NUL and 8 for "</title>" make 19. The lone 0x95 is the first half
    // of a two-byte Shift_JIS character, so the page does not decode as what it declares. The
    // 1,500 filler bytes push the declaration past the first 1,024.
    const Case cases[] = {
        {"windows-1252", "<html><head><meta charset=\"windows-1252\">" + quoted, quotedTitle},
        // Pages in windows-1252 often call themselves Latin-1; browsers read them as windows-1252.
        {"iso-8859-1", "<meta charset=iso-8859-1>" + quoted, quotedTitle},
        {"latin1 in http-equiv", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=latin1\">" + quoted,
         quotedTitle},
        {"windows-1251", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                         "<title>\xcd\xe5\xe4\xe2\xe8\xe6\xe8\xec\xee\xf1\xf2\xfc</title>",
         QStringLiteral("\u041D\u0435\u0434\u0432\u0438\u0436\u0438\u043C\u043E\u0441\u0442\u044C")},
        {"Shift_JIS", "<meta charset=\"Shift_JIS\"><title>\x95\x73\x93\xae\x8e\x59</title>",
         QStringLiteral("\u4E0D\u52D5\u7523")},
        {"declared past the first kilobyte",
         "<head><meta name=\"description\" content=\"" + QByteArray(1500, 'x') + "\"><meta charset=windows-1252>" +
             quoted,
         quotedTitle},
        {"a line break after <meta", "<head><meta\ncharset=windows-1252>" + quoted, quotedTitle},
        // ASCII bytes that say "utf-16" are no UTF-16 page: HTML reads them as UTF-8.
        {"utf-16 declared", "<meta charset=\"utf-16\"><title>Caf\xc3\xa9</title>", QStringLiteral("Caf\u00E9")},
        {"an unknown charset", "<meta charset=\"x-nobody\"><title>Caf\xc3\xa9</title>", QStringLiteral("Caf\u00E9")},
        {"a UTF-8 byte-order mark", "\xef\xbb\xbf<title>Caf\xc3\xa9</title>", QStringLiteral("Caf\u00E9")},
        {"undeclared and no UTF-8", "<title>Caf\xe9</title>", QString()},
        {"no Shift_JIS", "<meta charset=\"Shift_JIS\"><title>\x95</title>", QString()},
        {"a NUL", QByteArray("<title>Caf\0</title>", 19), QString()},
    };
    for (const Case& c : cases) {
        const auto text = BrandSiteExtractor::decodedPage(c.body);
        // isNull and not isEmpty: only a default QString marks a refused page, so a case could
        // still expect a page that is read and has an empty title.
        EXPECT_EQ(text.has_value(), !c.title.isNull()) << c.what;
        // Both halves are needed: the text is only dereferenced if there is one, and a page that
        // was wrongly accepted is already reported above.
        if (text && !c.title.isNull()) {
            EXPECT_EQ(BrandSiteExtractor::extract(*text, sampleHome).title, c.title) << c.what;
        }
    }
}

// As in a browser, the charset of the server's Content-Type header comes after a byte-order mark
// and before the page's own; a header that names nothing known, or that the page's bytes do not
// decode as, leaves the page to what it declares.
TEST(BrandSiteExtractorTest, TheHeadersCharsetComesBeforeThePagesOwn)
{
    // These bytes are no valid UTF-8, since 0xC4 opens a two-byte sequence that 0xEE cannot
    // continue. With no usable charset the page therefore has to be refused, not shown garbled.
    const QByteArray cyrillic = "<title>\xc4\xee\xec</title>";  // "Дом" in windows-1251
    const QString house = QStringLiteral("\u0414\u043E\u043C");
    struct Case {
        const char* what;
        QByteArray contentType;
        QByteArray body;
        QString title;  // null: the page is not read
    };
    // Where two charsets compete, the title tells which one won: read as windows-1252 the same
    // three bytes would decode without error, but to other letters. The utf-8 header fails on them
    // instead, which is what hands the choice back to the page's own declaration.
    const Case cases[] = {
        {"named only by the header", "text/html; charset=windows-1251", cyrillic, house},
        {"quoted, in capitals, before another parameter", "Text/HTML; CHARSET=\"Windows-1251\"; x=y", cyrillic, house},
        {"over the page's own", "text/html; charset=windows-1251", "<meta charset=\"windows-1252\">" + cyrillic, house},
        {"a byte-order mark over the header", "text/html; charset=windows-1251", "\xef\xbb\xbf<title>Caf\xc3\xa9</title>",
         QStringLiteral("Caf\u00E9")},
        {"a header the page does not decode as", "text/html; charset=utf-8", "<meta charset=\"windows-1251\">" + cyrillic,
         house},
        {"an unknown charset", "text/html; charset=x-nobody", "<meta charset=\"windows-1251\">" + cyrillic, house},
        {"a label that is no label", "text/html; charset=<windows-1251>", cyrillic, QString()},
        {"no charset", "text/html", cyrillic, QString()},
    };
    for (const Case& c : cases) {
        const auto text = BrandSiteExtractor::decodedPage(c.body, c.contentType);
        EXPECT_EQ(text.has_value(), !c.title.isNull()) << c.what;
        if (text && !c.title.isNull()) {
            EXPECT_EQ(BrandSiteExtractor::extract(*text, sampleHome).title, c.title) << c.what;
        }
    }
}

// UTF-16 pages hold a NUL byte in every ASCII character: they read by their byte-order mark or
// the header's charset, and only a NUL in the decoded text refuses a page.
TEST(BrandSiteExtractorTest, ReadsUtf16PagesByTheirMarkOrTheHeader)
{
    // The last character of the title lies past U+FFFF and takes two UTF-16 units, so a decoder
    // that handled units one by one would lose it.
    const QString page = QStringLiteral("<html><head><title>Caf\u00E9 \u4E0D\u52D5\u7523 \U0001F3E0</title></head></html>");
    const QString title = QStringLiteral("Caf\u00E9 \u4E0D\u52D5\u7523 \U0001F3E0");
    // With mark set, the encoder writes the byte-order mark first; by default it writes none.
    // encode returns a lazy object tied to the encoder, so it is turned into a QByteArray while
    // the encoder is still alive.
    auto encoded = [](const QString& text, QStringConverter::Encoding encoding, bool mark) {
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    // Neither of these carries a mark, so their byte order can only come from the header.
    const QByteArray little = encoded(page, QStringConverter::Utf16LE, false);
    const QByteArray big = encoded(page, QStringConverter::Utf16BE, false);
    struct Case {
        const char* what;
        QByteArray contentType;
        QByteArray body;
        QString title;  // null: the page is not read
    };
    // Plain "utf-16" in the header goes with unmarked little-endian bytes here. A single byte left
    // over at the end cannot form a unit and must not cost the page. Without a header or a mark
    // the bytes hold a NUL after each ASCII letter and are refused, as is a NUL that is still
    // there once the text is decoded.
    const Case cases[] = {
        {"little-endian with a mark", "text/html", encoded(page, QStringConverter::Utf16LE, true), title},
        {"big-endian with a mark", "text/html", encoded(page, QStringConverter::Utf16BE, true), title},
        {"a mark over the header's charset", "text/html; charset=windows-1252", encoded(page, QStringConverter::Utf16BE, true), title},
        {"utf-16 named by the header", "text/html; charset=utf-16", little, title},
        {"utf-16le named by the header", "text/html; charset=UTF-16LE", little, title},
        {"utf-16be named by the header", "text/html; charset=\"utf-16be\"", big, title},
        {"a last odd byte", "text/html; charset=utf-16", little + '\x41', title},
        {"not named and no mark", "text/html", little, QString()},
        {"a NUL in the decoded text", "text/html; charset=utf-16", encoded(page + QChar(u'\0'), QStringConverter::Utf16LE, false), QString()},
        {"a NUL in UTF-8", "text/html; charset=utf-8", QByteArray("<title>Caf\0</title>", 19), QString()},
        // A header that says UTF-16 over bytes with no NUL names the wrong charset.
        {"utf-16 named over ASCII", "text/html; charset=utf-16", "<title>Caf\xc3\xa9</title>", QStringLiteral("Caf\u00E9")},
    };
    for (const Case& c : cases) {
        const auto text = BrandSiteExtractor::decodedPage(c.body, c.contentType);
        EXPECT_EQ(text.has_value(), !c.title.isNull()) << c.what;
        if (text && !c.title.isNull()) {
            EXPECT_EQ(BrandSiteExtractor::extract(*text, sampleHome).title, c.title) << c.what;
        }
    }
}

TEST(BrandSiteExtractorTest, DecodesEveryNamedReferenceOfHtml)
{
    // References stand both in element text and in an attribute value, since the title and the
    // description reach the decoder from different places.
    const QString html = QStringLiteral(
        "<title>Caf&eacute; &ndash; Homes&hellip; Brook&rsquo;s &Eacute;tude</title>"
        "<meta name=\"description\" content=\"Caf&eacute;&ndash;&hellip;&rsquo; &NotEqualTilde; "
        "&CounterClockwiseContourIntegral; &Afr; &lt;b&gt;\">");
    const BrandScrapeResult page = BrandSiteExtractor::extract(html, sampleHome);
    EXPECT_EQ(page.title, QStringLiteral("Caf\u00E9 \u2013 Homes\u2026 Brook\u2019s \u00C9tude"));
    // Two characters for one name, the longest name, one past the BMP, and markup kept as text.
    EXPECT_EQ(page.siteDescription,
              QStringLiteral("Caf\u00E9\u2013\u2026\u2019 \u2242\u0338 \u2233 \U0001D504 <b>"));
    // Names are case-sensitive; a name HTML lacks, one without its ";" and one past the longest stay as written.
    EXPECT_EQ(BrandPageScanner::decodeEntities(
                  QStringLiteral("&EACUTE; &bogus; &eacute &CounterClockwiseContourIntegralX; &amp;")),
              QStringLiteral("&EACUTE; &bogus; &eacute &CounterClockwiseContourIntegralX; &"));
}

TEST(BrandSiteExtractorTest, NormalizesTypedAddresses)
{
    struct Case {
        const char* typed;
        const char* expected;  // nullptr: none
    };
    // The scheme and host come back in lower case. A closing slash is kept if it was typed and not
    // added if it was not. In the address with "@", the part before it is only a user name and the
    // real host is evil.example, so the whole address is refused.
    const Case cases[] = {
        {"alderbrook.example", "https://alderbrook.example"},
        {"  www.alderbrook.example/about \t", "https://www.alderbrook.example/about"},
        {"HTTP://Alder.example/", "http://alder.example/"},
        {"Https://alder.example", "https://alder.example"},
        {"httpsomething.com", "https://httpsomething.com"},  // a host that begins "http"
        {"http-realty.com/team", "https://http-realty.com/team"},
        {"ftp://alder.example", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"mailto:office@alder.example", nullptr},
        {"https://trusted.example@evil.example/", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"not a url at all", nullptr},
        {"https://", nullptr},
    };
    for (const Case& c : cases) {
        const auto url = BrandSiteExtractor::normalizedURL(QString::fromLatin1(c.typed));
        if (!c.expected) {
            // The message dereferences url, which is sound because gtest builds it only when the
            // check fails, and that means url has a value.
            EXPECT_FALSE(url.has_value()) << c.typed << " gave " << url->toString().toStdString();
            continue;
        }
        // A missing address ends the whole test here, since the next line needs the value; the
        // cases after it are then not run.
        ASSERT_TRUE(url.has_value()) << c.typed;
        EXPECT_EQ(url->toString(), QString::fromLatin1(c.expected)) << c.typed;
    }
}

TEST(BrandSiteExtractorTest, FailureTextsAreTheUsersOwn)
{
    using FetchError = BrandSiteExtractor::FetchError;
    // http carries the status into the text, while of takes only a kind. The sentences are
    // compared word for word, so rewording one means changing it here too.
    EXPECT_EQ(FetchError::http(503).description(), QStringLiteral("The site returned an error (HTTP 503)."));
    EXPECT_EQ(FetchError::of(FetchError::Kind::badURL).description(),
              QStringLiteral("That doesn't look like a valid web address."));
    EXPECT_EQ(FetchError::of(FetchError::Kind::blocked).description(),
              QStringLiteral("The site blocked automated access (bot challenge). Enter branding manually or try a "
                             "different page."));
    EXPECT_EQ(FetchError::of(FetchError::Kind::notReadable).description(),
              QStringLiteral("Couldn't read the page content."));
}

TEST(HeadshotRankingTest, PrefersThePersonOverLogosAndIcons)
{
    const QList<LogoCandidate> ranked = HeadshotRanking::rankedHeadshots(samplePage(), QStringLiteral("Perrin Holt"));
    // One picture and two logos make three: the ranking reorders the candidates and drops none.
    ASSERT_EQ(ranked.size(), 3);
    EXPECT_TRUE(ranked[0].url.toString().contains(QLatin1String("agent-perrin-holt-headshot")));

    // The name hint decides between two people on one page.
    BrandScrapeResult team;
    // Sam comes first on the page, so Jane can only lead through the name hint. The logo's file
    // name also holds "jane-doe", which checks that a matching name does not lift a logo above a
    // photograph, even another person's.
    team.images = {{QUrl("https://a.example/people/sam-lee.jpg"), QStringLiteral("image"), false},
                   {QUrl("https://a.example/people/jane-doe.jpg"), QStringLiteral("image"), false}};
    team.logos = {{QUrl("https://a.example/jane-doe-logo.svg"), QStringLiteral("logo"), true}};
    const QList<LogoCandidate> forJane = HeadshotRanking::rankedHeadshots(team, QStringLiteral("Jane Doe"));
    ASSERT_EQ(forJane.size(), 3);
    EXPECT_EQ(forJane[0].url, QUrl("https://a.example/people/jane-doe.jpg"));
    EXPECT_EQ(forJane[2].url, QUrl("https://a.example/jane-doe-logo.svg"));
    // Without a name to go by, the two photographs tie and the first on the page leads.
    EXPECT_EQ(HeadshotRanking::rankedHeadshots(team, {})[0].url, QUrl("https://a.example/people/sam-lee.jpg"));
}
