/*
 * Keeps the damaged stretches of a clip as sorted runs of picture numbers, and its time jumps as a
 * separate short list in seconds. Times given to add and addMissing are divided by the picture
 * duration and rounded, then go through addRun, which keeps the runs in order, apart and limited
 * in number. The summaries rely on that order, reading the first and last run for the span.
 * fromRuns and checkedJumps take ready-made lists and refuse those that break the rules.
 */
#include "Platform/Media/MediaDamage.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Slowest and fastest picture durations a clip may name; outside them the default stands.
constexpr double kLongestPicture = 60;
constexpr double kShortestPicture = 1e-4;

// The lower bound also keeps zero and negative durations out of the divisions below.
bool usablePictureSeconds(double seconds)
{
    return std::isfinite(seconds) && seconds >= kShortestPicture && seconds <= kLongestPicture;
}

}  // namespace

MediaDamage::MediaDamage(double pictureSeconds)
    : m_pictureSeconds(usablePictureSeconds(pictureSeconds) ? pictureSeconds : 1.0 / 30)
{
}

void MediaDamage::add(double seconds)
{
    // A time that is not finite still counts as damage, at picture 0, whereas addMissing ignores
    // such a range.
    const double at = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    const qint64 picture = std::llround(at / m_pictureSeconds);
    addRun({picture, picture});
}

void MediaDamage::addMissing(double from, double to)
{
    if (!std::isfinite(from) || !std::isfinite(to))
        return;
    const qint64 first = std::llround(std::max(0.0, from) / m_pictureSeconds);
    // The end is exclusive: at 1/30 s a picture, 1.0 to 1.1 s gives pictures 30 to 32. A gap too
    // short to reach the next rounded picture adds nothing.
    const qint64 last = std::llround(std::max(0.0, to) / m_pictureSeconds) - 1;
    if (last >= first)
        addRun({first, last});
}

void MediaDamage::join(const MediaDamage& other)
{
    // With no runs yet there are no picture numbers to keep valid, so the other's duration is
    // taken over and its runs need no rescaling.
    if (!any())
        m_pictureSeconds = other.m_pictureSeconds;
    // Runs are renumbered to this clip's duration: from 1/60 s to 1/30 s the scale is 0.5, and 10
    // to 13 becomes 5 to 7. Jumps are in seconds and need no scaling.
    const double scale = other.m_pictureSeconds / m_pictureSeconds;
    for (const Run& run : other.m_runs)
        addRun({std::llround(double(run.first) * scale), std::llround(double(run.second) * scale)});
    for (const Jump& jump : other.m_jumps)
        addJump(m_jumps, jump);
}

void MediaDamage::addJump(double at, double by)
{
    if (std::isfinite(at) && std::isfinite(by) && by != 0)
        addJump(m_jumps, Jump{std::max(0.0, at), by});
}

// Returns whether the jump was added. Of two near-equal jumps the first stays unchanged, and a
// full list drops later ones.
bool MediaDamage::addJump(std::vector<Jump>& jumps, Jump jump)
{
    // Readers of one clip meet its jumps from their own decoding: within a tenth of a second, one.
    constexpr double kSameJump = 0.1;
    for (const Jump& kept : jumps)
        if (std::abs(kept.at - jump.at) < kSameJump && std::abs(kept.by - jump.by) < kSameJump)
            return false;
    if (jumps.size() >= size_t(kMostJumps))
        return false;
    jumps.push_back(jump);
    return true;
}

