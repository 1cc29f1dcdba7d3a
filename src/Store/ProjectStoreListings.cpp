/*
 * Edits the list of listings: restores, reorders, renames, deletes, duplicates and merges them,
 * and picks or sets the blueprint a listing is built with. An edit changes a copy of the member
 * list and hands the whole copy to the setter, so iterators and references into the old list must
 * not be used after that call. Deleting and merging also settle what happens to media on disk: a
 * deletion may remove library folders, but only after the listing has left the list, because the
 * folder check looks at the listings that remain.
 */
#include "Store/ProjectStore.h"

#include "Platform/Log.h"
#include "Platform/TextForms.h"
#include "Services/Composition/ClipRenderQueues.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <type_traits>
#include <variant>

namespace {

// The path as the file system sees it: links and ".." resolved when it exists, else tidied as
// text. Stored paths are never trusted to say where they lead.
QString standardized(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath gives an empty string when nothing exists at the path, so missing media
    // still yields an absolute path that can be compared: "/a/b/../c" becomes "/a/c".
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Compares text only, so both arguments must already be standardized. The added separator keeps
// siblings apart: "/m/ab" starts with "/m/a" but is not below it.
bool isAtOrBelow(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

// Every location a listing keeps a claim on: its folders, its media and its cover pictures.
QStringList pathsUsedBy(const Project& project)
{
    QStringList paths;
    for (const FileRef& ref : project.allFolderRefs())
        paths.append(ref.path);
    for (const ProjectPhoto& photo : project.photos)
        paths.append(photo.path);
    if (project.thumbnailConfig) {
        for (const ThumbnailHero& hero : project.thumbnailConfig->heroes) {
            std::visit(
                [&paths](const auto& source) {
                    using Source = std::decay_t<decltype(source)>;
                    // An external picture keeps its path inside a FileRef, while the other kinds
                    // carry it directly. The choice is made at compile time, so a new kind of
                    // source must have a path member or a branch of its own here.
                    if constexpr (std::is_same_v<Source, ThumbnailHero::External>)
                        paths.append(source.ref.path);
                    else
                        paths.append(source.path);
                },
                hero.source);
        }
    }
    return paths;
}

// Removes a folder that sits directly inside the imported-media folder once no listing uses it
// any more. Anything that resolves elsewhere (a user's folder, a link leading out, a path
// climbing out with "..") is left alone.
void removeUnusedLibraryFolder(const QString& storedPath, const QList<Project>& remaining)
{
    const QString root = QFileInfo(AppPaths::importedMedia()).canonicalFilePath();
    const QString folder = QFileInfo(storedPath).canonicalFilePath();
    // The parent must be the root itself: with root "/m", the folder "/m/x" qualifies, while
    // "/m/x/y" and "/m" do not. Both sides are canonical, so a link inside the root that leads
    // elsewhere fails the test. A missing root or folder ends here too.
    if (root.isEmpty() || folder.isEmpty() || QFileInfo(folder).path() != root || !QFileInfo(folder).isDir())
        return;
    // One path at or below the folder is enough to keep all of it. The caller must pass a list
    // without the deleted listing, whose own paths would otherwise hold the folder.
    for (const Project& project : remaining)
        for (const QString& path : pathsUsedBy(project))
            if (!path.isEmpty() && isAtOrBelow(standardized(path), folder))
                return;
    QDir(folder).removeRecursively();
}

}  // namespace

// Replaces the whole listing that has the snapshot's id and keeps its present place in the list. A
// listing deleted since the snapshot was taken is not brought back.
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

// The destination is a position in the list as it stands before the move, from 0 to its size. With
// A B C D E, offsets {1, 3} and destination 4, B and D are lifted out, leaving A C E; both stood
// before 4, so they go in at 4 - 2 = 2, giving A C B D E.
void ProjectStore::moveProjects(const QSet<qsizetype>& offsets, qsizetype destination)
{
    QList<qsizetype> moving;
    for (const qsizetype offset : offsets)
        if (offset >= 0 && offset < m_projects.size())
            moving.append(offset);
    // A QSet has no order, and binary_search below needs sorted input.
    std::ranges::sort(moving);
    destination = std::clamp<qsizetype>(destination, 0, m_projects.size());

    QList<Project> moved;
    QList<Project> rest;
    for (qsizetype i = 0; i < m_projects.size(); ++i)
        (std::ranges::binary_search(moving, i) ? moved : rest).append(m_projects[i]);
    // The destination counted the moved listings that stood before it.
    const auto before = std::ranges::count_if(moving, [destination](qsizetype offset) { return offset < destination; });
    // This equals the number of unmoved listings before the destination, so it cannot exceed the
    // size of rest.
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

void ProjectStore::deleteProject(const QUuid& id)
{
    // Not waited for: a stopped copy clears its own partial folder.
    m_copyTasks.take(id).cancel();
    m_pendingRecopy.remove(id);

    QSet<QUuid> copying = m_copyingProjectIDs;
    copying.remove(id);
    setCopyingProjectIDs(std::move(copying));

    Tasks::postTo(nullptr, [id] { ClipRenderQueues::cancelAndRemove(id); });

    // The path is copied out now, because the listing that holds it is gone after the next
    // setProjects.
    std::optional<QString> folderPath;
    if (const auto found = std::ranges::find(m_projects, id, &Project::id);
        found != m_projects.cend() && found->folderRef)
        folderPath = found->folderRef->path;

    QList<Project> projects = m_projects;
    projects.removeIf([&id](const Project& project) { return project.id == id; });
    setProjects(std::move(projects));

    // Runs after setProjects so that m_projects no longer counts the deleted listing's claims. A
    // folder shared with another listing, such as a duplicate, stays.
    removeUnusedLibraryFolder(AppPaths::libraryMedia(id), m_projects);
    // A folder the application made for loose files; the user's own folders never qualify.
    if (folderPath)
        removeUnusedLibraryFolder(*folderPath, m_projects);

    cleanUpBrandAssets();
}

// The copy goes directly after its source, so a source at index 2 gets its copy at index 3. An
// unknown id changes nothing and returns no value.
std::optional<Project> ProjectStore::duplicateProject(const QUuid& id)
{
    const auto source = std::ranges::find(m_projects, id, &Project::id);
    if (source == m_projects.cend())
        return std::nullopt;

    Project copy = *source;
    copy.id = QUuid::createUuid();
    copy.name += QStringLiteral(" Copy");
    // The new id must be set before this call, since it names the copy's own library folder.
    claimContainerMedia(copy, AppPaths::libraryMedia(id), AppPaths::libraryMedia(copy.id));

    QList<Project> projects = m_projects;
    const auto at = std::ranges::find(projects, id, &Project::id);
    projects.insert(at == projects.end() ? 0 : (at - projects.begin()) + 1, copy);
    setProjects(std::move(projects));
    return copy;
}

// Moves the source's photos and folders into the target, then removes the source. Merging a
// listing with itself, or naming one that does not exist, does nothing.
void ProjectStore::mergeProject(const QUuid& sourceID, const QUuid& targetID)
{
    if (sourceID == targetID)
        return;
    const auto sourceAt = std::ranges::find(m_projects, sourceID, &Project::id);
    const auto targetAt = std::ranges::find(m_projects, targetID, &Project::id);
    if (sourceAt == m_projects.cend() || targetAt == m_projects.cend())
        return;

    m_pendingRecopy.remove(sourceID);
    Tasks::postTo(nullptr, [sourceID] { ClipRenderQueues::cancelAndRemove(sourceID); });

    // A full copy, because the setProjects calls below replace the list that sourceAt and targetAt
    // point into.
    const Project source = *sourceAt;
    QSet<QUuid> targetIDs;
    for (const ProjectPhoto& photo : targetAt->photos)
        targetIDs.insert(photo.id);
    QSet<QUuid> sourceIDs;
    for (const ProjectPhoto& photo : source.photos)
        sourceIDs.insert(photo.id);

    // Photo ids must stay unique within the target, so an incoming photo whose id is already there
    // gets a fresh one, and the map remembers the change for the pairing pass.
    QHash<QUuid, QUuid> renamed;
    QList<ProjectPhoto> incoming = source.photos;
    for (ProjectPhoto& photo : incoming) {
        if (!targetIDs.contains(photo.id))
            continue;
        const QUuid fresh = QUuid::createUuid();
        renamed.insert(photo.id, fresh);
        photo.id = fresh;
    }
    QList<QUuid> incomingIDs;
    // A second pass, because a partner may stand later in the list than the photo naming it. If P1
    // is paired with P2 and P2 was renamed to N, P1 now names N; a partner that kept its id needs
    // no change.
    for (ProjectPhoto& photo : incoming) {
        incomingIDs.append(photo.id);
        if (!photo.pairedWithID)
            continue;
        if (const auto mapped = renamed.constFind(*photo.pairedWithID); mapped != renamed.cend())
            photo.pairedWithID = *mapped;
        else if (!sourceIDs.contains(*photo.pairedWithID))
            photo.pairedWithID.reset();  // the partner belongs to another listing
    }

    // Each step is a change of its own, as the views observe them.
    const auto changeTarget = [this, &targetID](const auto& change) {
        QList<Project> projects = m_projects;
        const auto target = std::ranges::find(projects, targetID, &Project::id);
        change(*target);
        setProjects(std::move(projects));
    };
    changeTarget([&](Project& target) { target.photos.append(incoming); });
    // Uses the ids after renaming, so they name the photos appended in the step before.
    changeTarget([&](Project& target) { target.appendToCurateCuts(incomingIDs); });
    if (source.folderRef)
        changeTarget([&](Project& target) { target.extraFolderRefs.append(*source.folderRef); });
    changeTarget([&](Project& target) { target.extraFolderRefs.append(source.extraFolderRefs); });

    QList<Project> projects = m_projects;
    projects.removeIf([&sourceID](const Project& project) { return project.id == sourceID; });
    setProjects(std::move(projects));

    // The moved photos can still point into the source's library folder, so it is noted for the
    // target here and not removed at once as in deleteProject.
    m_reclaimAfterCopy[targetID].insert(AppPaths::libraryMedia(sourceID));
    copyIntoLibrary(targetID);
}

// The blueprint of the listing's agent comes first, then the first one marked as default. An agent
// or blueprint id that matches nothing falls through to the default, and without a default there
// is no result.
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

// Sets the flags one blueprint at a time, each as its own change. Moving the default from index 2
// to index 0 therefore passes through a state where both are marked. No id, or an id that matches
// nothing, leaves no default.
void ProjectStore::setDefaultBlueprint(const std::optional<QUuid>& id)
{
    for (qsizetype i = 0; i < m_buildBlueprints.size(); ++i) {
        QList<BuildBlueprint> blueprints = m_buildBlueprints;
        blueprints[i].isDefault = id && blueprints[i].id == *id;
        setBuildBlueprints(std::move(blueprints));
    }
}
