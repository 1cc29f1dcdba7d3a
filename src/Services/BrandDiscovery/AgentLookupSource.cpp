/*
 * Chooses the web page on which to look up an agent's licence, from a source, a name and a state.
 * A state with a directly searchable board gets that board's own search page with the name filled
 * in. Other known states get a web search worded for their commission, and an unknown or empty
 * state falls back to the ARELLO page. The remaining sources are a fixed page or a web search.
 */
#include "Services/BrandDiscovery/AgentLookupSource.h"

#include "Services/BrandDiscovery/WebSearchLink.h"

#include <QStringList>
#include <QUrlQuery>

namespace AgentLookup {

const QMap<QString, QString>& stateNames()
{
    static const QMap<QString, QString> names{
        {"AL", "Alabama"},        {"AK", "Alaska"},         {"AZ", "Arizona"},       {"AR", "Arkansas"},
        {"CA", "California"},     {"CO", "Colorado"},       {"CT", "Connecticut"},   {"DE", "Delaware"},
        {"DC", "District of Columbia"}, {"FL", "Florida"},  {"GA", "Georgia"},       {"HI", "Hawaii"},
        {"ID", "Idaho"},          {"IL", "Illinois"},       {"IN", "Indiana"},       {"IA", "Iowa"},
        {"KS", "Kansas"},         {"KY", "Kentucky"},       {"LA", "Louisiana"},     {"ME", "Maine"},
        {"MD", "Maryland"},       {"MA", "Massachusetts"},  {"MI", "Michigan"},      {"MN", "Minnesota"},
        {"MS", "Mississippi"},    {"MO", "Missouri"},       {"MT", "Montana"},       {"NE", "Nebraska"},
        {"NV", "Nevada"},         {"NH", "New Hampshire"},  {"NJ", "New Jersey"},    {"NM", "New Mexico"},
        {"NY", "New York"},       {"NC", "North Carolina"}, {"ND", "North Dakota"},  {"OH", "Ohio"},
        {"OK", "Oklahoma"},       {"OR", "Oregon"},         {"PA", "Pennsylvania"},  {"RI", "Rhode Island"},
        {"SC", "South Carolina"}, {"SD", "South Dakota"},   {"TN", "Tennessee"},     {"TX", "Texas"},
        {"UT", "Utah"},           {"VT", "Vermont"},        {"VA", "Virginia"},      {"WA", "Washington"},
        {"WV", "West Virginia"},  {"WI", "Wisconsin"},      {"WY", "Wyoming"},
    };
    return names;
}

const QList<QString>& verifiedBoards()
{
    static const QList<QString> boards{QStringLiteral("TX")};
    return boards;
}

QUrl arelloURL()
{
    return QUrl(QStringLiteral("https://www.arello.com/"));
}

namespace {

// Blank parts are left out and the rest trimmed, so an unknown state or an empty name leaves no
// doubled or trailing spaces in the search words.
QString joinedWords(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept.append(part.trimmed());
    return kept.join(u' ');
}

}  // namespace

QUrl searchURL(AgentLookupSource source, const QString& name, const QString& stateCode)
{
    // The table and the board list hold upper-case codes, so " tx " has to become "TX" before
    // either is asked. An unknown code gives an empty state name, not an error.
    const QString code = stateCode.trimmed().toUpper();
    const QString state = stateNames().value(code);
    const QString agent = name.trimmed();
    switch (source) {
    case AgentLookupSource::stateBoard: {
        // Checked before the state name, since a verified state is in the name table too and would
        // otherwise get the plain web search.
        if (verifiedBoards().contains(code)) {
            QUrl url(QStringLiteral("https://www.trec.texas.gov/apps/license-holder-search/"));
            QUrlQuery items;
            // QUrlQuery leaves a '+' as it is, and servers commonly read that as a space in a
            // query; written as %2B it arrives as a plus. Other reserved characters are left to
            // QUrlQuery.
            items.addQueryItem(QStringLiteral("lic_name"), QString(agent).replace(u'+', QLatin1String("%2B")));
            items.addQueryItem(QStringLiteral("industry"), QStringLiteral("Real Estate"));
            url.setQuery(items);
            return url;
        }
        // For "CA" and the name "Jo" the words are "California real estate commission license
        // lookup Jo".
        if (!state.isEmpty())
            return WebSearchLink::googleURL(
                joinedWords({state, QStringLiteral("real estate commission license lookup"), agent}));
        return arelloURL();
    }
    case AgentLookupSource::arello:
        return arelloURL();
    case AgentLookupSource::realtorCom:
        return WebSearchLink::googleURL(joinedWords({agent, QStringLiteral("real estate agent"), state}),
                                        QStringLiteral("realtor.com"));
    case AgentLookupSource::google:
        return WebSearchLink::googleURL(joinedWords({agent, QStringLiteral("real estate agent license"), state}));
    }
    // Each enumerator returns inside the switch, so this line is reached only by a value outside
    // the enum.
    return arelloURL();
}

}  // namespace AgentLookup
