/*
 * Counts a project's media by kind and picks one of four row summaries from the counts: empty,
 * stills only, videos only or mixed. Whatever is not of video kind counts as a still.
 */
#include "Features/ProjectLibrary/MediaSummary.h"

#include "Features/Shared/SignalColors.h"
#include "Models/Listing/Project.h"

#include <algorithm>

namespace {

QString counted(qsizetype count, const QString& noun)
{
    // The plural is a bare "s" for any count but 1, so 1 gives "1 photo" and 12 gives "12 photos";
    // a noun with another plural would come out wrong.
    return QStringLiteral("%1 %2%3").arg(count).arg(noun, count == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

MediaSummary MediaSummary::of(const Project& project)
{
    const qsizetype total = project.photos.size();
    const qsizetype videos = std::ranges::count(project.photos, MediaKind::video, &ProjectPhoto::kind);
    const qsizetype stills = total - videos;
    const QString photoWord = QStringLiteral("photo");
    const QString videoWord = QStringLiteral("video");
    // Tested first because an empty project also has no videos and would otherwise read "0
    // photos".
    if (total == 0)
        return {LibraryGlyph::Kind::emptySquare, secondary(), QStringLiteral("Empty"), QStringLiteral("No media")};
    if (videos == 0)
        return {LibraryGlyph::Kind::photo, blue(), counted(stills, photoWord), QStringLiteral("Photos")};
    if (stills == 0)
        return {LibraryGlyph::Kind::video, purple(), counted(videos, videoWord), QStringLiteral("Video clips")};
    // Both counts are above zero here: 14 entries with 2 videos read "12 photos · 2 videos".
    return {LibraryGlyph::Kind::photoStack, teal(),
            counted(stills, photoWord) + QStringLiteral(" \u00B7 ") + counted(videos, videoWord),
            QStringLiteral("Photos + video")};
}

QColor MediaSummary::secondary() { return QColor(235, 235, 245, 153); }
QColor MediaSummary::blue() { return QColor(10, 132, 255); }
QColor MediaSummary::purple() { return SignalColors::purple(); }
QColor MediaSummary::teal() { return QColor(64, 200, 224); }
