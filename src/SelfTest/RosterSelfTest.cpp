/*
 * Runs small roster texts and records through the CSV, import and merge code, printing a line for
 * each fact checked. Three groups run in a fixed order: quoting and a full round trip, header
 * mapping with flag parsing, then merging. A group stops at its first failed fact and answers
 * false, which keeps the later groups from running and becomes status 1. The groups share only
 * constant strings and small builders, so none depends on records another has made.
 */
#include "SelfTest/RosterSelfTest.h"

#include "SelfTest/SelfTestFrame.h"
#include "Services/Roster/RosterCsvFormat.h"
#include "Support/CSV.h"

#include <QList>
#include <QStringList>

namespace SelfTest {

namespace {

// These values go both into the input text and into the expected result, so the two sides of a
// comparison cannot drift apart.
const QString kRosterEmail = QStringLiteral("odalys@example.com");
const QString kRosterSecondEmail = QStringLiteral("real@example.com");
const QString kRosterThirdEmail = QStringLiteral("sorrel@example.com");
const QString kRosterWebsite = QStringLiteral("odalys.example.com");

// The display name (Quill) and the brokerage name (Quill Ravelle) differ, so the round trip can
// tell which of the two the import hands back.
BrokerageProfile quillBrokerage()
{
    BrokerageProfile quill = BrokerageProfile::make(QStringLiteral("Quill"));
    quill.brokerageName = QStringLiteral("Quill Ravelle");
    return quill;
}

// The agent is tied to its brokerage by id alone. The About text holds a comma, which splits the
// cell in two unless the export quotes it.
AgentProfile odalysAgent(const QUuid& brokerage)
{
    AgentProfile agent = AgentProfile::make(QStringLiteral("Odalys"));
    agent.agentName = QStringLiteral("Odalys V.");
    agent.phone = QStringLiteral("555");
    agent.email = kRosterEmail;
    agent.about = QStringLiteral("Sells homes, fast");
    AgentContacts contacts;
    contacts.primaryWebsite = {kRosterWebsite, true};
    contacts.instagram = {QStringLiteral("@odalys"), true};
    agent.contacts = contacts;
    agent.brokerageProfileID = brokerage;
    return agent;
}

// Lines are joined without a closing line break, so the last row of each text built here ends at
// the end of the input.
QString rosterLines(const QStringList& lines)
{
    return lines.join(u'\n');
}

bool csvAndRoundTripHold()
{
    // One row with a cell for each troublesome character and a plain one. Comparing whole lists
    // also proves that the line break inside the third cell does not start a second row.
    const QList<QStringList> rows{{QStringLiteral("a,b"), QStringLiteral("c\"d"), QStringLiteral("e\nf"), QStringLiteral("plain")}};
    if (!check(CSV::parse(CSV::encode(rows)) == rows, QStringLiteral("CSV escapes/parses comma, quote, newline")))
        return false;

    const BrokerageProfile quill = quillBrokerage();
    // The agent holds no brokerage name, only an id, so the name compared below has to come from
    // the brokerage list given to the export.
    const RosterCSV::AgentImport imported = RosterCSV::importAgents(RosterCSV::exportAgents({odalysAgent(quill.id)}, {quill}));
    // Exactly one agent must be present before first() is called, since first() may not be used on
    // an empty list.
    if (!check(imported.agents.size() == 1 && imported.report.isEmpty(), QStringLiteral("one agent round-trips cleanly")))
        return false;
    const RosterCSV::ImportedAgent& row = imported.agents.first();
    const AgentProfile& back = row.agent;
    // The contacts are tested for presence before they are read through the arrow; keep that order
    // when adding fields.
    return check(back.agentName == QStringLiteral("Odalys V.") && back.email == kRosterEmail &&
                     back.about == QStringLiteral("Sells homes, fast") && back.contacts &&
                     back.contacts->primaryWebsite.value == kRosterWebsite &&
                     back.contacts->instagram.value == QStringLiteral("@odalys") &&
                     row.brokerageName == QStringLiteral("Quill Ravelle"),
                 QStringLiteral("agent fields + comma-in-About + brokerage name survive"));
}

bool columnMappingHolds()
{
    // The third line has three cells, two empty and one holding a single space, so it is not an
    // empty line. It must add one report entry and no agent, while the row after it is still read:
    // two agents, one entry.
    const RosterCSV::AgentImport byHeader = RosterCSV::importAgents(rosterLines({
        QStringLiteral("Agent Name,Primary Email,Display Name"),
        QStringLiteral("Odalys V.,") + kRosterEmail + QStringLiteral(",Odalys"),
        QStringLiteral(", ,"),
        QStringLiteral("Real,") + kRosterSecondEmail + QStringLiteral(",Real Co"),
    }));
    if (!check(byHeader.agents.size() == 2 && byHeader.report.size() == 1,
               QStringLiteral("columns map by header; nameless row skipped with an error")))
        return false;
    const AgentProfile& first = byHeader.agents.first().agent;
    if (!check(first.email == kRosterEmail && first.name == QStringLiteral("Odalys"),
               QStringLiteral("reordered columns map correctly")))
        return false;

    // None of these four titles matches the first table's wording for the same field, so a hit
    // here comes from the aliases. The phone number must come back character for character, with
    // its brackets and spaces.
    const RosterCSV::AgentImport aliases = RosterCSV::importAgents(rosterLines({
        QStringLiteral("Agent,Phone Number,E-mail,Company"),
        QStringLiteral("Sorrel Dane,(512) 555-0001,") + kRosterThirdEmail + QStringLiteral(",Acme Realty"),
    }));
    const bool aliased = aliases.agents.size() == 1 &&
                         aliases.agents.first().agent.agentName == QStringLiteral("Sorrel Dane") &&
                         aliases.agents.first().agent.phone == QStringLiteral("(512) 555-0001") &&
                         aliases.agents.first().agent.email == kRosterThirdEmail &&
                         aliases.agents.first().brokerageName == QStringLiteral("Acme Realty");
    if (!check(aliased, QStringLiteral("smart column-mapping resolves header aliases (Agent/Phone Number/E-mail/Company)")))
        return false;

    const RosterCSV::BrokerageImport flags = RosterCSV::importBrokerages(rosterLines({
        QStringLiteral("Display Name,Brokerage Name,Disclaimer,Require Disclaimer,Disclose Non-AI Videos"),
        QStringLiteral("HL,Hollis,Line,Yes,no"),
    }));
    // The column titled Disclose Non-AI Videos is read into disclosesAnimatedStills. "Yes" becomes
    // true and "no", in lower case, becomes false.
    return check(flags.brokerages.size() == 1 && flags.brokerages.first().mandatesDisclaimer == true &&
                     flags.brokerages.first().disclosesAnimatedStills == false &&
                     flags.brokerages.first().disclaimerText == QStringLiteral("Line"),
                 QStringLiteral("brokerage import parses Yes/No flags"));
}

// In both halves the stored record is the one merged into and the imported one is the argument;
// the merged record is a separate result. The agent half covers texts and contacts, the brokerage
// half a flag whose column was left out.
bool mergesHold()
{
    AgentProfile existing = AgentProfile::make(QStringLiteral("Odalys V."));
    existing.agentName = QStringLiteral("Odalys V.");
    existing.phone = QStringLiteral("111");
    existing.email = kRosterEmail;
    existing.about = QStringLiteral("Top producer");
    AgentContacts kept;
    kept.instagram = {QStringLiteral("@odalys"), true};
    existing.contacts = kept;
    // Only name, phone and email are filled in. The display name and the About text stay blank,
    // which is how the merge is shown a cell the spreadsheet left empty.
    AgentProfile incoming = AgentProfile::make(QString());
    incoming.agentName = QStringLiteral("Odalys Varga");
    incoming.phone = QStringLiteral("222");
    incoming.email = kRosterEmail;
    // The contacts are present but blank inside. A merge that took the whole object because it is
    // present would lose the stored Instagram handle, so the blanks have to be passed over one by
    // one.
    incoming.contacts = AgentContacts{};
    const AgentProfile merged = existing.merging(incoming);
    if (!check(merged.id == existing.id && merged.agentName == QStringLiteral("Odalys Varga") &&
                   merged.phone == QStringLiteral("222") && merged.about == QStringLiteral("Top producer") &&
                   merged.contacts && merged.contacts->instagram.value == QStringLiteral("@odalys"),
               QStringLiteral("agent merge: non-empty wins, blanks keep existing, id/contacts preserved")))
        return false;

    const RosterCSV::BrokerageImport noFlag = RosterCSV::importBrokerages(
        rosterLines({QStringLiteral("Brokerage Name,Disclaimer"), QStringLiteral("Hollis Lane,New line")}));
    // fail() answers the number 1, which would turn into true if this bool function returned it
    // directly; hence the separate return false.
    if (noFlag.brokerages.isEmpty()) {
        fail(QStringLiteral("a brokerage row without flag columns was not imported"));
        return false;
    }
    // The flag has three states. Read as false instead of empty, the missing column would look
    // like a deliberate "no" and could overwrite the stored true in the merge below.
    if (!check(!noFlag.brokerages.first().mandatesDisclaimer.has_value(), QStringLiteral("omitted flag column imports as nil")))
        return false;
    BrokerageProfile hollis = BrokerageProfile::make(QStringLiteral("HL"));
    hollis.brokerageName = QStringLiteral("Hollis Lane");
    hollis.mandatesDisclaimer = true;
    // Stored flag true and imported flag empty give true; the imported text "New line" is filled
    // in and so is taken over.
    const BrokerageProfile mergedBrokerage = hollis.merging(noFlag.brokerages.first());
    return check(mergedBrokerage.mandatesDisclaimer == true && mergedBrokerage.disclaimerText == QStringLiteral("New line"),
                 QStringLiteral("brokerage merge keeps the flag (omitted column) but updates the disclaimer"));
}

}  // namespace

// A group that answers false has already printed its FAILED line, so nothing more is printed on
// that path.
int runRoster()
{
    if (!csvAndRoundTripHold() || !columnMappingHolds() || !mergesHold())
        return 1;
    print(QStringLiteral("Roster CSV self-test passed."));
    return 0;
}

}  // namespace SelfTest
