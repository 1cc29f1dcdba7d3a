#include "Services/Composition/ClipPlanning/ClipGenerationRegistry.h"

// Placeholder until the registry is written: runs every generation in the caller's thread.
struct ClipGenerationRegistry::State {
    std::shared_ptr<Clock> clock;
};

ClipGenerationRegistry::ClipGenerationRegistry(std::shared_ptr<Clock> clock)
    : m_state(std::make_shared<State>(State{std::move(clock)}))
{
}

ClipGenerationRegistry::~ClipGenerationRegistry() = default;

ClipGenerationRegistry& ClipGenerationRegistry::shared()
{
    static ClipGenerationRegistry registry;
    return registry;
}

ClipGenerationRegistry::Outcome ClipGenerationRegistry::url(const QString&, Generate generate, std::stop_token stop)
{
    if (stop.stop_requested())
        return std::unexpected(VideoGeneratorError::of(VideoGeneratorError::Kind::cancelled));
    return generate(stop);
}
