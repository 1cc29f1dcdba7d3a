#pragma once

#include <QString>

// The two texts every queue job carries. The render pipeline builds clip cache keys from the same
// texts, so they live here once.
namespace KlingPrompts {

// Sent whenever a request's own prompt is empty.
const QString& defaultPairPrompt();
// Sent with every job.
const QString& negativePrompt();

}  // namespace KlingPrompts
