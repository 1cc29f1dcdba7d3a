#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// Where a clip's pictures are damaged, counted in pictures of the clip's own timeline: the
// samples its decoder refused, the pictures it made with damage concealed or from references it
// lacked, each picture once however often decoding meets it (a seek back, a reader's later run).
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

    bool any() const { return !m_runs.empty(); }
    qint64 pictures() const;
    double fromSeconds() const;
    double toSeconds() const;
    // "from 1.5 s to 2.9 s (45 pictures)".
    QString span() const;

    // For the wire between the reader program and this one.
    using Run = std::pair<qint64, qint64>;  // the first and last picture, at the picture duration
    double pictureSeconds() const { return m_pictureSeconds; }
    const std::vector<Run>& runs() const { return m_runs; }
    // None when the runs are not in order and apart, or name a time past `mostSeconds`.
    static std::optional<MediaDamage> fromRuns(double pictureSeconds, std::vector<Run> runs, double mostSeconds);

private:
    void addRun(Run run);

    double m_pictureSeconds = 1.0 / 30;
    std::vector<Run> m_runs;  // in order, each at least one picture apart from the next
};

// The clips found damaged as their readers read them, so that a render can tell which of its
// clips showed held pictures over their damage, or lost their shot to it: a render takes a mark
// as it starts and, once it ends, the clips noted since, each once, in the order they were met,
// the damage of all the readers of one clip told as one: "“hall.mov” is damaged from 0.5 s to
// 1.5 s (30 pictures): the pictures either side of the damage are shown over it".
namespace MediaDamageNotes {
quint64 mark();
QStringList since(quint64 mark);
// What a reader met, in the window's words; readers note it as they end. Each says whether it
// told anything not noted already, for the log to say it once.
void note(const QString& text);
bool noteDamage(const QString& name, const MediaDamage& damage);
bool noteLost(const QString& name, const QString& why);
// Sound a reader met damaged or lacking, `span` "from 10.0 s to 15.0 s", heard as silence.
bool noteSound(const QString& name, const QString& span);
}  // namespace MediaDamageNotes
