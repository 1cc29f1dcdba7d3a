#pragma once

#include "Platform/Media/MediaVolumes.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Camera cards: finding them among the mounted volumes, dating their files, splitting a card's
// shots into shoots by the pauses between them, and the texts that name and describe a shoot.
// No state; safe on any thread; file-system queries are synchronous.
namespace CardIngest {

// A pause longer than this between two consecutive shots starts a new shoot.
inline constexpr double kShootGapSeconds = 2700;

struct Card {
    QString url;   // the volume's root folder
    QString name;  // the volume's name, else the root folder's last component

    QString id() const { return url; }
    bool operator==(const Card&) const = default;
};

struct Clip {
    QString url;
    QDateTime date;  // creation date, else last modification
    bool isVideo = false;

    bool operator==(const Clip&) const = default;
};

// A half-open run of positions in the date-ordered list of clips.
struct Range {
    qsizetype lowerBound = 0;
    qsizetype upperBound = 0;

    bool operator==(const Range&) const = default;
};

// The cards among the given volumes, in their order: removable, ejectable or holding "DCIM"
// at the root, and never internal.
QList<Card> detectCards(const QList<MountedVolume>& volumes);
// The cards among the volumes mounted now.
QList<Card> detectCards();

// A file's creation date, else its last modification; none when neither can be read.
std::optional<QDateTime> fileDate(const QString& path);

using FileDateReader = std::function<std::optional<QDateTime>(const QString&)>;

// The files that have a date, oldest first; equal dates keep the given order.
QList<Clip> datedClips(const QStringList& files, const FileDateReader& dateOf = fileDate);

// Without a count, cuts at every gap longer than the shoot gap; with a count k, cuts at the
// min(n, k) − 1 largest gaps (lower positions first among equal gaps).
QList<Range> split(const QList<QDateTime>& dates, std::optional<int> groups = std::nullopt);

// "<time range> · 3 clips · 1 photo"; empty for no clips.
QString summary(const QList<Clip>& clips, const QLocale& locale = QLocale());

// "Card Mar 5 · 2:14 PM" in the user's time zone.
QString defaultName(const QDateTime& firstDate, const QLocale& locale = QLocale());

}  // namespace CardIngest
