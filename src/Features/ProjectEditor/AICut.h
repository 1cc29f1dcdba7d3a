#pragma once

#include "Models/Listing/Project.h"

#include <QList>
#include <QString>

#include <functional>
#include <stop_token>

class ListingEditor;

// AI Cut: every clip of the cut being edited that nobody has trimmed gets an in-point chosen on
// the device, one clip at a time on a worker; nothing is uploaded or billed. A clip is written
// only when it is still there, still untrimmed and could be read when its answer comes; the run
// stays on the cut it started on. The editor's state says it runs and keeps its note.
namespace AICut {

inline constexpr double sampleFPS = 4;
inline constexpr double trimmedFrom = 0.01;

// The start for a clip's window, none when its file cannot be read. Blocking.
using Analyser = std::function<std::optional<double>(const QString& path, double length, std::stop_token)>;
Analyser onDevice();

// The videos of the format's cut that nobody has trimmed: start below 0.01 s, no length.
QList<ProjectPhoto> candidates(const Project& listing, RenderFormat format);
bool untrimmed(const ProjectPhoto& item);
// "AI cut 2 clips — review any of them in Trim Clips."
QString statusNote(int cut);

void run(ListingEditor& editor, Analyser analyser = onDevice());

}  // namespace AICut
