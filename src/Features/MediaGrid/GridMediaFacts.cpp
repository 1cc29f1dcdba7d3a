/*
 * follow() compares a listing's files with the last ones it was given and starts up to two
 * background runs: one reads dates and sizes, the other tests which files are landscape. Each run
 * makes its AccessSession from the listing's refs on the worker before it touches a path. The date
 * run hands back one whole map that replaces the old one, while the classification run posts each
 * result as it is found. Results are checked against the current state on arrival, since the
 * listing may have changed while they were worked out.
 */
#include "Features/MediaGrid/GridMediaFacts.h"

#include "Models/Listing/Project.h"
#include "Platform/AccessSession.h"
#include "Features/Shared/LocalMediaPath.h"
#include "Support/MediaClassifier.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <memory>

GridMediaFacts::Readers GridMediaFacts::standardReaders()
{
    Readers readers;
    readers.fileMeta = [](const QString& path) {
        if (!LocalMediaPath::looksLocal(path))
            return FileMeta{};
        const QFileInfo info(path);
        if (!info.exists())
            return FileMeta{};
        // Some file systems keep no birth time; the last modification then stands in for it.
        const QDateTime born = info.birthTime();
        return FileMeta{born.isValid() ? born : info.lastModified(), info.size()};
    };
    readers.isLandscape = [](const QString& path, bool isVideo) {
        // Unreadable files count as landscape.
        if (!isDecodablePath(path))
            return true;
        return isVideo ? MediaClassifier::videoIsLandscape(path) : MediaClassifier::photoIsLandscape(path);
    };
    return readers;
}

bool GridMediaFacts::isDecodablePath(const QString& path)
{
    return LocalMediaPath::readable(path);
}

GridMediaFacts::GridMediaFacts(Readers readers, Tasks& tasks, QObject* parent)
    : QObject(parent), m_readers(std::move(readers)), m_tasks(tasks)
{
}

GridMediaFacts::~GridMediaFacts()
{
    // A result already posted by the classification run can still arrive after this, which is why
    // those callbacks hold a QPointer and test it first.
    m_metaTask.cancel();
    m_classifyTask.cancel();
}

void GridMediaFacts::follow(const Project& project, bool wantsFileMeta)
{
    QList<Entry> entries;
    entries.reserve(project.photos.size());
    for (const ProjectPhoto& item : project.photos)
        entries.append(Entry{item.id, item.path, item.kind == MediaKind::video});
    // Entries compare in order by id, path and kind, so a mere reorder counts as a change. Dates
    // are then read again, but startClassification() skips the items already typed.
    const bool changed = entries != m_entries;
    const bool metaNewlyWanted = wantsFileMeta && !m_metaWanted;
    m_entries = entries;
    m_refs = project.allFolderRefs();
    m_metaWanted = wantsFileMeta;
    if (!changed && !metaNewlyWanted)
        return;
    ++m_generation;
    if (m_metaWanted)
        startFileMeta();
    if (changed)
        startClassification();
}

void GridMediaFacts::startFileMeta()
{
    m_metaTask.cancel();
    const quint64 generation = m_generation;
    // The worker gets copies, because follow() may replace the members while the run is still
    // going.
    QList<Entry> entries = m_entries;
    QList<FileRef> refs = m_refs;
    auto read = m_readers.fileMeta;
    m_metaTask = m_tasks.run(
        [entries, refs, read](std::stop_token stop) {
            const auto access = AccessSession::make(refs);
            FileMetaMap meta;
            for (const Entry& entry : entries) {
                // A stopped run returns a partial map. It cannot replace a full one: follow()
                // raises the generation before it starts the run that cancels this one, so the
                // check below drops it.
                if (stop.stop_requested())
                    break;
                meta.insert(entry.id, read(entry.path));
            }
            return meta;
        },
        this,
        [this, generation](FileMetaMap meta) {
            // A run for an older list of files would put stale dates in place of current ones.
            if (generation != m_generation)
                return;
            m_fileMeta = std::move(meta);
            emit fileMetaChanged();
        });
}

void GridMediaFacts::startClassification()
{
    m_classifyTask.cancel();
    // Items whose file changed since they were typed are tested again.
    QList<Entry> pending;
    for (const Entry& entry : m_entries)
        if (!m_types.contains(entry.id) || m_typedPath.value(entry.id) != entry.path)
            pending.append(entry);
    const quint64 generation = m_generation;
    // With nothing left to test the signal goes out at once, inside follow(), so a listener must
    // be connected before that call.
    if (pending.isEmpty()) {
        emit classificationFinished();
        return;
    }
    QPointer<GridMediaFacts> self(this);
    auto test = m_readers.isLandscape;
    QList<FileRef> refs = m_refs;
    m_classifyTask = m_tasks.run([self, pending, test, refs, generation](std::stop_token stop) {
        const auto access = AccessSession::make(refs);
        for (const Entry& entry : pending) {
            if (stop.stop_requested())
                return;
            const MediaType type = mediaTypeFor(entry.isVideo, test(entry.path, entry.isVideo));
            Tasks::postTo(nullptr, [self, entry, type] {
                if (!self)
                    return;
                // The item must still be the one tested: same id, same file, same kind.
                if (!self->m_entries.contains(entry))
                    return;
                self->m_types.insert(entry.id, type);
                self->m_typedPath.insert(entry.id, entry.path);
                emit self->typesChanged();
            });
        }
        Tasks::postTo(nullptr, [self, generation] {
            if (self && generation == self->m_generation)
                emit self->classificationFinished();
        });
    });
}
