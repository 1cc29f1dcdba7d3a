/*
 * Reads a web page's HTML in one forward pass and gathers what describes a brand: title,
 * description, colours, pictures, social links, phones and emails. `scan` splits the page into
 * text, tags and raw-text elements and feeds each to one PageHarvest, which filters and
 * de-duplicates as it goes. Visible text is only stored during the pass; `finish` searches it for
 * phones and emails after the tags are done, so contacts from links come first. Broken markup is
 * tolerated by running to the end of the page, and a stop request gives back what was found so
 * far.
 */
#include "Services/BrandDiscovery/BrandPageScanner.h"

#include "Services/BrandDiscovery/HtmlEntities.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The colon keeps a prefixed name such as "svg:path" in one piece.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// Takes what stands between '&' and ';'. An empty answer means "not an entity", and
// `decodeEntities` then leaves the source text as written. "#65" is read in base 10 and "#x41" in
// base 16; both are 65, the letter A.
QString entityText(const QString& name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = (name.size() > 1 && (name[1] == u'x' || name[1] == u'X')) ? name.mid(2).toUInt(&ok, 16)
                                                                                   : name.mid(1).toUInt(&ok, 10);
        // Zero, the surrogate range and numbers above the last Unicode code point are no
        // characters of their own, so they are refused before the conversion.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t wide = code;
        return QString::fromUcs4(&wide, 1);
    }
    // A non-breaking space reads as a plain one, so that a number or an address spaced with it
    // is still found in the page's text.
    if (name == QLatin1String("nbsp"))
        return QStringLiteral(" ");
    return HtmlEntities::text(name);
}

// One tag as read from the page. A key that is absent and one with an empty value look the same
// through `attr`.
struct Tag {
    QString name;  // lower case
    bool closing = false;
    QHash<QString, QString> attributes;  // names lower case, values decoded

    QString attr(const char* key) const { return attributes.value(QLatin1String(key)); }
};