QString MediaDamage::jumpsText(const std::vector<Jump>& jumps)
{
    // Seconds under a minute, then minutes, then hours: "2.0 s", "3.5 min", "10 h".
    const auto length = [](double seconds) {
        const auto tenths = [](double value) {
            QString text = QString::number(std::round(value * 10) / 10, 'f', 1);
            if (text.endsWith(QLatin1String(".0")))
                text.chop(2);
            return text;
        };
        const double size = std::abs(seconds);
        // From 59.95 on, one decimal would round to "60.0 s", so minutes take over; 3597 s is the
        // same edge for "60 min", told as "1 h".
        if (size < 59.95)
            return QString::number(size, 'f', 1) + QStringLiteral(" s");
        if (size < 3600 - 3)
            return tenths(size / 60) + QStringLiteral(" min");
        return tenths(size / 3600) + QStringLiteral(" h");
    };
    QStringList told;
    for (const Jump& jump : jumps) {
        const QString at = QString::number(jump.at, 'f', 1);
        told.append(jump.by > 0 ? QStringLiteral("jump by %1 at %2 s").arg(length(jump.by), at)
                                : QStringLiteral("step %1 back at %2 s").arg(length(jump.by), at));
    }
    if (told.size() > 1)
        told.last().prepend(QStringLiteral("and "));
    return told.join(QStringLiteral(", "));
}

// Adding 5 to 7 to the runs 2 to 4 and 8 to 9 leaves the single run 2 to 9.
void MediaDamage::addRun(Run run)
{
    // The runs it touches or meets become one with it.
    auto first = std::lower_bound(m_runs.begin(), m_runs.end(), run,
                                  [](const Run& kept, const Run& added) { return kept.second + 1 < added.first; });
    auto last = first;
    while (last != m_runs.end() && last->first <= run.second + 1) {
        run = {std::min(run.first, last->first), std::max(run.second, last->second)};
        ++last;
    }
    first = m_runs.erase(first, last);
    m_runs.insert(first, run);
    if (m_runs.size() <= size_t(kMostRuns))
        return;
    // Over the limit, the two neighbours with the smallest gap become one, the earliest pair on a
    // tie. The sound pictures between them then count as damaged, so pictures() can exceed what
    // was added.
    size_t nearest = 0;
    for (size_t i = 1; i + 1 < m_runs.size(); ++i)
        if (m_runs[i + 1].first - m_runs[i].second < m_runs[nearest + 1].first - m_runs[nearest].second)
            nearest = i;
    m_runs[nearest].second = m_runs[nearest + 1].second;
    m_runs.erase(m_runs.begin() + qsizetype(nearest) + 1);
}

qint64 MediaDamage::pictures() const
{
    qint64 count = 0;
    for (const Run& run : m_runs)
        count += run.second - run.first + 1;
    return count;
}

double MediaDamage::fromSeconds() const
{
    return any() ? double(m_runs.front().first) * m_pictureSeconds : 0;
}

// This is the time of the last damaged picture's start, so a single picture gives the same from
// and to.
double MediaDamage::toSeconds() const
{
    return any() ? double(m_runs.back().second) * m_pictureSeconds : 0;
}

QString MediaDamage::span() const
{
    const qint64 count = pictures();
    return QStringLiteral("from %1 s to %2 s (%3 %4)")
        .arg(QString::number(fromSeconds(), 'f', 1), QString::number(toSeconds(), 'f', 1))
        .arg(count)
        .arg(count == 1 ? QStringLiteral("picture") : QStringLiteral("pictures"));
}

// Runs must be in the form addRun leaves: ascending, with at least one picture between neighbours.
// One bad run refuses the whole list; an empty list is accepted.
std::optional<MediaDamage> MediaDamage::fromRuns(double pictureSeconds, std::vector<Run> runs, double mostSeconds)
{
    if (!usablePictureSeconds(pictureSeconds) || runs.size() > size_t(kMostRuns))
        return std::nullopt;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (run.first < 0 || run.second < run.first || double(run.second) * pictureSeconds > mostSeconds
            || (i > 0 && runs[i - 1].second + 1 >= run.first))
            return std::nullopt;
    }
    MediaDamage damage(pictureSeconds);
    damage.m_runs = std::move(runs);
    return damage;
}

// Checks without merging near-equal jumps or sorting them.
std::optional<std::vector<MediaDamage::Jump>> MediaDamage::checkedJumps(std::vector<Jump> jumps)
{
    if (jumps.size() > size_t(kMostJumps))
        return std::nullopt;
    for (const Jump& jump : jumps)
        if (!std::isfinite(jump.at) || !std::isfinite(jump.by) || jump.at < 0 || jump.by == 0)
            return std::nullopt;
    return jumps;
}
