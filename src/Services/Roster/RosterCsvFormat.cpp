/*
 * Converts between roster profiles and spreadsheet text in both directions. On import, CSV::parse
 * yields rows, the first row is turned into a map from known column to cell position, and later
 * rows are read through that map, so column order and extra columns don't matter. Agents and
 * brokerages have separate alias tables but share the lookup, blank-row and cell-reading helpers.
 * Problems are collected as text in the result's report while the remaining rows still import.
 * Nothing is stored here: the brokerage of an imported agent stays a name, which RosterImporter
 * later resolves to an id.
 */
#include "Services/Roster/RosterCsvFormat.h"

#include "Support/CSV.h"

#include <QHash>

namespace {

// Letter case and every character that is not a letter or digit play no part in a header.
QString rosterHeaderKey(const QString& header)
{
    // "E-Mail Address" becomes "emailaddress"; a header made only of punctuation becomes an empty
    // key, which matches no alias.
    QString key;
    for (QChar c : header)
        if (c.isLetterOrNumber())
            key += c.toLower();
    return key;
}

// One set of columns serves both sheets; the alias table passed to rosterColumns() decides which
// of them a sheet can have.
enum class RosterColumn {
    displayName,
    agentName,
    title,
    phone,
    email,
    website,
    facebook,
    instagram,
    linkedin,
    x,
    brokerage,
    about,
    brokerageName,
    disclaimer,
    requireDisclaimer,
    discloseNonAI,
};

// The key must be written as rosterHeaderKey() leaves a header, in lower case with letters and
// digits only; "e-mail" as a key would never match.
struct RosterAlias {
    const char* key;
    RosterColumn column;
};

// Every header that exportAgents() writes must have its key here, or that column is lost when the
// sheet is read back.
constexpr RosterAlias rosterAgentAliases[] = {
    {"displayname", RosterColumn::displayName}, {"name", RosterColumn::displayName},
    {"agentname", RosterColumn::agentName},     {"agent", RosterColumn::agentName},
    {"fullname", RosterColumn::agentName},      {"title", RosterColumn::title},
    {"agenttitle", RosterColumn::title},        {"phone", RosterColumn::phone},
    {"phonenumber", RosterColumn::phone},       {"mobile", RosterColumn::phone},
    {"cell", RosterColumn::phone},              {"primaryemail", RosterColumn::email},
    {"email", RosterColumn::email},             {"emailaddress", RosterColumn::email},
    {"primarywebsite", RosterColumn::website},  {"website", RosterColumn::website},
    {"web", RosterColumn::website},             {"url", RosterColumn::website},
    {"facebook", RosterColumn::facebook},       {"instagram", RosterColumn::instagram},
    {"linkedin", RosterColumn::linkedin},       {"x", RosterColumn::x},
    {"twitter", RosterColumn::x},               {"brokerage", RosterColumn::brokerage},
    {"brokeragename", RosterColumn::brokerage}, {"company", RosterColumn::brokerage},
    {"about", RosterColumn::about},             {"bio", RosterColumn::about},
};

// The same header can mean another column than in the agent table: "brokerage" is the brokerage's
// own public name here, but an agent's link there.
constexpr RosterAlias rosterBrokerageAliases[] = {
    {"displayname", RosterColumn::displayName},
    {"name", RosterColumn::displayName},
    {"brokeragename", RosterColumn::brokerageName},
    {"brokerage", RosterColumn::brokerageName},
    {"company", RosterColumn::brokerageName},
    {"disclaimer", RosterColumn::disclaimer},
    {"disclaimertext", RosterColumn::disclaimer},
    {"requiredisclaimer", RosterColumn::requireDisclaimer},
    {"mandatesdisclaimer", RosterColumn::requireDisclaimer},
    {"disclosenonaivideos", RosterColumn::discloseNonAI},
    {"disclosesanimatedstills", RosterColumn::discloseNonAI},
};

// Which cell of a row each known column is in; the first column of a kind wins.
template <size_t N>
QHash<RosterColumn, qsizetype> rosterColumns(const QStringList& header, const RosterAlias (&aliases)[N])
{
    QHash<RosterColumn, qsizetype> columns;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString key = rosterHeaderKey(RosterCSV::unguardedCell(header[i]));
        // With the headers "Phone, Mobile", phone maps to position 0 and the Mobile column is
        // ignored, even in rows where the Phone cell is empty.
        for (const RosterAlias& alias : aliases)
            if (key == QLatin1String(alias.key) && !columns.contains(alias.column))
                columns.insert(alias.column, i);
    }
    return columns;
}

