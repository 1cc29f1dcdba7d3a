#pragma once

#include "Features/Shared/EditorState.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

class ClipRenderQueue;
struct ClipUnit;
struct Project;
struct ProjectPhoto;

// What the Clip Factory's Prepare section counts and says: the key under which a count stays
// good, the count of the horizontal cut's clip work and what its waiting AI clips would cost,
// and the texts of the button, its rows and its confirmation. Plain rules; any thread.
namespace PrepareTallyRules {

// Listing id, media count, shelf count, run stamp, both lanes' engine flags and the queue's
// ready clips, joined by "-": a count under another key is out of date.
QString token(const Project& listing, int prepareStamp, int readyClips);
// The clips of the queue that are rendered; none without a queue.
int readyClips(const ClipRenderQueue* queue);

// Whether any media item is a still, shelved or not, in a lane or not.
bool hasFactoryStills(const Project& listing);

// The seconds an AI clip is billed for: its on-screen time rounded half away from zero, 3 to 15.
int billedSeconds(double onScreenSeconds);
// By the stored tier text: "pro" 0.112, "4k" 0.42, anything else the standard 0.084.
double pricePerSecond(const QString& storedTier);

// Locally drawn units over stills not conformed yet bake; AI units are cached (their
// "<key>.mp4" exists) or waiting and priced; reframes and units over videos are not counted.
PrepareTally count(const QList<ClipUnit>& units, const QList<ProjectPhoto>& photos,
                   const std::function<bool(const QString& cacheKey)>& isCached, const QString& storedTier);

// "Prepare All…" before the first count, else what is ready now.
QString buttonLabel(const std::optional<PrepareTally>& tally);
// The button is off only when a count found nothing ready.
bool buttonEnabled(const std::optional<PrepareTally>& tally, bool running);
QString confirmMessage(const std::optional<PrepareTally>& tally);
// "Baking 2 of 3…"
QString progressText(const PrepProgress& progress);
// "Fabricate the 1 waiting shot ≈ $0.25"
QString fabricateWaiting(const PrepareTally& tally, const QLocale& locale = QLocale());

struct Row {
    QString label;
    QString value;
    QColor colour;
    bool operator==(const Row&) const = default;
};
// Each group with at least one shot, in the order bake, cache, waiting.
QList<Row> rows(const PrepareTally& tally);

}  // namespace PrepareTallyRules