// Reads the tag that starts at html[start] == '<'; answers the index just past its '>'.
qsizetype readTag(const QString& html, qsizetype start, Tag& tag)
{
    const qsizetype n = html.size();
    qsizetype i = start + 1;
    if (i < n && html[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && isNameChar(html[i]))
        ++i;
    tag.name = html.mid(nameStart, i - nameStart).toLower();
    // Each turn consumes at least one character, even for a stray '=' or quote, so the loop ends
    // on malformed tags too.
    while (i < n && html[i] != u'>') {
        if (html[i].isSpace() || html[i] == u'/') {
            ++i;
            continue;
        }
        const qsizetype keyStart = i;
        while (i < n && !html[i].isSpace() && html[i] != u'=' && html[i] != u'>' && html[i] != u'/')
            ++i;
        const QString key = html.mid(keyStart, i - keyStart).toLower();
        // Spaces are allowed on both sides of '=', so `href = "a"` reads like `href="a"`. A key
        // with no '=' keeps an empty value.
        while (i < n && html[i].isSpace())
            ++i;
        QString value;
        if (i < n && html[i] == u'=') {
            ++i;
            while (i < n && html[i].isSpace())
                ++i;
            // A quoted value runs to the same kind of quote, so a '>' inside it does not end the
            // tag. With no closing quote the value takes the rest of the page and the scan ends
            // there.
            if (i < n && (html[i] == u'"' || html[i] == u'\'')) {
                const QChar quote = html[i];
                const qsizetype close = html.indexOf(quote, i + 1);
                const qsizetype end = close < 0 ? n : close;
                value = html.mid(i + 1, end - i - 1);
                i = close < 0 ? n : close + 1;
            } else {
                // An unquoted value ends at a space or '>' but not at '/', so `href=/a/b` stays
                // whole.
                const qsizetype valueStart = i;
                while (i < n && !html[i].isSpace() && html[i] != u'>')
                    ++i;
                value = html.mid(valueStart, i - valueStart);
            }
        }
        // The first of two attributes with the same name wins, as in HTML. Values are decoded
        // here, so "?a=1&amp;b=2" is already "?a=1&b=2" when an address is built from it.
        if (!key.isEmpty() && !tag.attributes.contains(key))
            tag.attributes.insert(key, BrandPageScanner::decodeEntities(value));
    }
    return i < n ? i + 1 : n;
}

// Collects the findings of one page. The adding methods may be called in any order and keep the
// first sighting of each item. `finish` must come last and once: it adds the held-back pictures
// and the colours, and a second call would append the colours again.
class PageHarvest {
public:
    explicit PageHarvest(const QUrl& base) : m_base(base) { m_result.sourceURL = base; }

    // Counts six-digit hex colours in any piece of text, be it a style sheet or a single
    // attribute.
    void addColours(const QString& text)
    {
        const qsizetype n = text.size();
        for (qsizetype i = text.indexOf(u'#'); i >= 0 && i < n; i = text.indexOf(u'#', i + 1)) {
            // A '#' too close to the end for six digits means that later ones are too, so the
            // search stops.
            if (i + 7 > n)
                break;
            bool six = true;
            for (qsizetype k = i + 1; k <= i + 6; ++k)
                six = six && isHexDigit(text[k]);
            // The next character must not continue the word: "#1a2b3c;" counts, while "#1a2b3c4d"
            // and an id such as "#facade_top" do not. Short forms like "#fff" fail the six-digit
            // test.
            if (!six || (i + 7 < n && (text[i + 7].isLetterOrNumber() || text[i + 7] == u'_')))
                continue;
            const QString hex = text.mid(i, 7).toLower();
            // Lower-casing makes "#FFAA00" and "#ffaa00" one colour. The separate list keeps the
            // order of first sight, which a QHash does not.
            if (!m_colourCounts.contains(hex))
                m_colourOrder.append(hex);
            ++m_colourCounts[hex];
        }
    }

    // Makes a reference absolute against the page's address, so "/a.png" gets the page's scheme
    // and host. Empty references and those that do not end as http or https with a host, such as
    // "data:" or "javascript:", give none.
    std::optional<QUrl> resolved(const QString& reference) const
    {
        const QString trimmed = reference.trimmed();
        if (trimmed.isEmpty())
            return std::nullopt;
        const QUrl url = m_base.resolved(QUrl(trimmed));
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return std::nullopt;
        return url;
    }

    static bool isVectorAddress(const QUrl& url)
    {
        return url.path().endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    }

    // Logos, icons, share pictures and plain images share one set of seen addresses, so a picture
    // is listed once, under the kind that reached it first.
    void addLogo(const QString& reference, const QString& kind)
    {
        if (const auto url = resolved(reference); url && !m_seenPictures.contains(*url)) {
            m_seenPictures.insert(*url);
            m_result.logos.append({*url, kind, isVectorAddress(*url)});
        }
    }

    void addImage(const QString& reference)
    {
        const auto url = resolved(reference);
        if (!url || m_seenPictures.contains(*url))
            return;
        // Only the path is tested, so "photo.JPG?w=200" counts as a picture.
        const QString path = url->path().toLower();
        const bool picture = path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".jpg")) ||
                             path.endsWith(QLatin1String(".jpeg")) || path.endsWith(QLatin1String(".webp"));
        // A refused address is not marked as seen, so the same picture can still be added later as
        // a logo, icon or share picture.
        if (!picture)
            return;
        m_seenPictures.insert(*url);
        m_result.images.append({*url, QStringLiteral("image"), false});
    }

    // Numbers are compared by digits alone, but the first spelling found is what is kept.
    void addPhone(const QString& text)
    {
        const QString phone = text.trimmed();
        QString digits;
        for (QChar c : phone)
            if (c.isDigit())
                digits.append(c);
        // Drops the US country code, so "1-555-555-0100" and "(555) 555-0100" both compare as
        // 5555550100 and are listed once.
        if (digits.size() == 11 && digits.startsWith(u'1'))
            digits.remove(0, 1);
        if (digits.size() < 7 || m_seenPhones.contains(digits))
            return;
        m_seenPhones.insert(digits);
        m_result.phones.append(phone);
    }

    void addEmail(const QString& text)
    {
        const QString email = text.trimmed();
        const qsizetype at = email.indexOf(u'@');
        // Needs at least one character on each side of the '@'. Case is ignored for duplicates and
        // kept in the stored address.
        if (at <= 0 || at == email.size() - 1 || m_seenEmails.contains(email.toLower()))
            return;
        m_seenEmails.insert(email.toLower());
        m_result.emails.append(email);
    }

    void addLink(const QString& href)
    {
        const QString trimmed = href.trimmed();
        if (trimmed.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
            addPhone(QUrl::fromPercentEncoding(trimmed.mid(4).toUtf8()));
            return;
        }
        if (trimmed.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
            // Cuts "?subject=…" off before percent-decoding, so an encoded question mark inside
            // the address is not taken for the start of the query.
            QString address = trimmed.mid(7);
            if (const qsizetype query = address.indexOf(u'?'); query >= 0)
                address.truncate(query);
            addEmail(QUrl::fromPercentEncoding(address.toUtf8()));
            return;
        }
        // Other links matter only when they lead to a known social platform; the rest are dropped.
        const auto url = resolved(trimmed);
        if (!url)
            return;
        const QString platform = socialPlatform(*url);
        if (platform.isEmpty() || m_seenSocials.contains(*url))
            return;
        m_seenSocials.insert(*url);
        m_result.socials.append({platform, *url});
    }

    // Answers the platform name for a profile link, or an empty string for anything else.
    static QString socialPlatform(const QUrl& url)
    {
        QString host = url.host().toLower();
        // "m.facebook.com" becomes "facebook.com". The host must then equal a known one exactly,
        // so a longer host that merely ends in "x.com" does not match.
        for (const char* prefix : {"www.", "m.", "mobile."})
            if (host.startsWith(QLatin1String(prefix)))
                host.remove(0, qsizetype(qstrlen(prefix)));
        const QString path = url.path().toLower();
        // A bare host is the platform's home page and names no profile.
        if (path.isEmpty() || path == QLatin1String("/"))
            return {};
        // These paths belong to "share this page" buttons, which point back at the page and not at
        // the brand's account.
        for (const char* share : {"sharer", "/share", "intent/", "dialog/"})
            if (path.contains(QLatin1String(share)))
                return {};
        static const QList<std::pair<QString, QString>> hosts{
            {QStringLiteral("facebook.com"), QStringLiteral("facebook")},
            {QStringLiteral("fb.com"), QStringLiteral("facebook")},
            {QStringLiteral("instagram.com"), QStringLiteral("instagram")},
            {QStringLiteral("linkedin.com"), QStringLiteral("linkedin")},
            {QStringLiteral("youtube.com"), QStringLiteral("youtube")},
            {QStringLiteral("youtu.be"), QStringLiteral("youtube")},
            {QStringLiteral("twitter.com"), QStringLiteral("x")},
            {QStringLiteral("x.com"), QStringLiteral("x")},
            {QStringLiteral("tiktok.com"), QStringLiteral("tiktok")},
        };
        for (const auto& [known, platform] : hosts)
            if (host == known)
                return platform;
        return {};
    }

    // The space keeps neighbouring elements apart: "Call" followed by a number in the next element
    // would otherwise join into one word, and a number straight after a letter is not accepted.
    void addVisibleText(const QString& text)
    {
        m_visible.append(text);
        m_visible.append(u' ');
    }

    // Closing tags carry nothing to collect. Colours are read from the attributes of any element,
    // before the handling by tag name.
    void handle(const Tag& tag)
    {
        if (tag.closing)
            return;
        if (const QString style = tag.attr("style"); !style.isEmpty())
            addColours(style);
        for (const char* colourAttribute : {"fill", "color", "bgcolor"})
            if (const QString value = tag.attr(colourAttribute); !value.isEmpty())
                addColours(value);

        if (tag.name == QLatin1String("meta")) {
            // Page descriptions usually use `name` and Open Graph tags `property`; either is
            // accepted, with `name` first when both are filled.
            const QString key = (tag.attr("name").isEmpty() ? tag.attr("property") : tag.attr("name")).toLower();
            const QString content = tag.attr("content");
            if (key == QLatin1String("description"))
                m_description = content.simplified();
            else if (key == QLatin1String("og:description"))
                m_ogDescription = content.simplified();
            else if (key == QLatin1String("theme-color") || key == QLatin1String("msapplication-tilecolor"))
                addColours(content);
            else if (key == QLatin1String("og:image"))
                m_ogImages.append(content);
        } else if (tag.name == QLatin1String("link")) {
            // Matches "shortcut icon" and "apple-touch-icon" as well as "icon". The address is
            // kept as written and resolved in `finish`.
            if (tag.attr("rel").toLower().contains(QLatin1String("icon")))
                m_icons.append(tag.attr("href"));
        } else if (tag.name == QLatin1String("img")) {
            // Pages that load pictures late often leave `src` empty and put the address in
            // `data-src`.
            const QString source = tag.attr("src").isEmpty() ? tag.attr("data-src") : tag.attr("src");
            // The word "logo" in the address, alt text, class or id is enough, so class
            // "site-logo" marks an image whose file name says nothing.
            const QString words =
                (source + u' ' + tag.attr("alt") + u' ' + tag.attr("class") + u' ' + tag.attr("id")).toLower();
            if (words.contains(QLatin1String("logo")))
                addLogo(source, QStringLiteral("logo"));
            else
                addImage(source);
        } else if (tag.name == QLatin1String("a")) {
            addLink(tag.attr("href"));
        }
    }

    void setTitle(const QString& raw)
    {
        // The first title with text wins, so the title of a drawing further down the page does not
        // replace the page's own.
        if (m_result.title.isEmpty())
            m_result.title = BrandPageScanner::decodeEntities(raw).simplified();
    }

    BrandScrapeResult finish(std::stop_token stop)
    {
        // Icons and share pictures come after the page's own logo images, in page order.
        for (const QString& icon : std::as_const(m_icons))
            addLogo(icon, QStringLiteral("icon"));
        for (const QString& picture : std::as_const(m_ogImages))
            addLogo(picture, QStringLiteral("ogImage"));
        m_result.siteDescription = m_description.isEmpty() ? m_ogDescription : m_description;
        for (const QString& hex : std::as_const(m_colourOrder))
            m_result.colors.append({hex, m_colourCounts.value(hex)});
        // The stable sort keeps colours with equal counts in the order they were first seen, so
        // the same page gives the same list.
        std::stable_sort(m_result.colors.begin(), m_result.colors.end(),
                         [](const ColorHit& a, const ColorHit& b) { return a.count > b.count; });
        // Entities are decoded over the whole collected text, so an '@' written as "&#64;" is
        // found. A stopped scan skips this search and still returns the rest.
        if (!stop.stop_requested())
            scanPlainText(BrandPageScanner::decodeEntities(m_visible), stop);
        return m_result;
    }