// Holds references, so the row and the column map must outlive it. has() answers for the whole
// sheet: it is true even when this row is too short to reach the column.
struct RosterLine {
    const QStringList& cells;
    const QHash<RosterColumn, qsizetype>& columns;

    bool has(RosterColumn column) const { return columns.contains(column); }
    QString cell(RosterColumn column) const
    {
        // An unknown column and a row shorter than the header both read as an empty string.
        const qsizetype at = columns.value(column, -1);
        if (at < 0 || at >= cells.size())
            return {};
        // Trimming comes first, so that a space before the guarding apostrophe doesn't hide it;
        // white space the apostrophe protects, such as a leading tab, survives.
        return RosterCSV::unguardedCell(cells[at].trimmed());
    }
};

// A row with no cells at all also counts as blank.
bool isBlankRosterRow(const QStringList& cells)
{
    return std::ranges::all_of(cells, [](const QString& cell) { return cell.trimmed().isEmpty(); });
}

// Three outcomes: no such column gives nullopt, "Yes" or "TRUE" gives true, and anything else, an
// empty cell included, gives false.
std::optional<bool> rosterFlag(const RosterLine& line, RosterColumn column)
{
    if (!line.has(column))
        return std::nullopt;
    const QString value = line.cell(column).toLower();
    return value == QLatin1String("yes") || value == QLatin1String("y") || value == QLatin1String("true") ||
           value == QLatin1String("1");
}

// The second member is on exactly when there is a value.
ContactField rosterContact(const QString& value)
{
    return ContactField{value, !value.isEmpty()};
}

QString emptyFileLine() { return QStringLiteral("The file is empty."); }

}  // namespace

