/*
 * Converts between what the branding forms show and what the records store, and works out the
 * order in which previews try logo files. Nothing is kept between calls: the two logo setters
 * write into the caller's optionals, while the other functions return their result. Lists emptied
 * by an edit come back as none rather than as an empty list, so a record has one form for "nothing
 * entered".
 */
#include "Features/Branding/BrandEditorRules.h"

#include "Models/Branding/HexColor.h"
#include "Services/Composition/Cards/BrandedCards.h"

#include <QCollator>

#include <algorithm>
#include <cmath>

namespace BrandEditorRules {

namespace {

bool isSpaceOrTab(QChar c) { return c == u' ' || c == u'\t'; }

// For a text of blanks alone, start runs up to end, the second loop doesn't move and the result is
// empty, which commaListFrom relies on to drop the piece.
QString trimSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpaceOrTab(text[start]))
        ++start;
    while (end > start && isSpaceOrTab(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Sorts pointers into the caller's list, so records aren't copied; the key member chosen by the
// caller lets teams and brokerages share one order.
template <class Record>
QList<Choice> sortedChoices(const QList<Record>& records, QString Record::*key, const QString& noneLabel)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<const Record*> order;
    for (const Record& record : records)
        order.append(&record);
    // Names differing only in case compare equal, and the stable sort then leaves them in the
    // order of the incoming list.
    std::ranges::stable_sort(order, [&](const Record* a, const Record* b) {
        return collator.compare(a->*key, b->*key) < 0;
    });
    QList<Choice> choices{{noneLabel, std::nullopt}};
    // The fallback changes the label alone, not the position: a record with an empty key and the
    // profile name "Zed" still comes before one keyed "Acme".
    for (const Record* record : order)
        choices.append({(record->*key).isEmpty() ? record->name : record->*key, record->id});
    return choices;
}

}  // namespace

QString commaListText(const std::optional<QList<QString>>& list)
{
    return list ? QStringList(*list).join(QStringLiteral(", ")) : QString();
}

std::optional<QList<QString>> commaListFrom(const QString& text)
{
    QList<QString> items;
    // SkipEmptyParts drops only pieces of no length. "A, ,B" still yields a blank middle piece,
    // which goes once trimming has emptied it, leaving "A" and "B".
    for (const QString& piece : text.split(u',', Qt::SkipEmptyParts)) {
        const QString item = trimSpacesAndTabs(piece);
        if (!item.isEmpty())
            items.append(item);
    }
    if (items.isEmpty())
        return std::nullopt;
    return items;
}

std::optional<QString> optionalText(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QColor colorOf(const QString& hex)
{
    const std::optional<HexColor> color = HexColor::parse(hex);
    if (!color)
        return QColor(Qt::black);
    return QColor::fromRgbF(float(color->red), float(color->green), float(color->blue));
}

QString hexOf(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // An invalid colour stays invalid through toRgb, so it is caught here and stored as black.
    if (!rgb.isValid())
        return QStringLiteral("#000000");
    return HexColor{rgb.redF(), rgb.greenF(), rgb.blueF()}.hexString();
}

QString followedName(const QString& name, const QString& before, const QString& after, const QString& blankName)
{
    // The caller must take `before` ahead of the edit. With "Acme" changed to "Acme Realty", a
    // profile named "Acme" becomes "Acme Realty", while one named "Main office" keeps its name.
    if (name.isEmpty() || name == blankName || name == before)
        return after;
    return name;
}

void setMainLogo(std::optional<FileRef>& logoRef, std::optional<LogoSet>& logos, const std::optional<FileRef>& value)
{
    logoRef = value;
    // The older logo is already cleared by now, so returning early only avoids creating an empty
    // set. An existing set stays, with its landscape slot emptied and the other slots untouched.
    if (!logos && !value)
        return;
    LogoSet set = logos.value_or(LogoSet{});
    set.landscape = value;
    logos = set;
}

void setLogoVariant(std::optional<LogoSet>& logos, LogoVariant variant, const std::optional<FileRef>& value)
{
    // Edits a copy so the other slots carry over. Clearing the last filled slot leaves an empty
    // set, not none.
    LogoSet set = logos.value_or(LogoSet{});
    (variant == LogoVariant::square ? set.square : set.reversed) = value;
    logos = set;
}

std::optional<QList<QString>> packageWith(const std::optional<QList<QString>>& package, const QString& id, bool on)
{
    QList<QString> ids = package.value_or(QList<QString>{});
    if (on) {
        // Ticking an id already present keeps its place. From "a", "b", unticking "a" and ticking
        // it again gives "b", "a".
        if (!ids.contains(id))
            ids.append(id);
    } else {
        ids.removeAll(id);
    }
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

QString customTrim(const BrandingTheme& theme, bool on)
{
    return on ? hexOf(BrandedCards::resolvedTrim(theme)) : QString();
}

const QList<FontRow>& fontRows()
{
    // Built on the first call, with initialisation C++ makes thread-safe, so callers can hold the
    // returned reference.
    static const QList<FontRow> rows{
        {QStringLiteral("Modern (SF Pro)"), std::nullopt},
        {QStringLiteral("Editorial serif (New York)"), QStringLiteral("system-serif")},
        {QStringLiteral("Soft rounded"), QStringLiteral("system-rounded")},
        {QStringLiteral("Avenir Next"), QStringLiteral("AvenirNext-Medium")},
        {QStringLiteral("Futura"), QStringLiteral("Futura-Medium")},
        {QStringLiteral("Didot"), QStringLiteral("Didot")},
        {QStringLiteral("Georgia"), QStringLiteral("Georgia")},
        {QStringLiteral("Optima"), QStringLiteral("Optima-Regular")},
    };
    return rows;
}

QList<FileRef> logoCandidates(const std::optional<FileRef>& logoRef, const std::optional<LogoSet>& logos, bool dark)
{
    const LogoSet set = logos.value_or(LogoSet{});
    QList<FileRef> candidates;
    // Repeats stay in. With main.png as both main and landscape logo, dark.png as the dark-card
    // logo and no square one, a dark card tries dark.png, main.png, main.png, dark.png; a light
    // card starts at main.png.
    for (const std::optional<FileRef>& ref :
         {dark ? set.reversed : std::nullopt, logoRef, set.landscape, set.square, set.reversed})
        if (ref)
            candidates.append(*ref);
    return candidates;
}

QString logoKey(const QList<FileRef>& candidates, bool dark)
{
    QStringList parts;
    for (const FileRef& ref : candidates)
        parts.append(ref.path);
    // Without a dark-card logo the candidates are the same on both backgrounds, so only this last
    // part tells the two keys apart.
    parts.append(dark ? QStringLiteral("true") : QStringLiteral("false"));
    return parts.join(u'|');
}

QList<FileRef> agentLogoCandidates(const std::optional<BrokerageProfile>& brokerage)
{
    if (!brokerage)
        return {};
    const LogoSet set = brokerage->logos.value_or(LogoSet{});
    // Here the landscape slot goes ahead of the main logo, unlike in logoCandidates. On a light
    // theme with landscape A and main B this gives A, B, A, where logoCandidates gives B, A.
    const std::optional<FileRef> lead = set.landscape ? set.landscape : brokerage->logoRef ? brokerage->logoRef : set.square;
    QList<FileRef> candidates;
    for (const std::optional<FileRef>& ref : {brokerage->theme.isDarkBackground() ? set.reversed : std::nullopt, lead,
                                              brokerage->logoRef, set.landscape, set.square, set.reversed})
        if (ref)
            candidates.append(*ref);
    return candidates;
}

QString agentTitleLine(const QString& title, const std::optional<QList<QString>>& designations)
{
    const QString credentials = QStringList(designations.value_or(QList<QString>{})).join(QStringLiteral(", "));
    // The dot appears only between two non-empty parts: "Agent" with "X" and "Y" gives "Agent · X,
    // Y", and either part alone stands without it.
    if (!title.isEmpty() && !credentials.isEmpty())
        return title + QStringLiteral(" \u00B7 ") + credentials;
    return credentials.isEmpty() ? title : credentials;
}

QString agentOutroTitle(const std::optional<BrokerageProfile>& brokerage)
{
    if (!brokerage)
        return QStringLiteral("Outro (no brokerage \u2014 neutral theme)");
    return QStringLiteral("Outro (") + brokerage->brokerageName + QStringLiteral(" brand)");
}

QList<Choice> teamChoices(const QList<TeamProfile>& teams, const QString& noneLabel)
{
    return sortedChoices(teams, &TeamProfile::teamName, noneLabel);
}

QList<Choice> brokerageChoices(const QList<BrokerageProfile>& brokerages, const QString& noneLabel)
{
    return sortedChoices(brokerages, &BrokerageProfile::brokerageName, noneLabel);
}

QString sampleBrokerage(const QString& brokerageName)
{
    // Only a name with no characters is replaced; one made of spaces is shown as it is.
    return brokerageName.isEmpty() ? QStringLiteral("Brokerage") : brokerageName;
}

}  // namespace BrandEditorRules
