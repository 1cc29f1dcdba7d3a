#pragma once

#include "Store/ProjectStore.h"

#include <QUuid>

#include <algorithm>
#include <functional>
#include <optional>

// Where each kind of branding record lives in the store.
template <class Record>
struct BrandCollection;

template <>
struct BrandCollection<BrokerageProfile> {
    static const QList<BrokerageProfile>& of(const ProjectStore& store) { return store.brokerageProfiles(); }
    static void set(ProjectStore& store, QList<BrokerageProfile> list) { store.setBrokerageProfiles(std::move(list)); }
    static constexpr auto changed = &ProjectStore::brokerageProfilesChanged;
};
template <>
struct BrandCollection<AgentProfile> {
    static const QList<AgentProfile>& of(const ProjectStore& store) { return store.agentProfiles(); }
    static void set(ProjectStore& store, QList<AgentProfile> list) { store.setAgentProfiles(std::move(list)); }
    static constexpr auto changed = &ProjectStore::agentProfilesChanged;
};
template <>
struct BrandCollection<TeamProfile> {
    static const QList<TeamProfile>& of(const ProjectStore& store) { return store.teamProfiles(); }
    static void set(ProjectStore& store, QList<TeamProfile> list) { store.setTeamProfiles(std::move(list)); }
    static constexpr auto changed = &ProjectStore::teamProfilesChanged;
};
template <>
struct BrandCollection<NationalBrand> {
    static const QList<NationalBrand>& of(const ProjectStore& store) { return store.nationalBrands(); }
    static void set(ProjectStore& store, QList<NationalBrand> list) { store.setNationalBrands(std::move(list)); }
    static constexpr auto changed = &ProjectStore::nationalBrandsChanged;
};
template <>
struct BrandCollection<ComplianceBody> {
    static const QList<ComplianceBody>& of(const ProjectStore& store) { return store.complianceBodies(); }
    static void set(ProjectStore& store, QList<ComplianceBody> list) { store.setComplianceBodies(std::move(list)); }
    static constexpr auto changed = &ProjectStore::complianceBodiesChanged;
};

// An editor's two-way hold on one record of the store: it keeps no copy, reads the store's
// element each time and writes a changed copy straight back, so the store announces the change
// and saves it after its debounce. A record deleted meanwhile reads as none and takes no writes.
// Main thread, as the store.
template <class Record>
class BrandRecord {
public:
    BrandRecord(ProjectStore& store, QUuid id)
        : m_store(store)
        , m_id(id)
    {
    }

    ProjectStore& store() const { return m_store; }
    const QUuid& id() const { return m_id; }

    std::optional<Record> read() const
    {
        const QList<Record>& list = BrandCollection<Record>::of(m_store);
        const auto found = std::ranges::find(list, m_id, &Record::id);
        if (found == list.end())
            return std::nullopt;
        return *found;
    }

    // Reads of a missing record give a default record, so a form drawn after its record went
    // away shows blanks instead of failing.
    Record current() const { return read().value_or(Record{}); }

    void write(const std::function<void(Record&)>& change) const
    {
        QList<Record> list = BrandCollection<Record>::of(m_store);
        const auto found = std::ranges::find(list, m_id, &Record::id);
        if (found == list.end())
            return;
        Record edited = *found;
        change(edited);
        if (edited == *found)
            return;
        *found = std::move(edited);
        BrandCollection<Record>::set(m_store, std::move(list));
    }

private:
    ProjectStore& m_store;
    QUuid m_id;
};
