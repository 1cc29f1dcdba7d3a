/*
 * Synthesizes a test track from a length alone: samples() computes the waveform and generate()
 * wraps it as a WAV, ignoring prompt and stop token.
 */
#include "Services/MusicGenerator/StubMusicGenerator.h"

#include "Services/VoiceGenerator/MonoWav.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kBeatSeconds = 0.5;
constexpr double kKickSeconds = 0.12;
constexpr double kScale = 32000;

}  // namespace

std::vector<qint16> StubMusicGenerator::samples(int durationMs)
{
    const double rate = MonoWav::sampleRate;
    // Computed in floating point because the product would overflow an int: 600000 ms times 44100
    // does. 1500 ms gives 66150 samples.
    const auto count = durationMs > 0 ? static_cast<size_t>(double(durationMs) / 1000 * rate) : 0;
    std::vector<qint16> out(count);
    constexpr double tau = 2 * std::numbers::pi;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        double v = 0.1 * std::sin(tau * 220 * t) + 0.07 * std::sin(tau * 277.18 * t);
        // Time since the last beat, so every kick starts at phase zero without a click.
        const double c = std::fmod(t, kBeatSeconds);
        // By 0.12 seconds the decay is down to e^-3.6, about 0.03, so the cut is barely heard.
        if (c < kKickSeconds)
            v += 0.5 * std::exp(-30 * c) * std::sin(tau * 95 * c);
        out[i] = MonoWav::sample(v, kScale);
    }
    return out;
}

std::expected<QByteArray, MusicGeneratorError> StubMusicGenerator::generate(const MusicRequest& request,
                                                                            std::stop_token) const
{
    return MonoWav::encode(samples(request.durationMs));
}
