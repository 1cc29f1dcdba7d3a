#pragma once

#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <utility>

// Where a marker tile stands in the film strip: directly before or after one shot, or nowhere.
struct MarkerAnchor {
    enum class Kind { none, before, after };
    Kind kind = Kind::none;
    QUuid shot;

    static MarkerAnchor before(const QUuid& id) { return {Kind::before, id}; }
    static MarkerAnchor after(const QUuid& id) { return {Kind::after, id}; }
    bool operator==(const MarkerAnchor&) const = default;
};

// Where the intro card and the narration tracks of one lane stand among the film's shots, and
// which shots the narration plays over: true for a covered shot, false for the shot where a
// track runs out of room, no entry for a shot no track reaches.
struct MarkerPass {
    MarkerAnchor intro;
    QList<std::pair<QUuid, MarkerAnchor>> voices;  // sentinel, anchor: main track, section 0, section 1
    QHash<QUuid, bool> coverage;
};

// The marker tiles of the film strip, their fixed ids and the two moves a marker drag makes.
// Pure functions of the listing; nothing here touches files or widgets.
namespace FilmMarkers {

// Fixed ids under which marker tiles take part in drags, alongside the shots' media ids.
const QUuid& introMarkerID();
const QUuid& voMarkerID();
// Sections 0 and 1 of the lane's voice-over; later sections never get a marker.
const QList<QUuid>& voSectionMarkerIDs();
bool isMarker(const QUuid& id);

// The lane's voice-over: the horizontal one for 16:9, the vertical one for every other format.
const VoiceoverConfig& voiceover(const Project& project, RenderFormat format);
VoiceoverConfig& voiceover(Project& project, RenderFormat format);

// The lane's narration files: the main track's, then every section's that has one.
QStringList voTrackPaths(const Project& project, RenderFormat format);
// The film index at which the main narration starts: its own start, else the intro boundary,
// clamped into the film.
int voEffectiveStartShot(const Project& project, RenderFormat format, int cutCount);
// Seconds a shot lasts in the coverage walk: its trim length, else its clip length, else the
// lane style's clip duration.
double shotSeconds(const ProjectPhoto& shot, const FormatStyle& style);

MarkerPass markerPass(const Project& project, RenderFormat format, const QList<ProjectPhoto>& cut,
                      const QHash<QString, double>& voDurations);

// Moves the intro boundary in front of or behind the entered shot; false when nothing changed
// (target not a shot of the film, or the boundary already there).
bool moveIntroMarker(Project& project, RenderFormat format, const QUuid& target);
// Makes the main narration or a section start at the entered shot; false when nothing changed.
bool moveVOMarker(Project& project, RenderFormat format, const QUuid& sentinel, const QUuid& target);
// The main narration follows the intro again; false when it already did.
bool followIntro(Project& project, RenderFormat format);

// The text under a voice-over chip's icon: "VOICE", "VOICE\nOPENING" or "VOICE\nTHE TOUR"….
QString voiceTitle(const Project& project, RenderFormat format, const QUuid& sentinel);
// Whether the sentinel is the main voice-over chip (the one with "Follow the Intro").
bool isMainVoice(const Project& project, RenderFormat format, const QUuid& sentinel);
// "The Opening", "The Close", else "The Tour".
QString sectionDisplayName(const QString& role);

}  // namespace FilmMarkers
