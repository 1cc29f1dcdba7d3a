#pragma once

#include "Models/Listing/LivingElement.h"
#include "Models/Listing/MotionStyle.h"

#include <QList>
#include <QString>

#include <optional>

// The text prompt sent with every still the image-to-video service animates: a camera clause,
// which the user controls through the still's motion style or custom text, followed by a locked
// safety base that keeps the room rigid and names the only things allowed to move. The base is
// always appended and never editable, because the service otherwise invents cars, spinning fans
// and people, and warps walls. Pure functions, callable from any thread.
namespace MotionPromptBuilder {

// Never empty: a custom style without usable text, and the automatic style, fall back to the
// clause chosen from the file name (extension included).
QString cameraClause(MotionStyle style, const std::optional<QString>& customText, const QString& fileName);

// Chosen from keywords anywhere in the lower-cased name, the first matching group winning.
QString cameraClauseForFileName(const QString& fileName);

// The rigid-scene sentences; the furniture sentence excepts the given elements in their order.
QString rigidClause(const QList<LivingElement>& exempting);

// The locked half: what may move (when anything may), then the rigid clause excepting it.
QString safeBase(const QList<LivingElement>& livingElements);

// The camera clause, one space, the safe base. fileName is the last component of the still's path.
QString fullPrompt(MotionStyle style, const std::optional<QString>& customText, const QString& fileName,
                   const QList<LivingElement>& livingElements);

}  // namespace MotionPromptBuilder
