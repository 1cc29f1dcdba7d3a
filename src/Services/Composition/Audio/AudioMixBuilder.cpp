/*
 * Works out which stretch of which file sounds when in the film, and how loud. addAudio places the
 * voice-overs first, in order of start, and gathers the stretches they cover into duck windows;
 * the music comes after because its ramps are derived from those windows. Times are rounded to
 * whole ticks on the way in, compared and added as integers, and turned back into seconds only
 * when a range, a ramp or the mix's duration is written.
 */
#include "Services/Composition/Audio/AudioMixBuilder.h"

#include "Platform/Media/MediaProbe.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole 1/600 s, so that every comparison below is exact.
using Ticks = qint64;

constexpr Ticks ticks(double seconds)
{
    return Ticks(std::llround(seconds * AudioMix::kTimescale));
}

double toSeconds(Ticks t)
{
    return double(t) / AudioMix::kTimescale;
}

// Multiplies the music's own level, so music at 0.5 drops to 0.11 under a voice.
constexpr float kDuckedFactor = 0.22f;
constexpr Ticks kVoiceFade = ticks(0.15);
constexpr Ticks kWindowMergeGap = ticks(1.2);
constexpr Ticks kLateMusicFadeIn = ticks(0.35);
constexpr Ticks kDuckRamp = ticks(0.6);
constexpr Ticks kHeadFadeIn = ticks(0.7);
constexpr Ticks kEndFade = ticks(2.5);
// Six ticks; a ramp of that length or less is dropped.
constexpr Ticks kShortestRamp = ticks(0.01);
constexpr Ticks kShortestLoopPass = ticks(4);

struct Entry {
    QString path;
    double start = 0;
};

// A stretch of film covered by voice. In the finished list the windows are in time order, each
// starting more than kWindowMergeGap after the one before ends.
struct DuckWindow {
    Ticks start = 0;
    Ticks end = 0;
};

// What the mix needs to know of a file: None when it has no sound.
std::expected<std::optional<Ticks>, MediaError> soundLength(const QString& path)
{
    auto info = Media::probe(path);
    if (!info)
        return std::unexpected(info.error());
    const MediaStreamInfo* audio = info->firstAudio();
    if (!audio)
        return std::optional<Ticks>();
    // The stream's own duration is used only when the file states none above zero.
    const double seconds = info->durationSeconds > 0 ? info->durationSeconds : audio->durationSeconds;
    return std::optional<Ticks>(std::max<Ticks>(0, ticks(seconds)));
}

// The middle value is the position in the file: every range plays from the file's beginning.
AudioMix::Range range(Ticks filmStart, Ticks length)
{
    return {toSeconds(filmStart), 0, toSeconds(length)};
}

// The music's ramps: each starts no earlier than the end of the one before, is cut at the
// film's end, and is not made at all when it would be too short to hear.
class RampWriter {
public:
    RampWriter(QList<AudioMix::Ramp>& ramps, Ticks filmLength)
        : m_ramps(ramps), m_filmLength(filmLength)
    {
    }

    void add(float from, float to, Ticks notBefore, Ticks length)
    {
        // A ramp that is pushed later keeps its length, so its end moves too unless the film's end
        // cuts it.
        const Ticks start = std::max(notBefore, m_end);
        const Ticks end = std::min(start + length, m_filmLength);
        // The difference is negative when the start lies past the film's end. A dropped ramp
        // leaves m_end alone and so does not delay the next one.
        if (end - start <= kShortestRamp)
            return;
        m_ramps.append({toSeconds(start), toSeconds(end), from, to});
        m_end = end;
    }

private:
    QList<AudioMix::Ramp>& m_ramps;
    Ticks m_filmLength;
    Ticks m_end = 0;
};

QList<Entry> voiceoverEntries(const FilmSound& sound)
{
    QList<Entry> entries;
    if (sound.voiceoverPath)
        entries.append({*sound.voiceoverPath, sound.voiceoverStart});
    for (const ExtraVoiceover& extra : sound.extraVoiceovers)
        entries.append({extra.path, extra.start});
    // Windows are merged by looking at the last one only, which needs ascending starts. Being
    // stable, the sort keeps the main voice-over ahead of an extra with the same start.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.start < b.start; });
    return entries;
}

void addVoiceRamps(AudioMix::Track& track, Ticks start, Ticks end, Ticks filmLength, float level)
{
    Ticks fadeInEnd = 0;
    const Ticks inStart = std::max<Ticks>(start, 0);
    const Ticks inEnd = std::min(inStart + kVoiceFade, filmLength);
    if (inEnd - inStart > kShortestRamp) {
        track.ramps.append({toSeconds(inStart), toSeconds(inEnd), 0, level});
        fadeInEnd = inEnd;
    }
    // The fade-out waits for the fade-in to finish, so the two ramps do not overlap.
    const Ticks outStart = std::max(end - kVoiceFade, fadeInEnd);
    const Ticks outEnd = std::min(outStart + kVoiceFade, filmLength);
    if (outEnd - outStart > kShortestRamp)
        track.ramps.append({toSeconds(outStart), toSeconds(outEnd), level, 0});
}

