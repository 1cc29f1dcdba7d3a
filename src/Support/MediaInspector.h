#pragma once

#include "Models/Listing/MediaKind.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Platform/EnumTable.h"
#include "Platform/FileRef.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <expected>
#include <optional>
#include <stop_token>

// Measures the shown size of a listing's stills and clips and decides whether a listing was
// shot mainly in portrait or landscape. Blocking: run it on a worker.
namespace MediaInspector {

enum class Orientation { portrait, landscape, mixed, unknown };

// One media item to measure: its file and its kind.
struct Item {
    QString path;
    MediaKind kind = MediaKind::still;

    bool operator==(const Item&) const = default;
};

// An item counts for a side when that side exceeds the other by more than this factor.
inline constexpr double kSquareTolerance = 1.1;
// The share of the counted items a side needs to win.
inline constexpr double kVerdictShare = 0.6;

// `count` items spread evenly: the item at (n ÷ count) × i, cut toward zero, for each i below
// count, with the step taken first so that every caller samples alike. The whole list when
// count is at least its length; none when count is 0 or less.
template <class T>
QList<T> evenSample(const QList<T>& items, int count)
{
    const qsizetype n = items.size();
    if (count <= 0)
        return {};
    if (count >= n)
        return items;
    QList<T> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(items.at(qsizetype(double(n) / double(count) * double(i))));
    return out;
}

// The size as shown (orientation or rotation applied) from the file's headers; none when the
// file cannot be read, or a clip has no video track.
std::optional<QSizeF> orientedSize(const Item& item);

// The same, telling a file that could not be read (its reader refused or stopped on it, or the
// program's readers were lost under the read) from one that holds no picture: why it could not,
// in the words its reader gives. A stopped read is neither: none.
std::expected<std::optional<QSizeF>, QString> measuredSize(const Item& item, std::stop_token stop = {});

// An item that could not be measured since it could not be read: its file and why.
struct Unread {
    QString path;
    QString reason;

    bool operator==(const Unread&) const = default;
};

// The verdict over measured sizes; none and non-positive sizes count for nothing.
Orientation verdict(const QList<std::optional<QSizeF>>& sizes);

// Measures an even sample of `sample` items one after another, with scoped access to the
// listing's folder held meanwhile.
Orientation dominantOrientation(const QList<Item>& photos, const std::optional<FileRef>& folderRef, int sample);
// The same over a listing's media items, by their paths and kinds.
Orientation dominantOrientation(const QList<ProjectPhoto>& photos, const std::optional<FileRef>& folderRef, int sample);

// The verdict, and the sampled items that counted for nothing because they could not be read, in
// the sample's order: a caller that acts on the verdict says which were left out and why.
struct Survey {
    Orientation orientation = Orientation::unknown;
    QList<Unread> unread;

    bool operator==(const Survey&) const = default;
};
Survey survey(const QList<Item>& photos, const std::optional<FileRef>& folderRef, int sample, std::stop_token stop = {});
Survey survey(const QList<ProjectPhoto>& photos, const std::optional<FileRef>& folderRef, int sample,
              std::stop_token stop = {});

}  // namespace MediaInspector

template <>
struct EnumTraits<MediaInspector::Orientation> {
    static constexpr EnumEntry<MediaInspector::Orientation> entries[] = {
        {MediaInspector::Orientation::portrait, "portrait", "Portrait"},
        {MediaInspector::Orientation::landscape, "landscape", "Landscape"},
        {MediaInspector::Orientation::mixed, "mixed", "Mixed"},
        {MediaInspector::Orientation::unknown, "unknown", "Unknown"},
    };
};
