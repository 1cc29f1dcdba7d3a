#pragma once

#include <QString>
#include <QStringList>

// The big text moments of a Ririv film: the hook first, the call to action last, the body
// between. Pure functions; nothing is stored.
namespace RirivHits {

// The call to action every composed sequence ends with.
QString callToAction();

// The automatic hits of a listing. With authored texts: a hook (eyebrow, else price), the
// authored texts without repeats regardless of letter case, and the call to action. Without:
// the eyebrow, price, stats line, tagline and agent name that are not blank, and the call to
// action. Every text is trimmed; at most 7 hits.
QStringList compose(const QStringList& authored, const QString& eyebrow, const QString& price,
                    const QString& statsLine, const QString& tagline, const QString& agentName);

// At most max hits (never fewer than two), always keeping the first and the last.
QStringList capped(const QStringList& hits, qint64 max);

}  // namespace RirivHits
