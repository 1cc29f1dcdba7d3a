#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/ClipPlanning/SceneUnit.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QList>
#include <QMap>
#include <QString>

// The working tables of one walkthrough film render, indexed by unit (a scene's place in the
// film). Made from the job, then filled by the clip provisioning; owned by the one render call.
struct WalkthroughCut {
    // A vertical film's unit played from the cached 16:9 clip of its scene, its 9:16 window
    // panning from the start centre to the end centre.
    struct Reuse {
        QString path;
        double startCenter = 0.5;
        double endCenter = 0.5;
        bool operator==(const Reuse&) const = default;
    };

    QList<RenderJob::Photo> stills;  // the walkthrough stills; lead indexes point into it
    SceneUnit::Split scenes;
    bool portrait = false;           // every format but 16:9
    QList<double> unitSeconds;       // on screen, per unit; beat timing may replace them
    QList<int> lengths;              // whole seconds generated, per unit: 3…15
    QMap<int, Reuse> reuse;          // vertical films only
    QMap<int, QString> clips;        // the clip file of each unit

    // The scenes of the job's walkthrough stills with their seconds and generated lengths.
    static WalkthroughCut of(const RenderJob& job, RenderFormat format);

    qsizetype unitCount() const { return scenes.units.size(); }
    // The still whose caption the unit shows: a pair's lead when it has a caption, else its
    // partner when that has one, else the lead; b-roll's one still.
    const RenderJob::Photo& overlayShot(qsizetype unit) const;
};
