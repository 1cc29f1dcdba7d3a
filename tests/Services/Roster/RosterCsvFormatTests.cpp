/*
 * Checks that agents survive the trip through CSV text and that hand-made sheets with other
 * headers, blank cells or nameless lines can still be read. Export takes both lists, since an
 * agent holds only its brokerage's id while the sheet shows the name. Import doesn't restore that
 * link: it returns each agent together with the brokerage name it read, plus a report made of text
 * lines.
 */
#include "Services/Roster/RosterCsvFormat.h"
#include "Support/CSV.h"

#include <gtest/gtest.h>

namespace {

AgentProfile rosterSampleAgent(const BrokerageProfile& brokerage)
{
    AgentProfile agent = AgentProfile::make(QStringLiteral("Odalys"));
    agent.agentName = QStringLiteral("Odalys V.");
    // The phone starts with a plus and the Instagram handle with an at sign, so both need a guard
    // in the sheet, and the comma in the about text needs quoting.
    agent.phone = QStringLiteral("+1 512 555 0100");
    agent.email = QStringLiteral("odalys@example.com");
    agent.about = QStringLiteral("Sells homes, fast");
    agent.brokerageProfileID = brokerage.id;
    AgentContacts contacts;
    contacts.primaryWebsite = {QStringLiteral("https://odalys.example"), true};
    contacts.instagram = {QStringLiteral("@odalys"), true};
    agent.contacts = contacts;
    return agent;
}

}  // namespace

TEST(RosterCsvFormatTest, anExportedAgentImportsBackWholeWithItsBrokerageName)
{
    BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("Quill"));
    brokerage.brokerageName = QStringLiteral("Quill Ravelle");
    const AgentProfile agent = rosterSampleAgent(brokerage);
    const QString text = RosterCSV::exportAgents({agent}, {brokerage});
    EXPECT_TRUE(text.startsWith(QStringLiteral("Display Name,Agent Name,Title,Phone,Primary Email,Primary Website,"
                                               "Facebook,Instagram,LinkedIn,X,Brokerage,About\n")));

    const RosterCSV::AgentImport back = RosterCSV::importAgents(text);
    ASSERT_EQ(back.agents.size(), 1);
    EXPECT_TRUE(back.report.isEmpty());
    const AgentProfile& read = back.agents.first().agent;
    // The sheet has no id column, so an imported agent gets an id of its own.
    EXPECT_NE(read.id, agent.id);
    EXPECT_EQ(read.name, agent.name);
    EXPECT_EQ(read.agentName, agent.agentName);
    EXPECT_EQ(read.phone, agent.phone);
    EXPECT_EQ(read.email, agent.email);
    EXPECT_EQ(read.about, agent.about);
    ASSERT_TRUE(read.contacts.has_value());
    EXPECT_EQ(read.contacts->primaryWebsite.value, agent.contacts->primaryWebsite.value);
    EXPECT_EQ(read.contacts->instagram.value, QStringLiteral("@odalys"));
    // importAgents isn't given any stored brokerages, so it can't set the link and hands over the
    // name beside the agent instead.
    EXPECT_FALSE(read.brokerageProfileID.has_value());
    EXPECT_EQ(back.agents.first().brokerageName, QStringLiteral("Quill Ravelle"));
}

TEST(RosterCsvFormatTest, formulaLikeCellsAreGuardedOnExportAndEveryValueRoundTrips)
{
    // A leading apostrophe is guarded like the formula signs. Thus 'plain is written as ''plain,
    // and taking one apostrophe off restores it, while a value with a harmless first character
    // goes out unchanged.
    const QStringList values = {QStringLiteral("=SUM(A1)"), QStringLiteral("+1 555"), QStringLiteral("-x"),
                                QStringLiteral("@odalys"), QStringLiteral("\tlead"), QStringLiteral("'quoted"),
                                QStringLiteral("''twice"), QStringLiteral("'plain"), QStringLiteral("plain")};
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        AgentProfile agent = AgentProfile::make(QStringLiteral("N"));
        agent.agentTitle = value;
        const QString text = RosterCSV::exportAgents({agent}, {});
        // Row 0 is the header and column 2 is Title, so this is the cell as it stands in the
        // sheet, before import takes the guard off.
        const QString cell = CSV::parse(text).at(1).at(2);
        const bool risky = QStringLiteral("=+-@\t'").contains(value.front());
        EXPECT_EQ(cell, risky ? QLatin1Char('\'') + value : value);
        const auto back = RosterCSV::importAgents(text);
        ASSERT_EQ(back.agents.size(), 1);
        EXPECT_EQ(back.agents.first().agent.agentTitle, value);
    }
}