private:
    static bool isEmailLocal(QChar c)
    {
        return c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'%' || c == u'+' || c == u'-';
    }
    static bool isEmailDomain(QChar c) { return c.isLetterOrNumber() || c == u'.' || c == u'-'; }

    // Goes through the text twice, for emails around each '@' and then for phone numbers.
    void scanPlainText(const QString& text, std::stop_token stop)
    {
        const qsizetype n = text.size();
        for (qsizetype at = text.indexOf(u'@'); at >= 0 && !stop.stop_requested(); at = text.indexOf(u'@', at + 1)) {
            qsizetype left = at;
            while (left > 0 && isEmailLocal(text[left - 1]))
                --left;
            qsizetype right = at + 1;
            while (right < n && isEmailDomain(text[right]))
                ++right;
            QString domain = text.mid(at + 1, right - at - 1);
            while (domain.endsWith(u'.'))
                domain.chop(1);
            const qsizetype dot = domain.lastIndexOf(u'.');
            // Requires something before the '@', a dot that is not the domain's first character,
            // and at least two characters after the last dot.
            if (left == at || dot <= 0 || domain.size() - dot - 1 < 2)
                continue;
            const QString tld = domain.mid(dot + 1).toLower();
            if (tld == QLatin1String("png") || tld == QLatin1String("jpg") || tld == QLatin1String("webp") ||
                tld == QLatin1String("svg"))
                continue;
            addEmail(text.mid(left, at - left) + u'@' + domain);
        }
        for (qsizetype i = 0; i < n; ++i) {
            // Looks at the stop request once every 4096 characters, which keeps the check cheap in
            // long text.
            if (i % 4096 == 0 && stop.stop_requested())
                return;
            if (!text[i].isDigit() && text[i] != u'(')
                continue;
            // A number may not start inside a word or a longer run of digits, so a rejected run is
            // not tried again from its middle.
            if (i > 0 && (text[i - 1].isDigit() || text[i - 1].isLetter()))
                continue;
            if (const qsizetype length = usPhoneLength(text, i); length > 0) {
                addPhone(text.mid(i, length));
                i += length;
            }
        }
    }

    // The length of a US number written with separators at text[start], or 0.
    static qsizetype usPhoneLength(const QString& text, qsizetype start)
    {
        // Traced on "(555) 555-0100": the bracketed group ends at 5, the optional space at 6,
        // three digits at 9, the dash at 10 and the last four digits at 14, which is the length
        // returned.
        const qsizetype n = text.size();
        qsizetype i = start;
        // Moves the shared position `i` forward as it matches. A failure may leave it part of the
        // way, which does no harm because the caller then returns 0.
        auto digits = [&](int count) {
            for (int k = 0; k < count; ++k, ++i)
                if (i >= n || !text[i].isDigit())
                    return false;
            return true;
        };
        // Takes one separator at most, so two spaces in a row end the match. When it is not
        // required, its absence counts as success.
        auto separator = [&](bool required) {
            if (i < n && (text[i] == u'-' || text[i] == u'.' || text[i] == u' ')) {
                ++i;
                return true;
            }
            return !required;
        };
        if (text[i] == u'(') {
            ++i;
            if (!digits(3) || i >= n || text[i] != u')')
                return 0;
            ++i;
            separator(false);
        } else {
            // Without brackets a separator must follow the first group; ten digits in a row are
            // not taken for a phone number.
            if (!digits(3) || !separator(true))
                return 0;
        }
        if (!digits(3) || !separator(true) || !digits(4))
            return 0;
        // One more digit means a longer number of some other kind, so the whole match is refused.
        if (i < n && text[i].isDigit())
            return 0;
        return i - start;
    }

    QUrl m_base;
    BrandScrapeResult m_result;
    QString m_description;
    QString m_ogDescription;
    // Icon and share-picture references wait here, unresolved, until the page has been read, so
    // that logos found in the page are listed before them.
    QList<QString> m_icons;
    QList<QString> m_ogImages;
    QHash<QString, int> m_colourCounts;
    QList<QString> m_colourOrder;
    QSet<QUrl> m_seenPictures;
    QSet<QUrl> m_seenSocials;
    QSet<QString> m_seenPhones;
    QSet<QString> m_seenEmails;
    // The page's text outside tags, still with its entities, one space after each piece.
    QString m_visible;
};

