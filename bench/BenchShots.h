#pragma once

#include "Models/Listing/MediaKind.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QList>
#include <QStringList>
#include <QUuid>

#include <string_view>

// A film's shots in the order a listing mixes them: each 'C' the next clip, shown for
// clipSeconds, anything else the next photo.
inline QList<RenderJob::Photo> benchShotsInOrder(std::string_view order, const QStringList& clips,
                                                 const QStringList& photos, double clipSeconds)
{
    QList<RenderJob::Photo> shots;
    qsizetype clip = 0;
    qsizetype photo = 0;
    for (const char kind : order) {
        RenderJob::Photo shot;
        shot.id = QUuid::createUuid();
        if (kind == 'C') {
            shot.path = clips[clip++];
            shot.kind = MediaKind::video;
            shot.clipSeconds = clipSeconds;
        } else {
            shot.path = photos[photo++];
            shot.kind = MediaKind::still;
        }
        shots.append(shot);
    }
    return shots;
}
