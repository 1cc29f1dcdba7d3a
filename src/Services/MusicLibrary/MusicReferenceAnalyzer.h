#pragma once

#include "Platform/Tasks.h"
#include "Services/MusicLibrary/MusicReference.h"

#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

class QObject;

// Listens to a reference track on this machine, with no network service, and names its tempo,
// energy and dynamic shape.
namespace MusicReferenceAnalyzer {

// Blocking: reads and decodes the file, so it belongs on a worker. At most the first 90 seconds
// are judged. None when the file holds no readable audio and no tempo could be found.
std::optional<MusicReference> analyze(const QString& path, std::stop_token stop = {});

// The same on a worker of the pool; done is called on the main thread, where receiver lives,
// unless receiver is gone by then.
TaskHandle analyzeInBackground(Tasks& tasks, const QString& path, QObject* receiver,
                               std::function<void(std::optional<MusicReference>)> done);

// The words for measured figures, with bpm kept unchanged. All thresholds are strict.
MusicReference descriptors(std::optional<double> bpm, double meanRMS, double cv, double buildRatio);

}  // namespace MusicReferenceAnalyzer
