#pragma once

#include "Models/Listing/LotSizeUnit.h"

#include <QString>

struct Project;

// The listing facts a script or caption writer is given. Values are used as they are: nothing is
// trimmed, and a fact counts as present when its text is not empty.
struct ScriptInputs {
    QString status;
    QString address;
    QString beds;
    QString baths;
    QString halfBaths;
    QString sqft;
    QString acreage;
    LotSizeUnit lotUnit = LotSizeUnit::acres;
    QString garages;
    QString yearBuilt;
    QString price;
    QString tagline;
    QString brandVoice;  // left empty here; the caller puts in the brand voice it resolved

    static ScriptInputs fromProject(const Project& project);

    // The present facts as one line: "label: value" entries joined with "; ".
    QString factList() const;

    bool operator==(const ScriptInputs&) const = default;
};
