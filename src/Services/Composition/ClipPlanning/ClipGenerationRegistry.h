#pragma once

#include "Platform/Clock.h"
#include "Services/VideoGenerator/VideoGeneratorError.h"

#include <QString>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

// At most one generation of an AI clip per cache key in the whole process. The first request
// for a key starts its generation on a thread of its own; every request for the key made while
// it runs waits for the same outcome instead of paying for a second one. A request that is
// stopped returns at once without stopping the generation for the others; the generation
// itself is stopped only when a stopped request leaves it without waiters within the first
// `cancelWindow` after it started, since by then little has been paid for.
class ClipGenerationRegistry {
public:
    // The clip's file, or why it could not be made.
    using Outcome = std::expected<QString, VideoGeneratorError>;
    // Makes the clip; runs on the generation's own thread with the generation's stop token. It
    // may outlive the request that passed it (a stopped request returns while its generation
    // runs on), so it owns what it uses and refers to nothing on the requester's stack.
    using Generate = std::function<Outcome(std::stop_token)>;

    static constexpr std::chrono::seconds cancelWindow{10};

    explicit ClipGenerationRegistry(std::shared_ptr<Clock> clock = Clock::system());
    // Stops the generations still running and waits for them.
    ~ClipGenerationRegistry();
    ClipGenerationRegistry(const ClipGenerationRegistry&) = delete;
    ClipGenerationRegistry& operator=(const ClipGenerationRegistry&) = delete;

    static ClipGenerationRegistry& shared();

    // Blocks until the key's generation ends or `stop` is requested (then: a cancelled error).
    // `generate` runs only when no generation of the key is in flight; otherwise it is dropped.
    // A request already stopped on entry starts and joins nothing.
    Outcome url(const QString& key, Generate generate, std::stop_token stop = {});

    // How many requests wait for the key's generation now (0 once all have gone, while it still
    // runs); none when no generation of the key is in flight.
    std::optional<int> waiters(const QString& key) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
