/*
 * Turns a listing's stored fields into display text and per-format choices, leaving the listing
 * itself unchanged. Free text such as price and address is parsed by helpers that answer nothing
 * when they cannot read it, and callers use that absence to pick a fallback. The price and the
 * city feed one question, and whether that question exists decides both the opening and the middle
 * text of Ping. Music, hits and thumbnails follow the same pattern: a stored choice wins, then a
 * fallback or default applies.
 */
#include "Models/Listing/Project.h"
#include "Models/Presets/RirivHits.h"

#include <QChar>

#include <initializer_list>
#include <limits>

namespace {

const QString kFactSeparator = QStringLiteral("  \u00B7  ");
const QString kPingSeparator = QStringLiteral(" \u00B7 ");

QString factText(const Project& p, PropertyField field)
{
    switch (field) {
    case PropertyField::beds: return p.beds;
    case PropertyField::baths: return p.baths;
    case PropertyField::halfBaths: return p.halfBaths;
    case PropertyField::sqft: return p.sqft;
    case PropertyField::acreage: return p.acreage;
    case PropertyField::garages: return p.garages;
    case PropertyField::yearBuilt: return p.yearBuilt;
    }
    // Reached when the value matches no listed case; the empty text makes statsLine skip the fact.
    return {};
}

// The value is used as typed and never parsed, so a garages value of "2" becomes "2-Car Garage"
// and "1,800" square feet becomes "1,800 SF".
QString factEntry(PropertyField field, const QString& value, LotSizeUnit lotUnit)
{
    switch (field) {
    case PropertyField::beds: return value + QStringLiteral(" BD");
    case PropertyField::baths: return value + QStringLiteral(" BA");
    case PropertyField::halfBaths: return value + QStringLiteral(" HALF BA");
    case PropertyField::sqft: return value + QStringLiteral(" SF");
    case PropertyField::acreage:
        return value + (lotUnit == LotSizeUnit::lotSqft ? QStringLiteral(" SF Lot") : QStringLiteral(" Acres"));
    case PropertyField::garages: return value + QStringLiteral("-Car Garage");
    case PropertyField::yearBuilt: return QStringLiteral("Built ") + value;
    }
    return value;
}

// Spaces and tabs, but not line breaks: an address typed over two lines keeps its break.
bool isBlank(QChar c)
{
    // A tab is a control character rather than a space separator, so it needs its own test. The
    // category also covers the no-break space that pasted text often carries.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Both loops stop where the ends meet, so text made of blanks alone gives an empty string.
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

bool holdsNumber(const QString& text)
{
    // Code points, not UTF-16 units, so that a digit stored as a surrogate pair is recognised. The
    // number test also accepts digits of other scripts and signs such as ½.
    const QList<uint> codePoints = text.toUcs4();
    for (uint c : codePoints)
        if (QChar::isNumber(char32_t(c)))
            return true;
    return false;
}

// The first number of the text, commas skipped; nothing when it is not plain ASCII digits or
// does not fit 64 bits.
std::optional<qint64> leadingInteger(const QString& text)
{
    QList<uint> digits;
    bool started = false;
    for (uint c : text.toUcs4()) {
        if (QChar::isNumber(char32_t(c))) {
            started = true;
            digits.append(c);
        } else if (!started || c == uint(',')) {
            // Skips whatever stands before the number, and commas inside it: "$1,250,000" gives
            // 1250000. Any other character ends the number, so "450 to 500" gives 450.
            continue;
        } else {
            break;
        }
    }
    if (digits.isEmpty())
        return std::nullopt;
    qint64 n = 0;
    for (uint c : digits) {
        // A digit of another script, or a sign such as ½, was collected as part of the number; it
        // voids the whole result instead of leaving a shortened one.
        if (c < uint('0') || c > uint('9'))
            return std::nullopt;
        const qint64 digit = qint64(c - uint('0'));
        // Tested before the multiplication, because signed overflow is undefined. With n at
        // 922337203685477580, a next digit of 7 still fits and 8 is refused.
        if (n > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        n = n * 10 + digit;
    }
    return n;
}

// Takes pointers so that the candidates are not copied into the list. An empty path counts as
// absent, and the order of the arguments is the order of preference.
std::optional<QString> firstPresent(std::initializer_list<const std::optional<QString>*> paths)
{
    for (const std::optional<QString>* path : paths)
        if (path->has_value() && !(*path)->isEmpty())
            return *path;
    return std::nullopt;
}

}  // namespace

// Any stored value other than the one for lotSqft reads as acres, unknown values included.
LotSizeUnit Project::lotUnit() const
{
    return lotSizeUnit == enumStored(LotSizeUnit::lotSqft) ? LotSizeUnit::lotSqft : LotSizeUnit::acres;
}

QString Project::statsLine() const
{
    QStringList entries;
    // The enum's order sets the order of the line; cardFacts merely filters. A selected fact
    // without a value is dropped, so no separator is left dangling.
    for (PropertyField field : enumAllCases<PropertyField>()) {
        const QString value = factText(*this, field);
        if (cardFacts.contains(enumStored(field)) && !value.isEmpty())
            entries.append(factEntry(field, value, lotUnit()));
    }
    return entries.join(kFactSeparator);
}

std::optional<QString> Project::compactPrice(const QString& price)
{
    const std::optional<qint64> n = leadingInteger(price);
    // Both limits are inclusive. Outside them there is no compact form, and pingHookAuto then
    // gives no question.
    if (!n || *n < 10'000 || *n > 500'000'000)
        return std::nullopt;
    // Adding 500 before the integer division rounds to the nearest thousand: 449,500 becomes
    // "$450K".
    if (*n < 1'000'000)
        return QStringLiteral("$%1K").arg((*n + 500) / 1000);
    // Two fixed decimals guarantee a point, which stops the zero stripping before it reaches the
    // whole part: 10,000,000 goes from "10.00" to "10." and then "10", while 1,250,000 stays
    // "1.25".
    QString millions = QString::number(double(*n) / 1'000'000.0, 'f', 2);
    while (millions.endsWith(QLatin1Char('0')))
        millions.chop(1);
    if (millions.endsWith(QLatin1Char('.')))
        millions.chop(1);
    return QStringLiteral("$%1M").arg(millions);
}

std::optional<QString> Project::cityFromAddress(const QString& address)
{
    // The second non-empty piece is taken as the city: "12 Oak St, Austin, TX" gives "Austin".
    const QStringList pieces = address.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    const QString city = trimmedBlanks(pieces[1]);
    // A piece with a number in it is more likely a unit than a city, so "12 Oak St, Unit 4,
    // Austin" gives nothing; later pieces are not tried.
    if (city.isEmpty() || holdsNumber(city))
        return std::nullopt;
    return city;
}

std::optional<QString> Project::pingHookAuto() const
{
    const std::optional<QString> compact = compactPrice(price);
    const std::optional<QString> city = cityFromAddress(address);
    if (!compact || !city)
        return std::nullopt;
    // Both values go into one arg call, so a percent sign followed by a digit in the city is not
    // taken for a placeholder.
    return QStringLiteral("What does %1 get you in %2?").arg(*compact, *city);
}

QString Project::pingOpenAuto() const
{
    // Falls from the question to the headline and then to a fixed text, so the result is never
    // empty.
    if (const std::optional<QString> hook = pingHookAuto())
        return *hook;
    if (!headlineLabel.isEmpty())
        return headlineLabel;
    return QStringLiteral("JUST LISTED");
}

QString Project::pingMidAuto() const
{
    // The hook already names the price, so the middle text does not repeat it.
    QStringList parts{address};
    // The same test as in pingOpenAuto, so the price moves here exactly when the opening text does
    // not carry it.
    if (!pingHookAuto())
        parts.append(price);
    // A null QString equals an empty one, so this drops a blank address or price before joining.
    parts.removeAll(QString());
    return parts.join(kPingSeparator);
}

std::optional<QString> Project::musicTrackPath(RenderFormat format) const
{
    // The format's own track comes first. The horizontal and vertical tracks stand in for each
    // other and for the other two, but the Ririv and Ping tracks are not lent out.
    switch (format) {
    case RenderFormat::horizontal16x9: return firstPresent({&horizontalMusicTrackPath, &verticalMusicTrackPath});
    case RenderFormat::vertical9x16:
    case RenderFormat::portrait4x5: return firstPresent({&verticalMusicTrackPath, &horizontalMusicTrackPath});
    case RenderFormat::ririv9x16:
        return firstPresent({&ririvMusicTrackPath, &verticalMusicTrackPath, &horizontalMusicTrackPath});
    case RenderFormat::ping9x16:
        return firstPresent({&pingMusicTrackPath, &verticalMusicTrackPath, &horizontalMusicTrackPath});
    }
    return std::nullopt;
}

QStringList Project::effectiveRirivHits(const QString& agentName) const
{
    // A stored list wins even when it is empty; only an unset one is composed.
    if (ririvHits)
        return *ririvHits;
    QStringList authored;
    // Follows the film's order and skips items outside the film.
    for (const ProjectPhoto& item : media(RenderFormat::ririv9x16))
        if (item.verticalOverlayText)
            authored.append(*item.verticalOverlayText);
    return RirivHits::compose(authored, headlineLabel, price, statsLine(), tagline, agentName);
}

std::optional<ThumbnailConfig> Project::thumbnailConfigFor(RenderFormat format) const
{
    const bool landscape = format == RenderFormat::horizontal16x9;
    // Every format except 16:9 shares the vertical choice. An unset choice, unlike a stored false,
    // defers to ThumbnailDefaults.
    const std::optional<bool> own = landscape ? wantsHorizontalThumbnail : wantsVerticalThumbnail;
    if (!(own ? *own : ThumbnailDefaults::wants(!landscape)))
        return std::nullopt;
    // A hero or a headline alone is enough; a config with neither counts as no config.
    if (!thumbnailConfig || (thumbnailConfig->heroes.isEmpty() && thumbnailConfig->headline.isEmpty()))
        return std::nullopt;
    return thumbnailConfig;
}