// The index just past the end tag of a raw-text element, and its content.
qsizetype rawTextEnd(const QString& html, qsizetype from, const QString& name, QString& content)
{
    // `name` is in lower case, so the search ignores case to find "</SCRIPT>" too. Without an end
    // tag the content is the rest of the page.
    const qsizetype close = html.indexOf(QStringLiteral("</") + name, from, Qt::CaseInsensitive);
    const qsizetype end = close < 0 ? html.size() : close;
    content = html.mid(from, end - from);
    if (close < 0)
        return html.size();
    const qsizetype gt = html.indexOf(u'>', close);
    return gt < 0 ? html.size() : gt + 1;
}

}  // namespace

namespace BrandPageScanner {

// Decodes in a single pass and does not look at its own output again: "&amp;lt;" becomes "&lt;",
// not "<". Text that forms no known entity, such as "a & b", is copied unchanged.
QString decodeEntities(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'&') {
            // A numeric reference takes at most ten characters and a name no more than the longest
            // HTML defines: the ';' is looked for that far only, or a run of '&' without one would
            // search the rest of the text for each.
            const bool numeric = i + 1 < n && text[i + 1] == u'#';
            // The limit is exclusive and counts from the '&': "&#1114111;" has its ';' at offset
            // 9, within 11. For names the 2 covers the '&' and the ';'.
            const qsizetype reach = numeric ? 11 : HtmlEntities::longestName + 2;
            const qsizetype semi = QStringView(text).sliced(0, std::min(n, i + reach)).indexOf(u';', i + 1);
            // Refuses both a missing ';' and an empty reference, "&;".
            if (semi > i + 1) {
                const QString decoded = entityText(text.mid(i + 1, semi - i - 1));
                if (!decoded.isEmpty()) {
                    out.append(decoded);
                    // Stands on the ';' so that the loop's own step moves past the entity.
                    i = semi;
                    continue;
                }
            }
        }
        out.append(text[i]);
    }
    return out;
}

