#include "Services/Roster/RosterImporter.h"

#include "Store/ProjectStore.h"

#include <QHash>

#include <algorithm>

namespace {

bool sameIgnoringCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Texts that compare equal ignoring case share this key: each code point folded exactly as the
// comparison folds it. Lookups still confirm with the comparison itself.
QString foldedKey(const QString& text)
{
    QList<uint> points = text.toUcs4();
    for (uint& point : points)
        point = QChar::toCaseFolded(char32_t(point));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

// The key both sides are compared by where stored texts may carry stray spaces.
QString matchKey(const QString& text)
{
    return text.trimmed().toLower();
}

// Where the records of one list stand by one of their texts, so a sheet of thousands of rows
// finds each row's match without a walk over the whole list. A position is filed again when its
// text changes; one filed under a text it no longer has is passed over when looked up.
class TextIndex {
public:
    void file(const QString& text, qsizetype position)
    {
        QList<qsizetype>& positions = m_positions[foldedKey(text)];
        const auto at = std::lower_bound(positions.begin(), positions.end(), position);
        if (at == positions.end() || *at != position)
            positions.insert(at, position);
    }

    // The first position, in list order, whose current text (as `textAt` gives it) matches.
    template <class TextAt>
    std::optional<qsizetype> first(const QString& text, TextAt textAt) const
    {
        const auto found = m_positions.constFind(foldedKey(text));
        if (found == m_positions.cend())
            return std::nullopt;
        for (qsizetype position : *found)
            if (sameIgnoringCase(textAt(position), text))
                return position;
        return std::nullopt;
    }

private:
    QHash<QString, QList<qsizetype>> m_positions;
};

std::optional<qsizetype> earlier(std::optional<qsizetype> a, std::optional<qsizetype> b)
{
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

// A list of brokerages with their public and library names indexed, changed in place and handed
// to the store once.
class Brokerages {
public:
    explicit Brokerages(QList<BrokerageProfile> list)
        : m_list(std::move(list))
    {
        for (qsizetype i = 0; i < m_list.size(); ++i)
            fileNames(i);
    }

    const QList<BrokerageProfile>& list() const { return m_list; }
    QList<BrokerageProfile> take() { return std::move(m_list); }

    // The first brokerage whose public name matches `brokerageName` or whose library name
    // matches `name`.
    std::optional<qsizetype> match(const QString& brokerageName, const QString& name) const
    {
        return earlier(m_byBrokerageName.first(brokerageName, [&](qsizetype i) { return m_list[i].brokerageName; }),
                       m_byName.first(name, [&](qsizetype i) { return m_list[i].name; }));
    }

    void replace(qsizetype position, BrokerageProfile brokerage)
    {
        m_list[position] = std::move(brokerage);
        fileNames(position);
    }

    void append(BrokerageProfile brokerage)
    {
        m_list.append(std::move(brokerage));
        fileNames(m_list.size() - 1);
    }

private:
    void fileNames(qsizetype position)
    {
        m_byBrokerageName.file(m_list[position].brokerageName, position);
        m_byName.file(m_list[position].name, position);
    }

    QList<BrokerageProfile> m_list;
    TextIndex m_byBrokerageName;
    TextIndex m_byName;
};

// A brokerage with only a name: the neutral look, no disclaimer wording, nothing optional set.
BrokerageProfile namedBrokerage(const QString& name, const QString& brokerageName)
{
    BrokerageProfile brokerage = BrokerageProfile::make(name);
    brokerage.brokerageName = brokerageName;
    return brokerage;
}

struct BrokerageLookup {
    std::optional<QUuid> id;
    bool created = false;
};

// Stored names are compared as stored; only the incoming name is trimmed.
BrokerageLookup brokerageID(Brokerages& brokerages, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (const auto found = brokerages.match(trimmed, trimmed))
        return {brokerages.list()[*found].id, false};
    brokerages.append(namedBrokerage(trimmed, trimmed));
    return {brokerages.list().last().id, true};
}

}  // namespace

RosterImporter::AgentRosterResult RosterImporter::applyImportedAgents(const RosterCSV::AgentImport& import)
{
    AgentRosterResult result;
    Brokerages brokerages(m_store.brokerageProfiles());
    QList<AgentProfile> agents = m_store.agentProfiles();
    // The first agent of each e-mail key; a merge keeps the key, since it is how the row matched.
    QHash<QString, qsizetype> agentByKey;
    for (qsizetype i = 0; i < agents.size(); ++i)
        if (const QString key = matchKey(agents[i].email); !key.isEmpty() && !agentByKey.contains(key))
            agentByKey.insert(key, i);

    for (const RosterCSV::ImportedAgent& row : import.agents) {
        const BrokerageLookup brokerage = brokerageID(brokerages, row.brokerageName);
        if (brokerage.created)
            ++result.brokeragesCreated;

        const QString key = matchKey(row.agent.email);
        const auto match = key.isEmpty() ? agentByKey.cend() : agentByKey.constFind(key);
        if (match != agentByKey.cend()) {
            AgentProfile merged = agents[*match].merging(row.agent);
            // A row without a brokerage leaves the agent's link as it was.
            if (brokerage.id)
                merged.brokerageProfileID = brokerage.id;
            agents[*match] = std::move(merged);
            ++result.updated;
        } else {
            AgentProfile added = row.agent;
            added.brokerageProfileID = brokerage.id;
            agents.append(std::move(added));
            if (!key.isEmpty())
                agentByKey.insert(key, agents.size() - 1);
            ++result.added;
        }
    }
    // One write each, the brokerages first so that no agent ever names one the store lacks.
    if (result.brokeragesCreated > 0)
        m_store.setBrokerageProfiles(brokerages.take());
    if (!import.agents.isEmpty())
        m_store.setAgentProfiles(std::move(agents));
    return result;
}

RosterImporter::BrokerageRosterResult RosterImporter::applyImportedBrokerages(const RosterCSV::BrokerageImport& import)
{
    BrokerageRosterResult result;
    Brokerages brokerages(m_store.brokerageProfiles());
    for (const BrokerageProfile& row : import.brokerages) {
        if (const auto match = brokerages.match(row.brokerageName, row.name)) {
            brokerages.replace(*match, brokerages.list()[*match].merging(row));
            ++result.updated;
        } else {
            brokerages.append(row);
            ++result.added;
        }
    }
    if (!import.brokerages.isEmpty())
        m_store.setBrokerageProfiles(brokerages.take());
    return result;
}
