#pragma once

#include "Services/Composition/ClipPlanning/ClipPlan.h"
#include "Services/Composition/Compositor/ClipSource.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class MediaDrawnSource;

// The working tables of one composited film render, indexed by shot (a shot's place in the
// job's photos). The shot passes fill them, the beat timing and the cards adjust them, and the
// film is composed from the clip sources. Owned by the one render call; no lock needed.
struct CompositedCut {
    // Where an intro laid over a clip source takes its backdrop frame.
    struct IntroSample {
        QString path;
        bool isVideo = false;
        double at = 0;
        bool operator==(const IntroSample&) const = default;
    };

    QList<RenderJob::Photo> shots;                 // the job's shots; the effects pass rewrites baked ones
    QList<double> seconds;                         // on screen, per shot
    QList<std::optional<double>> stretchLimits;    // the most its source can fill on screen
    QList<std::optional<double>> sourceWindows;    // of an extended or time-remapped video, its file's seconds used
    QMap<int, ClipPlan> aiPlans;
    QMap<int, QString> clipFiles;                  // AI clips of planned stills
    QMap<int, std::shared_ptr<const MediaDrawnSource>> stillSources;  // the other stills, drawn in the film
    QMap<int, QString> pingPongCopies;
    QMap<int, QString> reversedCopies;
    QList<ClipSource> clipSources;                 // in play order: shots, then the cards put in later
    QList<double> timelineDurations;               // one per shot's clip source, plus the intro card's
    QList<IntroSample> introSamples;               // one per shot's clip source
    QString workDir;
    QSize renderSize;
};
