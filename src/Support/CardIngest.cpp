/*
 * Takes a camera card from mounted volume to named shoots. Files are dated and sorted into clips,
 * the clips' dates are split into ranges of positions, and the texts describe the clips of a
 * range. The split and the summary both rely on date order, which the dating step sets up.
 */
#include "Support/CardIngest.h"

#include "Models/Listing/MediaKind.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace CardIngest {

namespace {

QString timeText(const QDateTime& when, const QLocale& locale)
{
    return locale.toString(when.toLocalTime().time(), QLocale::ShortFormat);
}

// A time range without dates, the way the platform's interval formatter shows one.
QString timeRange(const QDateTime& from, const QDateTime& to, const QLocale& locale)
{
    const QString start = timeText(from, locale);
    const QString end = timeText(to, locale);
    // Compares the formatted texts, not the times, so two shots that read the same on the clock
    // show one time instead of a range.
    return start == end ? start : start + QStringLiteral(" – ") + end;
}

QString counted(qsizetype count, const QString& noun)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(noun, count == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

QList<Card> detectCards(const QList<MountedVolume>& volumes)
{
    QList<Card> cards;
    for (const MountedVolume& volume : volumes) {
        // An unknown flag counts as false throughout: a volume not known to be internal stays in
        // the running, but then needs a known removable or ejectable flag, or the DCIM folder.
        if (volume.isInternal.value_or(false))
            continue;
        const bool hasDCIM = QFileInfo::exists(QDir(volume.rootPath).filePath(QStringLiteral("DCIM")));
        if (!volume.isRemovable.value_or(false) && !volume.isEjectable.value_or(false) && !hasDCIM)
            continue;
        QString name = volume.name.value_or(QString());
        // cleanPath drops a trailing slash first, since fileName() of "/media/CARD/" would be
        // empty.
        if (name.isEmpty())
            name = QFileInfo(QDir::cleanPath(volume.rootPath)).fileName();
        cards.append(Card{volume.rootPath, name});
    }
    return cards;
}

QList<Card> detectCards()
{
    return detectCards(MediaVolumes::mounted());
}

std::optional<QDateTime> fileDate(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // Not every file system records a creation time; birthTime() is then invalid and the
    // modification time stands in.
    QDateTime date = info.birthTime();
    if (!date.isValid())
        date = info.lastModified();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QList<Clip> datedClips(const QStringList& files, const FileDateReader& dateOf)
{
    QList<Clip> clips;
    for (const QString& path : files) {
        const auto date = dateOf(path);
        if (!date)
            continue;
        clips.append(Clip{path, *date, MediaKinds::forPath(path) == MediaKind::video});
    }
    std::stable_sort(clips.begin(), clips.end(), [](const Clip& a, const Clip& b) { return a.date < b.date; });
    return clips;
}

// Gap i lies between shots i and i + 1, so cutting there starts a new range at i + 1. The ranges
// join without holes and cover every position; no dates give no ranges. Dates must come oldest
// first.
QList<Range> split(const QList<QDateTime>& dates, std::optional<int> groups)
{
    const qsizetype n = dates.size();
    if (n == 0)
        return {};
    QList<double> gaps;
    for (qsizetype i = 0; i + 1 < n; ++i)
        gaps.append(double(dates[i].msecsTo(dates[i + 1])) / 1000.0);

    QList<qsizetype> cuts;
    if (!groups) {
        // Shots at 10:00, 10:10, 11:00 and 11:05 leave gaps of 600, 3000 and 300 seconds. Only
        // 3000 exceeds 2700, giving [0, 2) and [2, 4). A gap of exactly 2700 does not cut.
        for (qsizetype i = 0; i < gaps.size(); ++i)
            if (gaps[i] > kShootGapSeconds)
                cuts.append(i + 1);
    } else {
        // Capping at n keeps m − 1 within the number of gaps, so order is never read past its end.
        // A count of 1 or less makes no cut and gives one range.
        const qsizetype m = std::min<qsizetype>(n, *groups);
        QList<qsizetype> order(gaps.size());
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return gaps[a] > gaps[b]; });
        for (qsizetype i = 0; i < m - 1; ++i)
            cuts.append(order[i] + 1);
        // The cuts were picked by gap size, but the ranges below need them by position. With the
        // gaps above and a count of 3, cuts 2 and 1 become 1 and 2.
        std::sort(cuts.begin(), cuts.end());
    }

    QList<Range> ranges;
    qsizetype start = 0;
    for (qsizetype cut : cuts) {
        ranges.append(Range{start, cut});
        start = cut;
    }
    ranges.append(Range{start, n});
    return ranges;
}

QString summary(const QList<Clip>& clips, const QLocale& locale)
{
    if (clips.isEmpty())
        return {};
    const qsizetype videos = std::count_if(clips.begin(), clips.end(), [](const Clip& c) { return c.isVideo; });
    const qsizetype photos = clips.size() - videos;
    // The first and last clip stand for the earliest and latest time, which holds only for a list
    // in date order.
    QStringList parts{timeRange(clips.first().date, clips.last().date, locale)};
    if (videos > 0)
        parts.append(counted(videos, QStringLiteral("clip")));
    if (photos > 0)
        parts.append(counted(photos, QStringLiteral("photo")));
    return parts.join(QStringLiteral(" · "));
}

QString defaultName(const QDateTime& firstDate, const QLocale& locale)
{
    // With AP in the pattern, h counts on a twelve-hour clock: 14:05 reads as 2:05.
    return QStringLiteral("Card ") + locale.toString(firstDate.toLocalTime(), QStringLiteral("MMM d · h:mm AP"));
}

}  // namespace CardIngest