TEST(RosterCsvFormatTest, agentColumnsAreFoundByHeaderAndAlias)
{
    struct Case {
        const char* what;
        QString text;
        int rows;
        int reportLines;
        // These describe the first imported agent; later rows are checked only through the count.
        QString name, agentName, phone, email, brokerage;
    };
    // The line of blanks gives a report line instead of an agent, and the row after it is still
    // read. Where only one of the two names is present it fills the other, as with Sorrel Dane and
    // Jo. The line break at the end of the third text adds neither a row nor a report line.
    const Case cases[] = {
        {"reordered, with a nameless line", QStringLiteral("Agent Name,Primary Email,Display Name\nOdalys V.,o@x.com,Odalys\n, ,\nReal,r@x.com,Real Co"),
         2, 1, QStringLiteral("Odalys"), QStringLiteral("Odalys V."), QString(), QStringLiteral("o@x.com"), QString()},
        {"aliases", QStringLiteral("Agent,Phone Number,E-mail,Company\nSorrel Dane,(512) 555-0001,s@x.com,Acme Realty"), 1, 0,
         QStringLiteral("Sorrel Dane"), QStringLiteral("Sorrel Dane"), QStringLiteral("(512) 555-0001"), QStringLiteral("s@x.com"),
         QStringLiteral("Acme Realty")},
        {"case and punctuation in headers", QStringLiteral("DISPLAY_NAME,e mail\r\n  Jo  ,j@x.com\r\n"), 1, 0, QStringLiteral("Jo"),
         QStringLiteral("Jo"), QString(), QStringLiteral("j@x.com"), QString()},
        {"empty file", QString(), 0, 1, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto imported = RosterCSV::importAgents(c.text);
        ASSERT_EQ(imported.agents.size(), c.rows);
        EXPECT_EQ(imported.report.size(), c.reportLines) << imported.report.join(QLatin1Char('|')).toStdString();
        // With no agents there is no first one to inspect, and first() must not be called on an
        // empty list.
        if (c.rows == 0) {
            EXPECT_EQ(imported.report, QStringList{QStringLiteral("The file is empty.")});
            continue;
        }
        const RosterCSV::ImportedAgent& first = imported.agents.first();
        EXPECT_EQ(first.agent.name, c.name);
        EXPECT_EQ(first.agent.agentName, c.agentName);
        EXPECT_EQ(first.agent.phone, c.phone);
        EXPECT_EQ(first.agent.email, c.email);
        EXPECT_EQ(first.brokerageName, c.brokerage);
    }
}

TEST(RosterCsvFormatTest, brokerageFlagsReadYesLikeCellsAndStayAbsentWithoutTheirColumn)
{
    // The last column fills disclosesAnimatedStills. Row B leaves that cell blank under an
    // existing header, which reads as false, whereas a missing column leaves the flag unset, so
    // the two cases stay distinct.
    const auto withFlags = RosterCSV::importBrokerages(QStringLiteral(
        "Display Name,Brokerage Name,Disclaimer,Require Disclaimer,Disclose Non-AI Videos\nHL,Hollis,Line,Yes,no\nB,,,1,"));
    ASSERT_EQ(withFlags.brokerages.size(), 2);
    EXPECT_TRUE(withFlags.report.isEmpty());
    const BrokerageProfile& hl = withFlags.brokerages[0];
    EXPECT_EQ(hl.name, QStringLiteral("HL"));
    EXPECT_EQ(hl.brokerageName, QStringLiteral("Hollis"));
    EXPECT_EQ(hl.disclaimerText, QStringLiteral("Line"));
    EXPECT_EQ(hl.mandatesDisclaimer, std::optional<bool>(true));
    EXPECT_EQ(hl.disclosesAnimatedStills, std::optional<bool>(false));
    EXPECT_EQ(withFlags.brokerages[1].brokerageName, QStringLiteral("B"));  // both names are filled
    EXPECT_EQ(withFlags.brokerages[1].disclosesAnimatedStills, std::optional<bool>(false));

    // The row with a lone comma has no name, so it is reported and skipped. Here the public name
    // fills the library name, the reverse of row B above.
    const auto without = RosterCSV::importBrokerages(QStringLiteral("Brokerage Name,Disclaimer\nHollis Lane,New line\n,\n"));
    ASSERT_EQ(without.brokerages.size(), 1);
    EXPECT_EQ(without.report.size(), 1);
    EXPECT_EQ(without.brokerages[0].name, QStringLiteral("Hollis Lane"));
    EXPECT_FALSE(without.brokerages[0].mandatesDisclaimer.has_value());
    EXPECT_FALSE(without.brokerages[0].disclosesAnimatedStills.has_value());
}
