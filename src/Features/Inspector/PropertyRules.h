#pragma once

#include "Models/Listing/RenderFormat.h"

#include <QString>
#include <QStringList>

#include <optional>

// The property panel's fixed texts and the few rules behind its controls.
namespace PropertyRules {

// The built-in labels, in menu order; a custom label is kept on its listing only.
const QStringList& builtInLabels();
inline const QString noLabel = QStringLiteral("No label");

// What the label button reads: the label, or "No label" (in the secondary colour) without one.
QString labelButtonText(const QString& headlineLabel);

// The vibe as stored: none for an empty field, else the text exactly as typed.
std::optional<QString> storedVibe(const QString& typed);

QString listingInfoFooter();
// The intro card section's help, with the Ririv note while the Ririv lane is being edited.
QString introCardFooter(RenderFormat editingFormat);
QString vibeFooter();

}  // namespace PropertyRules
