#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Platform/Clock.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct Project;

// The voice-over diagnostic: voices the 16:9 and 9:16 narration of one listing of the user's own
// store without the window, as the Voice inspector does: parts whose track is current are left,
// takes already paid for come from the voice cache, new ones from the speech service at the host
// the settings name. Each new take is booked in the spend ledger as it is made, the Close is
// placed so that it ends with the film, and the store is saved at the end. Real calls cost
// money, so it is for running by hand. It refuses while the application runs (the two would both
// write the store and the ledger), without the provider and the voice switch on and a key, and
// asks for no take once the monthly budget is reached. The store is opened without the launch's
// saves, asset cleaning or copy resumption. Runs on the calling thread; the keyring, the
// provider and the length measurements are waited for on the worker pool.
namespace SelfTest {

struct DiagVoiceServices {
    ElevenLabsClient::KeySource key = ElevenLabsClient::keychainKeySource();
    std::shared_ptr<Clock> clock = Clock::system();
    // What a new take of the script costs, in US dollars: the voice-over panel's rule.
    std::function<double(const QString& script)> chargeUSD;
    // The shot at which a Close of so many seconds starts so that it ends with the film, none
    // without shots: the voice-over panel's rule.
    std::function<std::optional<int>(const Project&, RenderFormat, double closeSeconds)> closeShot;
};

// `listing`: a listing's id (upper-case UUID text) or part of its name, any case. Answers 1
// after a "FAILED: " line when it refuses or cannot save; otherwise 0, also when single parts
// failed.
int runDiagVoice(const QString& listing, const DiagVoiceServices& services);

}  // namespace SelfTest
