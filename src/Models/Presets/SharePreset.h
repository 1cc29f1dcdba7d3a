#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/RenderVariant.h"

#include <QList>
#include <QString>

struct Project;

// One output target the render sheet offers: a named film of one format and variant, with or
// without music, written under a fixed file tag. A preset and the listing's deliverable with the
// same id describe the same target: the preset says what it is, the deliverable what the
// listing wants of it. Built into the application, never stored.
struct SharePreset {
    QString id;
    QString name;
    QString detail;
    RenderFormat format = RenderFormat::horizontal16x9;
    RenderVariant variant = RenderVariant::branded;
    bool includeMusic = true;
    QString fileTag;  // need not equal the id

    // The fixed catalogue, in the order the sheet lists it.
    static const QList<SharePreset>& all();

    // The catalogue's presets of the lane that the listing can make: the feature reels once the
    // user has picked their shots, the loop and the teaser only when their deliverable is on.
    static QList<SharePreset> offered(const Project& listing, RenderFormatLane lane);

    // All seven fields, so a target keyed by preset changes with any of them.
    bool operator==(const SharePreset&) const = default;
};

size_t qHash(const SharePreset& preset, size_t seed = 0);
