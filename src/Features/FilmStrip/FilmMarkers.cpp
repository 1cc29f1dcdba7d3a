/*
 * Places the intro and voice markers between a lane's shots, works out which shots each voice
 * covers, and moves the markers when they are dragged. Markers are not stored as shots: fixed ids
 * stand for them, while their positions live in the lane's style and voiceover settings.
 * markerPass reads those settings against the cut it is given; the move functions write them back
 * from a target shot's index. Section markers pair with voiceover sections by position.
 */
#include "Features/FilmStrip/FilmMarkers.h"

#include <algorithm>

namespace {

constexpr double silentSeconds = 0.1;
constexpr double overrunSeconds = 0.5;

struct Track {
    QUuid sentinel;
    int startShot = 0;
    QString path;
};

// Anchors before the shot at the index, or after the last shot when the index is past the end.
// With three shots, 2 gives before the third, 3 or more gives after it, and a negative index
// counts as 0. An empty film gives a default anchor.
MarkerAnchor anchorAt(const QList<ProjectPhoto>& film, qint64 index)
{
    const qint64 i = std::max<qint64>(index, 0);
    if (i < film.size())
        return MarkerAnchor::before(film[i].id);
    if (!film.isEmpty())
        return MarkerAnchor::after(film.last().id);
    return {};
}

// Gives -1 for an id that is no section marker, the main voice included; callers take a negative
// result as the main voice.
int sectionIndex(const QUuid& sentinel)
{
    return int(FilmMarkers::voSectionMarkerIDs().indexOf(sentinel));
}

}  // namespace

const QUuid& FilmMarkers::introMarkerID()
{
    static const QUuid id(QStringLiteral("00000000-0000-4000-8000-00000000C01D"));
    return id;
}

const QUuid& FilmMarkers::voMarkerID()
{
    static const QUuid id(QStringLiteral("00000000-0000-4000-8000-0000000000CE"));
    return id;
}

const QList<QUuid>& FilmMarkers::voSectionMarkerIDs()
{
    static const QList<QUuid> ids{QUuid(QStringLiteral("00000000-0000-4000-8000-0000000001CE")),
                                  QUuid(QStringLiteral("00000000-0000-4000-8000-0000000002CE"))};
    return ids;
}

bool FilmMarkers::isMarker(const QUuid& id)
{
    return id == introMarkerID() || id == voMarkerID() || voSectionMarkerIDs().contains(id);
}

const VoiceoverConfig& FilmMarkers::voiceover(const Project& project, RenderFormat format)
{
    // Every format other than horizontal16x9 shares the vertical voiceover, so an edit made
    // through one of them shows in the others.
    return format == RenderFormat::horizontal16x9 ? project.horizontalVoiceover : project.verticalVoiceover;
}

VoiceoverConfig& FilmMarkers::voiceover(Project& project, RenderFormat format)
{
    return format == RenderFormat::horizontal16x9 ? project.horizontalVoiceover : project.verticalVoiceover;
}

QStringList FilmMarkers::voTrackPaths(const Project& project, RenderFormat format)
{
    const VoiceoverConfig& vo = voiceover(project, format);
    QStringList paths;
    if (vo.trackPath)
        paths.append(*vo.trackPath);
    for (const VOSection& section : vo.sections)
        if (section.trackPath)
            paths.append(*section.trackPath);
    return paths;
}

int FilmMarkers::voEffectiveStartShot(const Project& project, RenderFormat format, int cutCount)
{
    const std::optional<int> own = voiceover(project, format).startAtShot;
    // Without a start of its own the voice follows the intro marker. The result is held to a real
    // shot: an intro after shot 5 in a film of four gives index 3, and an empty film gives 0.
    // Clamping happens in 64 bits, before the narrowing to int.
    const qint64 start = std::max<qint64>(own ? qint64(*own) : project.style(format).introAfterShot, 0);
    return int(std::min<qint64>(start, std::max(cutCount - 1, 0)));
}

// A set trim length wins over the clip's own length, and the style's clip duration stands in when
// neither is known.
double FilmMarkers::shotSeconds(const ProjectPhoto& shot, const FormatStyle& style)
{
    if (shot.clip.trimLength)
        return *shot.clip.trimLength;
    if (shot.clipSeconds)
        return *shot.clipSeconds;
    return style.clipDuration;
}

