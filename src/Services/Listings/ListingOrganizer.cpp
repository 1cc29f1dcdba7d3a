#include "Store/ProjectStore.h"

#include "Platform/Log.h"
#include "Platform/TextForms.h"

#include <algorithm>

void ProjectStore::restore(const Project& snapshot)
{
    QList<Project> projects = m_projects;
    const auto found = std::ranges::find(projects, snapshot.id, &Project::id);
    if (found == projects.end()) {
        Log::info(QStringLiteral("Quintara: undo restore skipped — listing ") + TextForms::uuidText(snapshot.id)
                  + QStringLiteral(" no longer exists."));
        return;
    }
    *found = snapshot;
    setProjects(std::move(projects));
}

void ProjectStore::moveProjects(const QSet<qsizetype>& offsets, qsizetype destination)
{
    QList<qsizetype> moving;
    for (const qsizetype offset : offsets)
        if (offset >= 0 && offset < m_projects.size())
            moving.append(offset);
    std::ranges::sort(moving);
    destination = std::clamp<qsizetype>(destination, 0, m_projects.size());

    QList<Project> moved;
    QList<Project> rest;
    for (qsizetype i = 0; i < m_projects.size(); ++i)
        (std::ranges::binary_search(moving, i) ? moved : rest).append(m_projects[i]);
    // The destination counted the moved listings that stood before it.
    const auto before = std::ranges::count_if(moving, [destination](qsizetype offset) { return offset < destination; });
    const qsizetype at = destination - before;
    QList<Project> projects = rest.first(at);
    projects.append(moved);
    projects.append(rest.sliced(at));
    setProjects(std::move(projects));
}

void ProjectStore::renameProject(const QUuid& id, const QString& name)
{
    QList<Project> projects = m_projects;
    const auto found = std::ranges::find(projects, id, &Project::id);
    if (found == projects.end())
        return;
    found->name = name;
    setProjects(std::move(projects));
}

std::optional<BuildBlueprint> ProjectStore::blueprint(const Project& project) const
{
    if (project.agentProfileID) {
        const auto agent = std::ranges::find(m_agentProfiles, *project.agentProfileID, &AgentProfile::id);
        if (agent != m_agentProfiles.cend() && agent->buildBlueprintID) {
            const auto own = std::ranges::find(m_buildBlueprints, *agent->buildBlueprintID, &BuildBlueprint::id);
            if (own != m_buildBlueprints.cend())
                return *own;
        }
    }
    const auto standard = std::ranges::find(m_buildBlueprints, true, &BuildBlueprint::isDefault);
    if (standard == m_buildBlueprints.cend())
        return std::nullopt;
    return *standard;
}

void ProjectStore::setDefaultBlueprint(const std::optional<QUuid>& id)
{
    for (qsizetype i = 0; i < m_buildBlueprints.size(); ++i) {
        QList<BuildBlueprint> blueprints = m_buildBlueprints;
        blueprints[i].isDefault = id && blueprints[i].id == *id;
        setBuildBlueprints(std::move(blueprints));
    }
}
