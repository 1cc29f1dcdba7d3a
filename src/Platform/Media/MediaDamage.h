#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

// Where a clip's pictures are damaged, counted in pictures of the clip's own timeline: the
// samples its decoder refused, the pictures it made with damage concealed or from references it
// lacked, each picture once however often decoding meets it (a seek back, a reader's later run);
// and where its times jump, forward or back, which is no damage of its pictures.
class MediaDamage {
public:
    // Runs of damaged pictures kept apart; past it the two nearest are told as one, so the count
    // may grow by the whole pictures between them.
    static constexpr int kMostRuns = 64;

    MediaDamage() = default;
    // `pictureSeconds` is the clip's picture duration: times within it of each other name one
    // picture.
    explicit MediaDamage(double pictureSeconds);

    // Counts the picture at `seconds` from the start of the clip (a time before it, as the first).
    void add(double seconds);
    // Counts the pictures from `from` up to `to`, not the one at `to`: a stretch the file lacks.
    void addMissing(double from, double to);
    // The damage of both, each picture once.
    void join(const MediaDamage& other);

    // Counts a jump in the clip's times: they leave off at `at` and go on `by` seconds later (a
    // step back when negative). Neither lacked nor damaged: the times of what follows say so.
    void addJump(double at, double by);

    // Whether any pictures are damaged; a clip's jumps are apart from its damage.
    bool any() const { return !m_runs.empty(); }
    qint64 pictures() const;
    double fromSeconds() const;
    double toSeconds() const;
    // "from 1.5 s to 2.9 s (45 pictures)".
    QString span() const;

    // Jumps kept, the first met; a clip's later ones go untold.
    static constexpr int kMostJumps = 8;
    struct Jump {
        double at = 0;
        double by = 0;
        bool operator==(const Jump&) const = default;
    };
    const std::vector<Jump>& jumps() const { return m_jumps; }
    // "jump by 10 h at 1.4 s, and step 2.0 s back at 4.0 s"; empty without jumps.
    static QString jumpsText(const std::vector<Jump>& jumps);
    QString jumpsText() const { return jumpsText(m_jumps); }
    // Adds `jump` to `jumps` unless one of its place and length is there, or they are full.
    static bool addJump(std::vector<Jump>& jumps, Jump jump);

    // For the wire between the reader program and this one.
    using Run = std::pair<qint64, qint64>;  // the first and last picture, at the picture duration
    double pictureSeconds() const { return m_pictureSeconds; }
    const std::vector<Run>& runs() const { return m_runs; }
    // None when the runs are not in order and apart, or name a time past `mostSeconds`.
    static std::optional<MediaDamage> fromRuns(double pictureSeconds, std::vector<Run> runs, double mostSeconds);
    // None when there are more than kMostJumps, or one is of no time or before the clip.
    static std::optional<std::vector<Jump>> checkedJumps(std::vector<Jump> jumps);
    void setJumps(std::vector<Jump> jumps) { m_jumps = std::move(jumps); }

    bool operator==(const MediaDamage&) const = default;

private:
    void addRun(Run run);

    double m_pictureSeconds = 1.0 / 30;
    std::vector<Run> m_runs;  // in order, each at least one picture apart from the next
    std::vector<Jump> m_jumps;  // in the order met
};

// What a render's clips met as their readers read them, so that it can tell which of its clips
// showed held pictures over their damage, lost their shot to it, had their sound silenced, or
// have times that jump. A reader notes what it met as it ends, to the collectors listening to the
// stop token it answers to: the token of the work it serves, so a render hears its own readers,
// not a player's, an analyser's or another render's that end meanwhile. Notes are kept by the
// clip's path and told by its file name, the name the user knows, each clip's spans its own:
// "“hall.mov” is damaged from 0.5 s to 1.5 s (30 pictures): the pictures either side of the
// damage are shown over it". Any thread.
namespace MediaDamageNotes {

class Collector {
public:
    // Clips kept; past them a new clip is not told, while the clips kept still join what more
    // of theirs is met.
    static constexpr int kMostClips = 256;

    Collector();
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    // Each clip's notes in the order they were first met, the damage of all its readers told as
    // one; a clip that lost a shot is told so alone, its held pictures being the same damage.
    QStringList texts() const;

    struct Kept;

private:
    friend struct CollectorAccess;
    std::unique_ptr<Kept> m;
};

// While it lives, what readers answering to `stop` note goes to `collector`. A token of no stop
// state (a default one) is listened to by none.
class Listening {
public:
    Listening(std::shared_ptr<Collector> collector, std::stop_token stop);
    ~Listening();
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

private:
    std::shared_ptr<Collector> m_collector;
    quint64 m_id = 0;
};

// What a reader answering to `stop` met, of the clip at `path`. Each says whether it told
// anything not noted already (to its collectors, or, with none listening, to the log lately), for
// the log to say it once.
bool noteDamage(const std::stop_token& stop, const QString& path, const MediaDamage& damage);
bool noteLost(const std::stop_token& stop, const QString& path, const QString& why);
// Sound a reader met damaged or lacking, from `silenced->first` to `->second` seconds, heard as
// silence; and the jumps in its times.
bool noteSound(const std::stop_token& stop, const QString& path, std::optional<std::pair<double, double>> silenced,
               const std::vector<MediaDamage::Jump>& jumps);
// A text of its own, in the window's words.
void note(const std::stop_token& stop, const QString& text);

// The words of each kind of note, for the log to say the same.
QString heldText(const QString& name, const MediaDamage& damage);
QString jumpText(const QString& name, const std::vector<MediaDamage::Jump>& jumps);
QString soundText(const QString& name, std::pair<double, double> silenced);
QString soundJumpText(const QString& name, const std::vector<MediaDamage::Jump>& jumps);
}  // namespace MediaDamageNotes

