#include "Platform/Media/MediaDamage.h"

#include <algorithm>
#include <cmath>

namespace {

// Slowest and fastest picture durations a clip may name; outside them the default stands.
constexpr double kLongestPicture = 60;
constexpr double kShortestPicture = 1e-4;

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
    const double at = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    const qint64 picture = std::llround(at / m_pictureSeconds);
    addRun({picture, picture});
}

void MediaDamage::addMissing(double from, double to)
{
    if (!std::isfinite(from) || !std::isfinite(to))
        return;
    const qint64 first = std::llround(std::max(0.0, from) / m_pictureSeconds);
    const qint64 last = std::llround(std::max(0.0, to) / m_pictureSeconds) - 1;
    if (last >= first)
        addRun({first, last});
}

void MediaDamage::join(const MediaDamage& other)
{
    if (!any())
        m_pictureSeconds = other.m_pictureSeconds;
    const double scale = other.m_pictureSeconds / m_pictureSeconds;
    for (const Run& run : other.m_runs)
        addRun({std::llround(double(run.first) * scale), std::llround(double(run.second) * scale)});
}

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