namespace RosterCSV {

QString guardedCell(const QString& value)
{
    // This set must stay equal to the one in unguardedCell(). The apostrophe belongs to it so that
    // a value already starting with one survives: "'=a" is written "''=a" and read back as "'=a".
    static const QString risky = QStringLiteral("=+-@\t\r'");
    if (!value.isEmpty() && risky.contains(value.front()))
        return QLatin1Char('\'') + value;
    return value;
}

QString unguardedCell(const QString& cell)
{
    // An apostrophe is taken off only before a character of the set, so "'=1" becomes "=1" while a
    // hand-typed "'abc" stays whole. The size check also keeps cell[1] in range.
    static const QString risky = QStringLiteral("=+-@\t\r'");
    if (cell.size() >= 2 && cell.front() == QLatin1Char('\'') && risky.contains(cell[1]))
        return cell.mid(1);
    return cell;
}

// The cells of a row are placed by position, so their order must follow the header row.
QString exportAgents(const QList<AgentProfile>& agents, const QList<BrokerageProfile>& brokerages)
{
    QList<QStringList> rows{{QStringLiteral("Display Name"), QStringLiteral("Agent Name"), QStringLiteral("Title"),
                             QStringLiteral("Phone"), QStringLiteral("Primary Email"), QStringLiteral("Primary Website"),
                             QStringLiteral("Facebook"), QStringLiteral("Instagram"), QStringLiteral("LinkedIn"),
                             QStringLiteral("X"), QStringLiteral("Brokerage"), QStringLiteral("About")}};
    for (const AgentProfile& agent : agents) {
        // Stays empty when the agent has no link or the linked id is not in the list.
        QString brokerageName;
        for (const BrokerageProfile& brokerage : brokerages)
            if (agent.brokerageProfileID == brokerage.id)
                brokerageName = brokerage.brokerageName;
        const AgentContacts contacts = agent.contacts.value_or(AgentContacts{});
        QStringList row{agent.name,
                        agent.agentName,
                        agent.agentTitle,
                        agent.phone,
                        agent.email,
                        contacts.primaryWebsite.value,
                        contacts.facebook.value,
                        contacts.instagram.value,
                        contacts.linkedin.value,
                        contacts.x.value,
                        brokerageName,
                        agent.about.value_or(QString())};
        // Runs over the finished row by reference, so a column added above is guarded too.
        for (QString& cell : row)
            cell = guardedCell(cell);
        rows.append(row);
    }
    return CSV::encode(rows);
}

AgentImport importAgents(const QString& text)
{
    AgentImport result;
    const QList<QStringList> rows = CSV::parse(text);
    // A sheet with just a header row is not empty: it gives no agents and no such message.
    if (rows.isEmpty() || (rows.size() == 1 && isBlankRosterRow(rows.first()))) {
        result.report.append(emptyFileLine());
        return result;
    }
    const auto columns = rosterColumns(rows.first(), rosterAgentAliases);
    // Import goes on after this message, so each row that isn't an empty line is then reported as
    // skipped too.
    if (!columns.contains(RosterColumn::displayName) && !columns.contains(RosterColumn::agentName))
        result.report.append(QStringLiteral("No name column found: add a \u201cDisplay Name\u201d or \u201cAgent Name\u201d column."));
    // Tells a sheet without contact columns, whose agents get no contacts assigned, from one whose
    // contact cells are merely empty.
    const bool hasContacts = columns.contains(RosterColumn::website) || columns.contains(RosterColumn::facebook) ||
                             columns.contains(RosterColumn::instagram) || columns.contains(RosterColumn::linkedin) ||
                             columns.contains(RosterColumn::x);
    for (qsizetype i = 1; i < rows.size(); ++i) {
        // A row of several blank cells, such as ",,", is not passed over here; it reaches the name
        // check and is reported.
        if (isBlankRosterRow(rows[i]) && rows[i].size() <= 1)
            continue;  // an empty line
        const RosterLine line{rows[i], columns};
        const QString displayName = line.cell(RosterColumn::displayName);
        const QString agentName = line.cell(RosterColumn::agentName);
        if (displayName.isEmpty() && agentName.isEmpty()) {
            result.report.append(QStringLiteral("Line %1: skipped, it has no name.").arg(i + 1));
            continue;
        }
        // Either name stands in for the other, so both are filled once one is given.
        AgentProfile agent = AgentProfile::make(displayName.isEmpty() ? agentName : displayName);
        agent.agentName = agentName.isEmpty() ? displayName : agentName;
        agent.agentTitle = line.cell(RosterColumn::title);
        agent.phone = line.cell(RosterColumn::phone);
        agent.email = line.cell(RosterColumn::email);
        // An empty cell leaves the optional unassigned instead of setting it to an empty text.
        if (line.has(RosterColumn::about) && !line.cell(RosterColumn::about).isEmpty())
            agent.about = line.cell(RosterColumn::about);
        // The values are matched to members by position, so this order must follow the declaration
        // of AgentContacts.
        if (hasContacts)
            agent.contacts = AgentContacts{rosterContact(line.cell(RosterColumn::website)),
                                           rosterContact(line.cell(RosterColumn::facebook)),
                                           rosterContact(line.cell(RosterColumn::instagram)),
                                           rosterContact(line.cell(RosterColumn::linkedin)),
                                           rosterContact(line.cell(RosterColumn::x))};
        result.agents.append({agent, line.cell(RosterColumn::brokerage)});
    }
    return result;
}

// Takes the same steps as importAgents(), with the brokerage aliases; a change to row skipping or
// reporting usually belongs in both.
BrokerageImport importBrokerages(const QString& text)
{
    BrokerageImport result;
    const QList<QStringList> rows = CSV::parse(text);
    if (rows.isEmpty() || (rows.size() == 1 && isBlankRosterRow(rows.first()))) {
        result.report.append(emptyFileLine());
        return result;
    }
    const auto columns = rosterColumns(rows.first(), rosterBrokerageAliases);
    if (!columns.contains(RosterColumn::displayName) && !columns.contains(RosterColumn::brokerageName))
        result.report.append(
            QStringLiteral("No name column found: add a \u201cDisplay Name\u201d or \u201cBrokerage Name\u201d column."));
    for (qsizetype i = 1; i < rows.size(); ++i) {
        if (isBlankRosterRow(rows[i]) && rows[i].size() <= 1)
            continue;
        const RosterLine line{rows[i], columns};
        const QString displayName = line.cell(RosterColumn::displayName);
        const QString brokerageName = line.cell(RosterColumn::brokerageName);
        if (displayName.isEmpty() && brokerageName.isEmpty()) {
            result.report.append(QStringLiteral("Line %1: skipped, it has no name.").arg(i + 1));
            continue;
        }
        BrokerageProfile brokerage = BrokerageProfile::make(displayName.isEmpty() ? brokerageName : displayName);
        // RosterImporter matches on the public or the library name, so a row giving one name is
        // looked up by it in both.
        brokerage.brokerageName = brokerageName.isEmpty() ? displayName : brokerageName;
        brokerage.disclaimerText = line.cell(RosterColumn::disclaimer);
        // Both flags stay nullopt when the sheet lacks their column, which keeps "not stated"
        // apart from a plain no.
        brokerage.mandatesDisclaimer = rosterFlag(line, RosterColumn::requireDisclaimer);
        brokerage.disclosesAnimatedStills = rosterFlag(line, RosterColumn::discloseNonAI);
        result.brokerages.append(brokerage);
    }
    return result;
}

}  // namespace RosterCSV
