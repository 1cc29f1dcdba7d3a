#pragma once

#include "Models/Listing/KlingQuality.h"
#include "Models/Listing/MotionEngine.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/Keychain/KeychainStore.h"

#include <QList>
#include <QString>

#include <array>

struct Project;

// What the clip setup sheet's header shows and does, without its widgets. Main thread only.
namespace ClipBatchHeader {

struct TierSegment {
    KlingQuality quality;
    QString label;
};

// The batch's one AI tier, in the order the picker shows them.
std::array<TierSegment, 3> tierSegments();

// "Cinema · AI Cinematic (Kling)": the lane by its format, then the lane's engine.
QString laneEngineLine(RenderFormat format, MotionEngine engine);

// Every still any of the 16:9, 9:16 and Ririv lanes holds takes the engine, whichever lane the
// sheet shows: the engine belongs to the shot. Videos are left alone. Answers how many changed.
int setAllEngines(Project& project, MotionEngine engine);

// "<ready>/<total> ready"; allReady tells the caller to show it in green.
struct ReadyCount {
    QString text;
    bool allReady = false;
};
ReadyCount readyCount(int ready, int total);

// A cut with AI clips is powered by the video provider, else by the language model.
KeychainStore::Provider badgeProvider(bool cutHasAI);

// "Let AI choose" needs the camera-moves switch, the language model switched on and its key.
bool canPlan(bool cameraMovesOn, bool languageModelOn, bool languageModelKeyStored, bool planning);

}  // namespace ClipBatchHeader
