#pragma once

#include "Models/Presets/RirivStyle.h"

#include <QList>
#include <QString>

#include <optional>

// The Ririv styles a listing can name: the built-in slate, then the style packs the user has
// placed in the styles folder. Packs are read afresh on every call, so one added or removed
// while the application runs counts at the next lookup; nothing here ever writes a pack.
namespace RirivStylePacks {

// "<application folder>/RirivStyles"; not created.
QString stylesFolder();

// The slate followed by the valid packs of folder, in path order. A pack never shadows a
// built-in id or a pack loaded before it; a bad or unreadable pack is skipped silently.
QList<RirivStyle> installed(const QString& folder = stylesFolder());

// The style an id names, after mapping retired ids. No id, or one that names nothing, gives
// the built-in Ririv style.
RirivStyle resolve(const std::optional<QString>& id, const QString& folder = stylesFolder());

}  // namespace RirivStylePacks
