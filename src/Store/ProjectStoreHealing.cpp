#include "Store/ProjectStore.h"

#include "Platform/Log.h"
#include "Support/PathHealing.h"

namespace {

// Heals one path field of every record of a list; answers whether any changed.
template <class T, class HealOne>
bool healEach(QList<T>& records, HealOne healOne)
{
    bool changed = false;
    for (T& record : records)
        changed |= healOne(record);
    return changed;
}

}  // namespace

void ProjectStore::healContainerPaths()
{
    const PathHealing::Mapping& live = PathHealing::live;
    using PathHealing::healLogos;
    using PathHealing::healPath;
    using PathHealing::healRef;
    bool changed = false;

    // Each collection goes back through its setter only when it changed, so an untouched one
    // schedules nothing.
    auto heal = [&](auto list, auto healOne, auto setter) {
        if (!healEach(list, healOne))
            return;
        (this->*setter)(std::move(list));
        changed = true;
    };

    heal(m_projects, [&](Project& p) { return PathHealing::heal(p, live); }, &ProjectStore::setProjects);
    heal(
        m_brokerageProfiles,
        [&](BrokerageProfile& b) { return healRef(b.logoRef, live) | healLogos(b.logos, live); },
        &ProjectStore::setBrokerageProfiles);
    heal(m_teamProfiles, [&](TeamProfile& t) { return healRef(t.logoRef, live); }, &ProjectStore::setTeamProfiles);
    heal(m_agentProfiles, [&](AgentProfile& a) { return healRef(a.agentPhotoRef, live); }, &ProjectStore::setAgentProfiles);
    heal(m_nationalBrands, [&](NationalBrand& n) { return healLogos(n.logos, live); }, &ProjectStore::setNationalBrands);
    heal(
        m_presets,
        [&](Preset& p) { return healPath(p.horizontalMusicTrackPath, live) | healPath(p.verticalMusicTrackPath, live); },
        &ProjectStore::setPresets);

    // The legacy profiles are never written: healing them only serves this run's split.
    changed |= healEach(m_legacyBrandingProfiles, [&](BrandingProfile& p) {
        return healRef(p.logoRef, live) | healRef(p.agentPhotoRef, live);
    });

    UserProfile user = m_userProfile;
    if (healRef(user.logoRef, live) | healRef(user.markRef, live)) {
        setUserProfile(std::move(user));
        changed = true;
    }

    if (!changed)
        return;
    Log::info(QStringLiteral("Quintara: healed container-moved media paths in the stores."));
    saveNow();
}