// Each turn takes the text up to the next '<' and then one construct starting there, and moves `i`
// past both. The stop request is looked at once per turn.
BrandScrapeResult scan(const QString& html, const QUrl& baseURL, std::stop_token stop)
{
    PageHarvest harvest(baseURL);
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n && !stop.stop_requested()) {
        const qsizetype lt = html.indexOf(u'<', i);
        const qsizetype textEnd = lt < 0 ? n : lt;
        if (textEnd > i)
            harvest.addVisibleText(html.mid(i, textEnd - i));
        if (lt < 0)
            break;
        // Comments are skipped whole, so markup that was commented out adds no pictures, links or
        // colours.
        if (html.mid(lt, 4) == QLatin1String("<!--")) {
            const qsizetype close = html.indexOf(QLatin1String("-->"), lt + 4);
            i = close < 0 ? n : close + 3;
            continue;
        }
        if (lt + 1 < n && !html[lt + 1].isLetter() && html[lt + 1] != u'/') {
            // "<!DOCTYPE", "<?xml" or a stray "<" in text: step past it.
            const qsizetype gt = html.indexOf(u'>', lt);
            i = gt < 0 ? n : gt + 1;
            continue;
        }
        Tag tag;
        i = readTag(html, lt, tag);
        harvest.handle(tag);
        // An end tag opens no raw text; going on here would swallow the page up to the next tag of
        // that name.
        if (tag.closing)
            continue;
        QString content;
        // In these elements a '<' need not start a tag: "a<b" in a script would be read as one.
        // Their content is taken up to the end tag and stays out of the visible text.
        if (tag.name == QLatin1String("title")) {
            i = rawTextEnd(html, i, tag.name, content);
            harvest.setTitle(content);
        } else if (tag.name == QLatin1String("style")) {
            i = rawTextEnd(html, i, tag.name, content);
            harvest.addColours(content);
        } else if (tag.name == QLatin1String("script") || tag.name == QLatin1String("noscript") ||
                   tag.name == QLatin1String("template")) {
            i = rawTextEnd(html, i, tag.name, content);
        }
    }
    // Reached after a stop as well, so the caller gets a partial result and has to check its own
    // token to tell the two apart.
    return harvest.finish(stop);
}

}  // namespace BrandPageScanner
