/*
 * Works out how many seconds of film each stretch of narration can fill, and from that a word
 * count or a starting shot for the close. Shot numbers become times by adding up shot lengths in
 * lead, and the estimated film length marks the end. Each call reads the project afresh, so
 * results hold only until the listing changes.
 */
#include "Features/Inspector/Audio/NarrationTiming.h"

#include "Features/Inspector/Audio/NarrationParts.h"
#include "Models/Listing/Project.h"
#include "Services/Composition/Job/DurationEstimator.h"

#include <algorithm>
#include <cmath>

namespace NarrationTiming {

namespace {

double estimate(const Project& project, RenderFormat format)
{
    return DurationEstimator::estimatedSeconds(project, format, true);
}

struct TimedEntry {
    VORole role;
    double start;
};

}  // namespace

const VoiceoverConfig& laneVoiceover(const Project& project, RenderFormat format)
{
    return format == RenderFormat::horizontal16x9 ? project.horizontalVoiceover : project.verticalVoiceover;
}

double lead(const Project& project, RenderFormat format, int shot)
{
    const QList<ProjectPhoto> shots = project.media(format);
    const double fallback = project.style(format).clipDuration;
    // A negative shot gives 0 and one past the end gives the whole lane. With a 4 s clip length
    // and a second shot trimmed to 2.5 s, shot 2 starts at 6.5 s.
    const qsizetype n = std::clamp<qsizetype>(shot, 0, shots.size());
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i)
        sum += shots[i].clip.trimLength.value_or(fallback);
    return sum;
}

double narrationWindow(const Project& project, RenderFormat format)
{
    if (project.media(format).isEmpty())
        return 0;
    const FormatStyle& style = project.style(format);
    const double total = estimate(project, format);
    const VoiceoverConfig& vo = laneVoiceover(project, format);
    double window = 0;
    if (!vo.startAtShot) {
        window = total - lead(project, format, int(style.introAfterShot)) - style.cardDuration;
    } else {
        const int s = *vo.startAtShot;
        // The card takes time from the window only if it plays as a card and the narration starts
        // at or after its place. With a 60 s film, a lead of 8 s and a 3 s card, 49 s remain.
        const bool card = s >= style.introAfterShot && style.introPresentation == IntroPresentation::card;
        window = total - lead(project, format, s) - (card ? style.cardDuration : 0.0);
    }
    return std::max(window, 0.0);
}

QList<PartBudget> partSeconds(const Project& project, const VoiceoverConfig& vo, RenderFormat format)
{
    if (project.media(format).isEmpty())
        return {};
    const FormatStyle& style = project.style(format);
    const double total = estimate(project, format);
    QList<TimedEntry> entries;
    const double card = style.introPresentation == IntroPresentation::overTitle ? 0.0 : style.cardDuration;
    const int openingShot = vo.startAtShot.value_or(int(std::max<qint64>(style.introAfterShot, 0)));
    entries.append({VORole::opening, card + lead(project, format, openingShot)});
    for (const VOSection& section : vo.sections)
        entries.append({NarrationParts::roleOf(section.role), lead(project, format, section.startAtShot)});
    // Sections may be stored out of playing order. The stable sort leaves parts with equal starts
    // in their listed order, the opening first.
    std::ranges::stable_sort(entries, {}, &TimedEntry::start);
    QList<PartBudget> budgets;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // A part ends where the next begins, the last with the film: starts at 3, 15 and 40 in a
        // 60 s film give 12, 25 and 20 s. Because of the minimum, the budgets can add up to more
        // than the film.
        const double end = i + 1 < entries.size() ? entries[i + 1].start : total;
        budgets.append({entries[i].role, std::max(end - entries[i].start, shortestPart)});
    }
    return budgets;
}

int wordBudget(double seconds)
{
    // 20 s gives 42 words; 4 s gives 8, raised to 10.
    return std::clamp(int(std::round(seconds * 2.1)), 10, 130);
}

std::optional<int> closeAnchorShot(const Project& project, RenderFormat format, double closeSeconds)
{
    const QList<ProjectPhoto> shots = project.media(format);
    if (shots.isEmpty())
        return std::nullopt;
    const double target = estimate(project, format) - closeSeconds;
    const double fallback = project.style(format).clipDuration;
    double sum = 0;
    // The last shot stands if the summed lengths never reach the target.
    int shot = int(shots.size()) - 1;
    for (int i = 0; i < shots.size(); ++i) {
        sum += shots[i].clip.trimLength.value_or(shots[i].clipSeconds.value_or(fallback));
        // Picks the first shot whose end reaches the target. With eight 5 s shots, a 40 s estimate
        // and an 8 s close, the target is 32 s and shot 6, running from 30 to 35 s, is chosen. A
        // close longer than the film gives shot 0.
        if (sum >= target) {
            shot = i;
            break;
        }
    }
    return std::clamp(shot, 0, int(shots.size()) - 1);
}

}  // namespace NarrationTiming
