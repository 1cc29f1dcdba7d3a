#pragma once

#include "Platform/Defaults.h"
#include "Services/Composition/DisclosureProminence.h"

#include <QString>

// The user's two disclosure settings: their own default wording and the seal's prominence.
// Read from the settings at every call, so a change in the settings window reaches the next
// render without anything cached.
namespace DisclaimerRenderer {

inline const QString builtInDefaultText =
    QStringLiteral("Created with AI — may not accurately represent the physical property.");

// The user has typed a wording of their own: "disclaimerDefaultText" is present and not empty
// (untrimmed, so a single space counts).
bool isDefaultCustomized(const Defaults& defaults = Defaults::standard());

// The user's wording exactly as stored when customised, else the built-in wording.
QString configuredDefaultText(const Defaults& defaults = Defaults::standard());

// Prominent only when "disclosureProminence" holds exactly "prominent"; anything else, or
// nothing, is standard.
DisclosureProminence configuredProminence(const Defaults& defaults = Defaults::standard());

}  // namespace DisclaimerRenderer
