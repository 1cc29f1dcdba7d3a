#include "Store/ProjectStore.h"

#include "Platform/Log.h"
#include "Support/AppPaths.h"
#include "Support/PathHealing.h"

#include <QHash>

namespace {

// Every collection that holds paths, as one value a worker can heal on its own copy.
struct Healable {
    QList<Project> projects;
    QList<BrokerageProfile> brokerages;
    QList<TeamProfile> teams;
    QList<AgentProfile> agents;
    QList<NationalBrand> brands;
    QList<Preset> presets;
    QList<BrandingProfile> legacy;
    UserProfile user;

    struct Changed {
        bool projects = false;
        bool brokerages = false;
        bool teams = false;
        bool agents = false;
        bool brands = false;
        bool presets = false;
        bool legacy = false;
        bool user = false;

        bool any() const { return projects || brokerages || teams || agents || brands || presets || legacy || user; }
    };
};

// Heals one path field of every record of a list; answers whether any changed. A record is
// replaced only when it changed, so a list whose paths all stand stays shared, uncopied.
template <class T, class HealOne>
bool healEach(QList<T>& records, HealOne healOne)
{
    bool changed = false;
    for (qsizetype i = 0; i < records.size(); ++i) {
        T record = std::as_const(records)[i];
        if (healOne(record)) {
            records[i] = std::move(record);
            changed = true;
        }
    }
    return changed;
}

Healable::Changed healAll(Healable& all, const PathHealing::Mapping& mapping)
{
    using PathHealing::healLogos;
    using PathHealing::healPath;
    using PathHealing::healRef;
    Healable::Changed changed;
    changed.projects = healEach(all.projects, [&](Project& p) { return PathHealing::heal(p, mapping); });
    changed.brokerages = healEach(all.brokerages, [&](BrokerageProfile& b) {
        return healRef(b.logoRef, mapping) | healLogos(b.logos, mapping);
    });
    changed.teams = healEach(all.teams, [&](TeamProfile& t) { return healRef(t.logoRef, mapping); });
    changed.agents = healEach(all.agents, [&](AgentProfile& a) { return healRef(a.agentPhotoRef, mapping); });
    changed.brands = healEach(all.brands, [&](NationalBrand& n) { return healLogos(n.logos, mapping); });
    changed.presets = healEach(all.presets, [&](Preset& p) {
        return healPath(p.horizontalMusicTrackPath, mapping) | healPath(p.verticalMusicTrackPath, mapping);
    });
    changed.legacy = healEach(all.legacy, [&](BrandingProfile& p) {
        return healRef(p.logoRef, mapping) | healRef(p.agentPhotoRef, mapping);
    });
    changed.user = healRef(all.user.logoRef, mapping) | healRef(all.user.markRef, mapping);
    return changed;
}

}  // namespace

void ProjectStore::healContainerPaths()
{
    applyHealing(PathHealing::live);
}

void ProjectStore::checkPathsInBackground()
{
    if (m_isLoading)  // the self-test store never heals
        return;
    m_healTask.cancel();
    auto snapshot = std::make_shared<Healable>(Healable{m_projects, m_brokerageProfiles, m_teamProfiles, m_agentProfiles,
                                                        m_nationalBrands, m_presets, m_legacyBrandingProfiles, m_userProfile});
    m_healTask = Tasks::shared().run(
        [snapshot, root = AppPaths::applicationFolder()](std::stop_token stop) {
            // The worker's own copies: only what moved is copied on the way, and the store sees none
            // of it until the answer is back on its thread.
            QHash<QString, QString> moves;  // a dead stored path, and where its file is now
            healAll(*snapshot, [&](const QString& path) -> std::optional<QString> {
                if (stop.stop_requested())
                    return std::nullopt;
                auto moved = AppPaths::healedPath(path, root);
                if (moved)
                    moves.insert(path, *moved);
                return moved;
            });
            return moves;
        },
        this,
        [this](QHash<QString, QString> moves) {
            if (moves.isEmpty())
                return;
            // Whatever still holds a dead path now, after any edit made meanwhile, moves with it.
            applyHealing([&](const QString& path) -> std::optional<QString> {
                const auto moved = moves.constFind(path);
                return moved == moves.cend() ? std::nullopt : std::optional(*moved);
            });
        });
}

void ProjectStore::applyHealing(const std::function<std::optional<QString>(const QString&)>& mapping)
{
    Healable all{m_projects, m_brokerageProfiles, m_teamProfiles, m_agentProfiles, m_nationalBrands, m_presets,
                 m_legacyBrandingProfiles, m_userProfile};
    const Healable::Changed changed = healAll(all, mapping);
    if (!changed.any())
        return;
    // Each collection goes back through its setter only when it changed, so an untouched one
    // schedules nothing. The legacy profiles are never written: healing them only serves this
    // run's split.
    if (changed.projects)
        setProjects(std::move(all.projects));
    if (changed.brokerages)
        setBrokerageProfiles(std::move(all.brokerages));
    if (changed.teams)
        setTeamProfiles(std::move(all.teams));
    if (changed.agents)
        setAgentProfiles(std::move(all.agents));
    if (changed.brands)
        setNationalBrands(std::move(all.brands));
    if (changed.presets)
        setPresets(std::move(all.presets));
    if (changed.legacy)
        m_legacyBrandingProfiles = std::move(all.legacy);
    if (changed.user)
        setUserProfile(std::move(all.user));

    Log::info(QStringLiteral("Quintara: healed container-moved media paths in the stores."));
    saveNow();
}
