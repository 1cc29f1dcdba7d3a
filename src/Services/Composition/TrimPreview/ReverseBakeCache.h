#pragma once

#include "Services/Composition/MediaTools/ClipReverser.h"

#include <QHash>
#include <QString>

#include <expected>
#include <functional>
#include <mutex>
#include <stop_token>

// Reversed copies of trim windows, made once per window and kept for the run, so that changing
// the speed, the freeze or the target of the same window never reverses it again. The copies
// live in a folder of their own that only this user can open, emptied when the cache is made,
// so a copy left by an earlier run is never mistaken for this one's. Any thread: the lookup is
// under a lock, the reversal itself is not, so two first requests for one window may both
// reverse it (the later copy stays).
class ReverseBakeCache {
public:
    using Reverser = std::function<std::expected<void, ClipReverser::ReverseError>(
        const QString& source, double start, double length, const QString& destination, std::stop_token stop)>;

    // `folder` is made (0700) or emptied; `reverser` empty: the clip reverser.
    explicit ReverseBakeCache(QString folder, Reverser reverser = {});

    // The process-wide cache, in "<caches>/Quintara/TrimPreview"; made on first use.
    static ReverseBakeCache& shared();

    // A reversed copy of start … start + length of `source`. A failed reversal stores nothing.
    std::expected<QString, ClipReverser::ReverseError> bakedPath(const QString& source, double start, double length,
                                                                 std::stop_token stop = {});

    // "<path>|<start ms>|<length ms>", milliseconds truncated toward zero.
    static QString windowKey(const QString& source, double start, double length);

    // Empty when the private folder could not be made: every request then fails to write.
    const QString& folder() const { return m_folder; }

private:
    QString m_folder;
    Reverser m_reverser;
    std::mutex m_lock;
    QHash<QString, QString> m_baked;
};
