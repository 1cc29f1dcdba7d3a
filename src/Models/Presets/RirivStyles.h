#pragma once

#include "Models/Presets/RirivStyle.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The built-in Ririv styles and the rules a style pack is read by; the packs the user places in
// the styles folder are found by RirivStylePacks.
namespace RirivStyles {

// Ririv, Teaser, Punch, Estate, Drift, Rush, in the order the style picker shows them.
const QList<RirivStyle>& builtIn();

// Retired style ids and the ids that replace them. Stored ids are never rewritten; every
// lookup maps them instead.
const QMap<QString, QString>& legacyAliases();

// A style pack's text as a style, its counts and durations held within sensible bounds (a pack
// is outside input, and a render sizes its work from the style); none when it does not read.
std::optional<RirivStyle> fromPack(const QByteArray& bytes);

// The built-in style an id names, after mapping retired ids.
std::optional<RirivStyle> builtInStyle(const QString& id);

}  // namespace RirivStyles
