/*
 * Gathers what readers report about damaged clips and turns it into sentences for the user. A
 * report becomes a ClipNote and goes through tellNote, which hands it to the collectors registered
 * for an equal stop token or, when there are none, checks it against a short memory of logged
 * lines. Collectors merge notes by clip and kind, and texts() words them later. Listeners, notes
 * and that memory share one mutex that is not recursive, so the helpers called with it held must
 * not lock it again.
 */
#include "Platform/Media/MediaDamage.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <deque>
#include <mutex>

namespace {

enum class NoteKind { pictures, lost, sound, text };

// One clip's note of one kind, all its readers' joined; or a text of its own.
struct ClipNote {
    // Selects which of the fields below carry meaning; the rest stay empty. Texts of their own
    // have an empty path.
    NoteKind kind = NoteKind::text;
    QString path;
    MediaDamage damage;                                 // pictures: its damage and jumps
    QString text;                                       // lost: why; text: the text
    std::optional<std::pair<double, double>> silenced;  // sound
    std::vector<MediaDamage::Jump> jumps;               // sound
};

struct NoteListener {
    quint64 id = 0;
    std::stop_token stop;
    // Not owned: the Listening that registered it holds the shared pointer and removes this entry
    // before letting go.
    MediaDamageNotes::Collector* collector = nullptr;
};

// The latest lines a reader heard by none logged, so that a player that opens a damaged clip
// again and again says so once.
constexpr size_t kMostLoggedLately = 256;

// One lock for the listeners and every collector's notes: readers end a few times a second.
std::mutex gNotesLock;
// The last id given out. Ids start at 1, leaving 0 to mean a Listening that never registered.
quint64 gListeners = 0;                // under gNotesLock
std::vector<NoteListener> gListening;  // under gNotesLock
std::deque<QString> gLoggedLately;     // under gNotesLock

QString clipNameOf(const QString& path)
{
    // A path ending in a slash has an empty file name, so the whole path is shown instead.
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

}  // namespace

struct MediaDamageNotes::Collector::Kept {
    std::vector<ClipNote> notes;  // in the order first met
    // Kept apart from `notes` because a clip with both picture and sound notes counts once towards
    // the cap.
    QStringList paths;            // the clips kept, for the cap
};

namespace MediaDamageNotes {
// The friend that lets the file-local helpers reach a collector's private notes; it has to sit in
// this namespace to match the friend declaration.
struct CollectorAccess {
    static Collector::Kept& of(Collector& collector) { return *collector.m; }
};
}  // namespace MediaDamageNotes

namespace {

// Under gNotesLock: whether `note` told `kept` anything new.
bool keepNote(MediaDamageNotes::Collector::Kept& kept, const ClipNote& note)
{
    if (note.kind != NoteKind::text && !kept.paths.contains(note.path)) {
        if (kept.paths.size() >= MediaDamageNotes::Collector::kMostClips)
            return false;
        kept.paths.append(note.path);
    }
    // Outside plain texts there is at most one note for each clip and kind, so the first match
    // settles the answer. A `continue` inside the switch moves this loop on to the next note.
    for (ClipNote& noted : kept.notes) {
        if (noted.kind != note.kind || noted.path != note.path)
            continue;
        switch (note.kind) {
        case NoteKind::text:
            if (noted.text != note.text)
                continue;
            return false;
        case NoteKind::lost:
            return false;  // the first reason stands
        case NoteKind::pictures: {
            // Copied because novelty is judged by comparing before and after: a second reader
            // meeting the same pictures leaves the damage equal, and the answer is false.
            const MediaDamage before = noted.damage;
            noted.damage.join(note.damage);
            return !(noted.damage == before);
        }
        case NoteKind::sound: {
            bool grew = false;
            if (note.silenced) {
                // One span is kept, stretched over both: 1.0 to 2.0 s joined with 5.0 to 6.0 s is
                // told as 1.0 to 6.0 s, the sound between included.
                const auto joined = noted.silenced ? std::pair(std::min(noted.silenced->first, note.silenced->first),
                                                               std::max(noted.silenced->second, note.silenced->second))
                                                   : *note.silenced;
                grew = noted.silenced != joined;
                noted.silenced = joined;
            }
            // addJump stands before `||` so that it still runs once `grew` is true; swapped, later
            // jumps would be dropped.
            for (const MediaDamage::Jump& jump : note.jumps)
                grew = MediaDamage::addJump(noted.jumps, jump) || grew;
            return grew;
        }
        }
    }
    kept.notes.push_back(note);
    return true;
}

// Under gNotesLock: for a reader heard by none, whether its lines are new to the log lately.
bool newToTheLogLately(const QString& line)
{
    for (const QString& logged : gLoggedLately)
        if (logged == line)
            return false;
    // A repeated line keeps its old place, so it counts as new again once enough other lines have
    // pushed it out.
    gLoggedLately.push_back(line);
    if (gLoggedLately.size() > kMostLoggedLately)
        gLoggedLately.pop_front();
    return true;
}

// The key for the log's memory, not words to show. It uses the full path, so two clips of the same
// file name in different folders stay distinct.
QString loggedLineOf(const ClipNote& note)
{
    switch (note.kind) {
    case NoteKind::pictures:
        return note.path + u'\n' + note.damage.span() + u'\n' + note.damage.jumpsText();
    case NoteKind::lost: return note.path + u'\n' + note.text;
    case NoteKind::sound:
        return note.path + QStringLiteral("\nsound\n")
            + (note.silenced ? MediaDamageNotes::soundText({}, *note.silenced) : QString()) + u'\n'
            + MediaDamage::jumpsText(note.jumps);
    case NoteKind::text: return note.text;
    }
    return note.text;
}

bool tellNote(const std::stop_token& stop, const ClipNote& note)
{
    const std::lock_guard hold(gNotesLock);
    bool heard = false;
    bool told = false;
    // Default tokens compare equal to each other, so without this test unrelated readers could be
    // matched through them.
    if (stop.stop_possible())
        for (const NoteListener& listener : gListening)
            if (listener.stop == stop) {
                heard = true;
                // keepNote comes first so that every matching collector receives the note, even
                // after one has found it new.
                told = keepNote(MediaDamageNotes::CollectorAccess::of(*listener.collector), note) || told;
            }
    // Once a collector has heard the note, the log's memory is neither consulted nor changed.
    return heard ? told : newToTheLogLately(loggedLineOf(note));
}

}  // namespace

MediaDamageNotes::Collector::Collector()
    : m(std::make_unique<Kept>())
{
}

// Defaulted here, where Kept is complete, as the unique_ptr needs that to delete it.
MediaDamageNotes::Collector::~Collector() = default;

QStringList MediaDamageNotes::Collector::texts() const
{
    const std::lock_guard hold(gNotesLock);
    // A clip that lost a shot is told so where its pictures were first met.
    QHash<QString, QString> lost;
    // A first pass, because a loss may be noted after the same clip's pictures. For notes
    // pictures, sound, lost of one clip, the result is the loss, then the sound.
    for (const ClipNote& note : m->notes)
        if (note.kind == NoteKind::lost)
            lost.insert(note.path, note.text);
    QSet<QString> toldLost;
    QStringList texts;
    for (const ClipNote& note : m->notes) {
        const QString name = clipNameOf(note.path);
        const auto tellLost = [&] {
            if (!toldLost.contains(note.path))
                texts.append(QStringLiteral("“%1” has no good picture to show: %2").arg(name, lost.value(note.path)));
            toldLost.insert(note.path);
        };
        switch (note.kind) {
        case NoteKind::text:
            texts.append(note.text);
            break;
        case NoteKind::lost:
            tellLost();
            break;
        case NoteKind::pictures:
            // The loss replaces the clip's picture jumps as well as its damage; its sound notes
            // are still told.
            if (lost.contains(note.path)) {
                tellLost();
                break;
            }
            if (note.damage.any())
                texts.append(heldText(name, note.damage));
            if (!note.damage.jumps().empty())
                texts.append(jumpText(name, note.damage.jumps()));
            break;
        case NoteKind::sound:
            if (note.silenced)
                texts.append(soundText(name, *note.silenced));
            if (!note.jumps.empty())
                texts.append(soundJumpText(name, note.jumps));
            break;
        }
    }
    return texts;
}

MediaDamageNotes::Listening::Listening(std::shared_ptr<Collector> collector, std::stop_token stop)
    : m_collector(std::move(collector))
{
    if (!m_collector || !stop.stop_possible())
        return;
    const std::lock_guard hold(gNotesLock);
    m_id = ++gListeners;
    gListening.push_back(NoteListener{m_id, std::move(stop), m_collector.get()});
}

MediaDamageNotes::Listening::~Listening()
{
    if (m_id == 0)
        return;
    const std::lock_guard hold(gNotesLock);
    // Runs before m_collector is released, and under the lock, so tellNote cannot meet an entry
    // whose collector is gone.
    std::erase_if(gListening, [this](const NoteListener& listener) { return listener.id == m_id; });
}

QString MediaDamageNotes::heldText(const QString& name, const MediaDamage& damage)
{
    // Both values go in through one arg() call, so a file name that itself contains "%2" is left
    // as it is.
    return QStringLiteral("“%1” is damaged %2: the pictures either side of the damage are shown over it")
        .arg(name, damage.span());
}

QString MediaDamageNotes::jumpText(const QString& name, const std::vector<MediaDamage::Jump>& jumps)
{
    return QStringLiteral("“%1” has its times %2").arg(name, MediaDamage::jumpsText(jumps));
}

QString MediaDamageNotes::soundText(const QString& name, std::pair<double, double> silenced)
{
    return QStringLiteral("“%1” is damaged in its sound from %2 s to %3 s: silence is heard over it")
        .arg(name, QString::number(silenced.first, 'f', 1), QString::number(silenced.second, 'f', 1));
}

QString MediaDamageNotes::soundJumpText(const QString& name, const std::vector<MediaDamage::Jump>& jumps)
{
    return QStringLiteral("“%1” has the times of its sound %2: the sound after each is heard straight on")
        .arg(name, MediaDamage::jumpsText(jumps));
}

bool MediaDamageNotes::noteDamage(const std::stop_token& stop, const QString& path, const MediaDamage& damage)
{
    // Jumps alone are enough for a note; with neither, nothing is kept and the lock is not taken.
    if (!damage.any() && damage.jumps().empty())
        return false;
    return tellNote(stop, ClipNote{NoteKind::pictures, path, damage, {}, std::nullopt, {}});
}

bool MediaDamageNotes::noteLost(const std::stop_token& stop, const QString& path, const QString& why)
{
    return tellNote(stop, ClipNote{NoteKind::lost, path, {}, why, std::nullopt, {}});
}

bool MediaDamageNotes::noteSound(const std::stop_token& stop, const QString& path,
                                 std::optional<std::pair<double, double>> silenced,
                                 const std::vector<MediaDamage::Jump>& jumps)
{
    if (!silenced && jumps.empty())
        return false;
    return tellNote(stop, ClipNote{NoteKind::sound, path, {}, {}, silenced, jumps});
}

void MediaDamageNotes::note(const std::stop_token& stop, const QString& text)
{
    tellNote(stop, ClipNote{NoteKind::text, {}, {}, text, std::nullopt, {}});
}
