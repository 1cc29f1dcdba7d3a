/*
 * Reads a film's pictures and narration lengths on a worker, from copies of the lists taken on the
 * main thread, and posts the results back. Posted closures hold a QPointer and the number of their
 * pass: a result is taken only if the loader still lives and no later pass or stop has raised the
 * counter. Stored pictures outlive a stop, so a strip that returns can show them while the new
 * pass checks whether they are still good.
 */
#include "Features/FilmStrip/FilmMediaLoader.h"

#include "Features/Shared/LocalMediaPath.h"
#include "Platform/Stills/ImageFile.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

// Separator characters keep neighbouring fields apart, and 17 significant digits write a double
// exactly, so even the smallest change of a trim gives a new key. The file's date is left out: a
// file replaced under the same path needs a pass started with `again`.
QString thumbPassKey(const QList<ProjectPhoto>& cut)
{
    QStringList parts;
    for (const ProjectPhoto& item : cut)
        parts.append(item.id.toString(QUuid::WithoutBraces) + u'\u001F' + item.path + u'\u001F' +
                     QString::number(item.clip.trimStart, 'g', 17));
    return parts.join(u'\u001E');
}

QDateTime fileTime(const QString& path)
{
    return QFileInfo(path).lastModified().toUTC();
}

}  // namespace

FilmMediaLoader::FilmMediaLoader(QObject* parent)
    : QObject(parent)
{
}

FilmMediaLoader::~FilmMediaLoader()
{
    stop();
}

std::optional<QImage> FilmMediaLoader::picture(const ProjectPhoto& item, std::stop_token stop)
{
    if (!LocalMediaPath::looksLocal(item.path))
        return std::nullopt;
    // A start below 0.1 s is raised to 0.1: an untrimmed clip gives its frame at 0.1 s, one
    // trimmed to 2.5 s gives it at 2.5 s.
    if (item.kind == MediaKind::video)
        return ClipAnalyzer::frame(item.path, std::max(item.clip.trimStart, earliestFrameSeconds), maxThumbSide,
                                   std::move(stop));
    auto still = ImageFile::load(item.path, maxThumbSide);
    if (!still || still->isNull())
        return std::nullopt;
    return *still;
}

bool FilmMediaLoader::fileGone(const QString& path)
{
    return LocalMediaPath::looksLocal(path) && !QFileInfo::exists(path);
}

double FilmMediaLoader::trackSeconds(const QString& path, std::stop_token stop)
{
    return LocalMediaPath::looksLocal(path) ? ClipAnalyzer::duration(path, std::move(stop)) : 0;
}

void FilmMediaLoader::loadThumbs(const QList<ProjectPhoto>& cut, bool again)
{
    const QString key = thumbPassKey(cut);
    if (!again && m_thumbKey == key)
        return;
    m_thumbKey = key;
    m_thumbTask.cancel();
    const quint64 generation = ++m_thumbGeneration;
    // The worker compares against this copy of the keys and never touches `m_thumbs`, which is
    // changed on the main thread.
    QHash<QUuid, ThumbKey> made;
    for (auto it = m_thumbs.cbegin(); it != m_thumbs.cend(); ++it)
        made.insert(it.key(), it->first);
    QPointer<FilmMediaLoader> self(this);
    m_thumbTask = Tasks::shared().run([self, generation, cut, made](std::stop_token stop) {
        // Every shot is looked at before any picture is made, so a missing file is told at once.
        QHash<QUuid, QString> missing;
        for (const ProjectPhoto& item : cut)
            if (fileGone(item.path))
                missing.insert(item.id, item.path);
        Tasks::postTo(nullptr, [self, generation, missing] {
            if (!self || generation != self->m_thumbGeneration || self->m_missing == missing)
                return;
            self->m_missing = missing;
            // A picture made before the file went is not shown for it any longer.
            for (auto it = missing.cbegin(); it != missing.cend(); ++it)
                self->m_thumbs.remove(it.key());
            emit self->thumbsChanged();
        });
        for (const ProjectPhoto& item : cut) {
            if (missing.contains(item.id))
                continue;
            // Leaving the loop instead of returning still posts the end of the pass below; the
            // generation check there decides whether it counts.
            if (stop.stop_requested())
                break;
            // The file's date is read before its picture, so a file rewritten during the read
            // keeps the older date in its key and is made again by the next pass.
            const ThumbKey key{item.id, item.path, item.clip.trimStart, fileTime(item.path)};
            if (made.value(item.id) == key)
                continue;
            const std::optional<QImage> image = picture(item, stop);
            if (!image || stop.stop_requested())
                continue;
            Tasks::postTo(nullptr, [self, generation, key, image = *image] {
                if (!self || generation != self->m_thumbGeneration)
                    return;
                self->m_thumbs.insert(key.id, {key, image});
                emit self->thumbsChanged();
            });
        }
        Tasks::postTo(nullptr, [self, generation] {
            if (self && generation == self->m_thumbGeneration) {
                // Cleared before the signal, so a listener that asks `isLoading` no longer counts
                // this pass.
                self->m_thumbTask = {};
                emit self->thumbPassEnded();
            }
        });
    });
}

void FilmMediaLoader::loadDurations(const QStringList& paths, bool again)
{
    const QString key = paths.join(u'|');
    if (!again && m_durationKey == key)
        return;
    m_durationKey = key;
    m_durationTask.cancel();
    const quint64 generation = ++m_durationGeneration;
    QPointer<FilmMediaLoader> self(this);
    m_durationTask = Tasks::shared().run([self, generation, paths](std::stop_token stop) {
        // Lengths are published as one complete set: a stopped pass gives nothing, and tracks no
        // longer listed drop out.
        QHash<QString, double> lengths;
        for (const QString& path : paths) {
            if (stop.stop_requested())
                return;
            lengths.insert(path, trackSeconds(path, stop));
        }
        if (stop.stop_requested())
            return;
        Tasks::postTo(nullptr, [self, generation, lengths] {
            if (!self || generation != self->m_durationGeneration)
                return;
            self->m_durationTask = {};
            const bool changed = self->m_durations != lengths;
            self->m_durations = lengths;
            if (changed)
                emit self->durationsChanged();
            emit self->durationPassEnded();
        });
    });
}

void FilmMediaLoader::stop()
{
    m_thumbTask.cancel();
    m_durationTask.cancel();
    m_thumbTask = {};
    m_durationTask = {};
    // Whatever is still on its way from a stopped pass is dropped, and the next start runs anew.
    ++m_thumbGeneration;
    ++m_durationGeneration;
    m_thumbKey.reset();
    m_durationKey.reset();
}

bool FilmMediaLoader::isLoading() const
{
    return m_thumbTask.isValid() || m_durationTask.isValid();
}

// The file's date is not compared here, so after a rewrite the old picture stays up until a pass
// replaces it.
std::optional<QImage> FilmMediaLoader::thumb(const ProjectPhoto& item) const
{
    const auto found = m_thumbs.constFind(item.id);
    if (found == m_thumbs.constEnd() || found->first.path != item.path || found->first.trimStart != item.clip.trimStart)
        return std::nullopt;
    return found->second;
}

bool FilmMediaLoader::isMissing(const ProjectPhoto& item) const
{
    const auto found = m_missing.constFind(item.id);
    return found != m_missing.constEnd() && *found == item.path;
}
