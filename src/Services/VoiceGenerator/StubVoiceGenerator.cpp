/*
 * Answers narration requests with a synthesized tone, computed in memory, and ignores the stop
 * token. The script's length alone decides the audio, and both calls take their seconds from the
 * same function, so a take's word times stay inside its tone.
 */
#include "Services/VoiceGenerator/StubVoiceGenerator.h"

#include "Services/VoiceGenerator/MonoWav.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cmath>
#include <numbers>

namespace {

QByteArray toneWav(double seconds)
{
    const auto count = static_cast<size_t>(seconds * MonoWav::sampleRate);
    std::vector<qint16> samples(count);
    constexpr double tau = 2 * std::numbers::pi;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / MonoWav::sampleRate;
        // The swell factor runs from 0.2 to 1.0, so the value stays within 0.4 of zero.
        const double v = std::sin(tau * 160 * t * (1 + 0.02 * std::sin(tau * 5 * t))) * 0.4
            * (0.6 + 0.4 * std::sin(tau * 3 * t));
        samples[i] = MonoWav::sample(v, 30000);
    }
    return MonoWav::encode(samples);
}

}  // namespace

double StubVoiceGenerator::durationSeconds(const QString& script)
{
    // Counting graphemes lets an emoji or accented letter made of several code units count once;
    // 140 of them give 10 seconds.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, script);
    int characters = 0;
    while (finder.toNextBoundary() != -1)
        ++characters;
    const double seconds = characters / 14.0;
    return seconds >= 3 ? std::min(seconds, 30.0) : 3.0;
}

std::expected<QByteArray, MusicGeneratorError> StubVoiceGenerator::generate(const VoiceRequest& request,
                                                                            std::stop_token) const
{
    return toneWav(durationSeconds(request.script));
}

std::expected<VoiceTake, MusicGeneratorError> StubVoiceGenerator::generateWithTimings(const VoiceRequest& request,
                                                                                      std::stop_token) const
{
    const double seconds = durationSeconds(request.script);
    VoiceTake take{toneWav(seconds), std::nullopt};
    static const QRegularExpression blank(QStringLiteral("\\s+"));
    const QStringList pieces = request.script.split(blank, Qt::SkipEmptyParts);
    // A blank script leaves the words unset and never reaches the division below.
    if (pieces.isEmpty())
        return take;
    // Four words over 3 seconds get 0.75 each: the second runs from 0.75 to 1.35.
    const double share = seconds / pieces.size();
    QList<WordTiming> words;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        words.append({pieces[i], share * i, share * i + 0.8 * share});
    take.words = std::move(words);
    return take;
}