MarkerPass FilmMarkers::markerPass(const Project& project, RenderFormat format, const QList<ProjectPhoto>& cut,
                                   const QHash<QString, double>& voDurations)
{
    MarkerPass pass;
    const int n = int(cut.size());
    if (format == RenderFormat::ririv9x16 || format == RenderFormat::ping9x16 || n == 0)
        return pass;
    const FormatStyle& style = project.style(format);
    pass.intro = anchorAt(cut, style.introAfterShot);

    const VoiceoverConfig& vo = voiceover(project, format);
    QList<Track> tracks;
    if (vo.trackPath)
        tracks.append({voMarkerID(), voEffectiveStartShot(project, format, n), *vo.trackPath});
    // Stops at two because there are only two section ids, and p indexes both lists.
    for (int p = 0; p < std::min<int>(int(vo.sections.size()), 2); ++p) {
        const VOSection& section = vo.sections[p];
        // The clamp needs n - 1 to be at least 0, which the early return for an empty cut ensures.
        if (section.trackPath)
            tracks.append({voSectionMarkerIDs()[p], std::clamp(section.startAtShot, 0, n - 1), *section.trackPath});
    }
    for (const Track& track : tracks)
        pass.voices.append({track.sentinel, anchorAt(cut, track.startShot)});

    QList<Track> sorted = tracks;
    // Sorting lets each voice end where the next begins; being stable, it keeps the main voice
    // ahead of a section that starts at the same shot. The markers above were added in the
    // unsorted order.
    std::ranges::stable_sort(sorted, {}, &Track::startShot);
    for (qsizetype j = 0; j < sorted.size(); ++j) {
        const Track& track = sorted[j];
        // A track with no known duration counts as 0: it keeps its marker but covers no shots.
        const double length = voDurations.value(track.path, 0);
        if (length <= silentSeconds)
            continue;
        double remaining = length;
        const int roomEnd = j + 1 < sorted.size() ? sorted[j + 1].startShot : n;
        int last = track.startShot;
        // A 7 second voice over 3 second shots leaves 4, then 1, then -2, so it covers three
        // shots. A remainder of 0.1 seconds or less does not claim another shot.
        for (int s = track.startShot; s < std::min(roomEnd, n); ++s) {
            if (remaining <= silentSeconds)
                break;
            pass.coverage.insert(cut[s].id, true);
            remaining -= shotSeconds(cut[s], style);
            last = s;
        }
        // Too much voice is left when the room ends, so the last shot's entry turns to false. With
        // room for only two shots in that example, 1 second remains, more than 0.5, and the second
        // shot is marked.
        if (remaining > overrunSeconds && last >= 0 && last < n)
            pass.coverage.insert(cut[last].id, false);
    }
    return pass;
}

bool FilmMarkers::moveIntroMarker(Project& project, RenderFormat format, const QUuid& target)
{
    const QList<QUuid> ids = ProjectPhoto::ids(project.media(format));
    const qint64 i = ids.indexOf(target);
    if (i < 0)
        return false;
    FormatStyle style = project.style(format);
    const qint64 boundary = std::clamp<qint64>(style.introAfterShot, 0, ids.size());
    // The boundary counts the shots ahead of the marker, so the marker always passes the target.
    // With a boundary of 2, the shot at index 1 moves it to 1, and the shot at index 2 moves it to
    // 3.
    const qint64 moved = i < boundary ? i : i + 1;
    if (moved == boundary)
        return false;
    style.introAfterShot = moved;
    project.setStyle(style, format);
    return true;
}

bool FilmMarkers::moveVOMarker(Project& project, RenderFormat format, const QUuid& sentinel, const QUuid& target)
{
    const QList<QUuid> ids = ProjectPhoto::ids(project.media(format));
    const int i = int(ids.indexOf(target));
    if (i < 0)
        return false;
    VoiceoverConfig& vo = voiceover(project, format);
    const int k = sectionIndex(sentinel);
    if (k < 0) {
        // Compared with the effective start, so dropping the marker where it already shows does
        // not pin a voice that follows the intro.
        if (i == voEffectiveStartShot(project, format, int(ids.size())))
            return false;
        vo.startAtShot = i;
        return true;
    }
    // A section marker without a matching section moves nothing.
    if (k >= vo.sections.size() || vo.sections[k].startAtShot == i)
        return false;
    vo.sections[k].startAtShot = i;
    return true;
}

bool FilmMarkers::followIntro(Project& project, RenderFormat format)
{
    VoiceoverConfig& vo = voiceover(project, format);
    if (!vo.startAtShot)
        return false;
    // With no start of its own, voEffectiveStartShot falls back to the intro's position again.
    vo.startAtShot.reset();
    return true;
}

bool FilmMarkers::isMainVoice(const Project& project, RenderFormat format, const QUuid& sentinel)
{
    const int k = sectionIndex(sentinel);
    // A section marker beyond the existing sections counts as the main voice, which keeps the
    // section lookup in voiceTitle within range.
    return k < 0 || k >= voiceover(project, format).sections.size();
}

QString FilmMarkers::sectionDisplayName(const QString& role)
{
    if (role == QStringLiteral("opening"))
        return QStringLiteral("The Opening");
    if (role == QStringLiteral("close"))
        return QStringLiteral("The Close");
    // Any other role, an unknown one included, reads as the tour.
    return QStringLiteral("The Tour");
}

QString FilmMarkers::voiceTitle(const Project& project, RenderFormat format, const QUuid& sentinel)
{
    const VoiceoverConfig& vo = voiceover(project, format);
    const QString voice = QStringLiteral("VOICE");
    if (isMainVoice(project, format, sentinel))
        return vo.sections.isEmpty() ? voice : voice + QStringLiteral("\nOPENING");
    // A section with the role "close" gives VOICE and, on a second line, THE CLOSE.
    return voice + u'\n' + sectionDisplayName(vo.sections[sectionIndex(sentinel)].role).toUpper();
}