// Writes the music's level from start to end as a chain of ramps. They must be added in film
// order, since RampWriter pushes a ramp past the previous one's end, and each begins at the level
// the last one was meant to reach.
void addMusicRamps(AudioMix::Track& music, const QList<DuckWindow>& windows, bool duck, double musicStart,
                   Ticks filmLength, float level)
{
    const float ducked = level * kDuckedFactor;
    const bool ducking = duck && !windows.isEmpty();
    const Ticks s = ticks(musicStart);
    const Ticks t = filmLength;
    RampWriter ramps(music.ramps, filmLength);
    const Ticks first = ducking ? windows.first().start : 0;
    // True when the first voice comes too soon for a full fade-in followed by a full duck. With
    // music from 2 s the limit is 2.95 s: a voice at 2.5 s makes the music rise straight to the
    // ducked level.
    const bool duckedAtOnce = ducking && first <= s + kLateMusicFadeIn + kDuckRamp;

    if (musicStart > 0)
        ramps.add(0, duckedAtOnce ? ducked : level, std::max<Ticks>(s, 0), kLateMusicFadeIn);
    if (!ducking) {
        if (musicStart <= 0)
            ramps.add(0, level, 0, kHeadFadeIn);
        // In a film of 2 s this asks for a start at -0.5 s, is pushed to 0.7 s behind the head
        // fade and cut at 2 s, yet still runs down to 0.
        ramps.add(level, 0, t - kEndFade, kEndFade);
        return;
    }
    if (musicStart > 0 && !duckedAtOnce)
        ramps.add(level, ducked, std::max(s + kLateMusicFadeIn, first - kDuckRamp), kDuckRamp);
    if (musicStart <= 0 && first > kHeadFadeIn) {
        ramps.add(0, level, 0, kHeadFadeIn);
        // The duck aims to be complete as the voice begins, but yields to the head fade: for a
        // voice at 1 s it runs from 0.7 to 1.3 s instead of from 0.4 to 1 s.
        ramps.add(level, ducked, std::max(kHeadFadeIn, first - kDuckRamp), kDuckRamp);
    }
    if (musicStart <= 0 && first <= kHeadFadeIn)
        ramps.add(0, ducked, 0, kDuckRamp);
    for (qsizetype i = 1; i < windows.size(); ++i) {
        const DuckWindow& a = windows.at(i - 1);
        const DuckWindow& b = windows.at(i);
        // The music swells only in gaps longer than 1.8 s, enough for both ramps and over 0.6 s at
        // full level between them. After a window ending at 10 s, one starting at 12 s gets a
        // swell (11.2 < 11.4); one at 11.7 s does not, and the music stays ducked.
        if (a.end + kWindowMergeGap < b.start - kDuckRamp) {
            ramps.add(ducked, level, a.end, kDuckRamp);
            ramps.add(level, ducked, b.start - kDuckRamp, kDuckRamp);
        }
    }
    const Ticks last = windows.last().end;
    // Without room to swell before the end fade, the music fades out from the ducked level. In a
    // 20 s film whose last voice ends at 18 s, that fade starts at 17.5 s, still under the voice.
    if (last + kDuckRamp < t - kEndFade) {
        ramps.add(ducked, level, last, kDuckRamp);
        ramps.add(level, 0, t - kEndFade, kEndFade);
    } else {
        ramps.add(ducked, 0, t - kEndFade, kEndFade);
    }
}

}  // namespace

namespace AudioMixBuilder {

std::expected<std::optional<AudioMix>, MediaError> addAudio(double videoDuration, const FilmSound& sound,
                                                            double musicStart)
{
    const Ticks filmLength = ticks(videoDuration);
    const float voiceLevel = float(std::clamp(sound.voiceoverVolume, 0.0, 1.0));
    AudioMix mix;
    mix.duration = toSeconds(filmLength);
    QList<DuckWindow> windows;

    for (const Entry& entry : voiceoverEntries(sound)) {
        auto length = soundLength(entry.path);
        if (!length)
            return std::unexpected(length.error());
        if (!*length)
            continue;
        const Ticks start = std::max<Ticks>(ticks(entry.start), 0);
        // Cuts the voice at the film's end: 5 s of voice placed at 28 s in a 30 s film keeps 2 s.
        // A start at or past the end gives 0 and is skipped below.
        const Ticks placed = std::min(**length, std::max<Ticks>(0, filmLength - start));
        if (placed <= 0)
            continue;
        const Ticks end = start + placed;
        AudioMix::Track track{AudioMix::Kind::voiceover, entry.path, {range(start, placed)}, {}};
        addVoiceRamps(track, start, end, filmLength, voiceLevel);
        mix.tracks.append(track);
        // The larger end is kept because a short voice can lie wholly inside a longer one that
        // began earlier.
        if (!windows.isEmpty() && start <= windows.last().end + kWindowMergeGap)
            windows.last().end = std::max(windows.last().end, end);
        else
            windows.append({start, end});
    }

    if (sound.musicPath) {
        auto length = soundLength(*sound.musicPath);
        if (!length)
            return std::unexpected(length.error());
        if (*length) {
            AudioMix::Track music{AudioMix::Kind::music, *sound.musicPath, {}, {}};
            // A file of no length cannot move the cursor on: it is placed nowhere.
            Ticks cursor = std::max<Ticks>(ticks(musicStart), 0);
            for (bool firstPass = true; cursor < filmLength; firstPass = false) {
                const Ticks remaining = filmLength - cursor;
                // A repeat is not begun for less than 4 s: 30 s of music fills a 70 s film as 30,
                // 30 and 10 s, but in a 63 s film it stops after two passes. The first pass is
                // exempt, so very short films still get music.
                if (!firstPass && remaining < kShortestLoopPass)
                    break;
                const Ticks pass = std::min(**length, remaining);
                if (pass <= 0)
                    break;
                music.ranges.append(range(cursor, pass));
                cursor += pass;
            }
            // The ramps are in film time and span all passes, so the level does not restart when
            // the music loops.
            addMusicRamps(music, windows, sound.duckMusic, musicStart, filmLength,
                          float(std::clamp(sound.musicVolume, 0.0, 1.0)));
            mix.tracks.append(music);
        }
    }

    if (mix.tracks.isEmpty())
        return std::optional<AudioMix>();
    return std::optional<AudioMix>(std::move(mix));
}

}  // namespace AudioMixBuilder
