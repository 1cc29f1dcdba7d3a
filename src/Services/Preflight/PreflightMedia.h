#pragma once

#include "Models/Listing/PreflightFinding.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class ProjectStore;

// What the review learns from the films the listing's render would make: the files it would
// refuse to start without, the words of its intro card and the photos it would show enlarged
// beyond what they hold. Asked of the same jobs and the same checks as the render, so the review
// and the render cannot disagree.
namespace PreflightMedia {

// One film of the listing: its format and the branded job the render makes for it.
struct Film {
    RenderFormat format = RenderFormat::horizontal16x9;
    RenderJob job;
};

// The films of the listing's formats (16:9 when it names none), as the render sheet ticks them.
// Main thread: reads the store.
QList<Film> films(const Project& project, const ProjectStore& store);

// The render's refusal told before it: every file its films read that is not there, by name, each
// once, in film order. None when every file is there.
std::optional<PreflightFinding> missingFiles(const QList<Film>& films);

// "The intro card will read “…”." with the card's own lines of the first film.
QString introCardReads(const QList<Film>& films);

// A still a film shows, and the frame it fills there.
struct Still {
    QString path;
    RenderFormat format = RenderFormat::horizontal16x9;
    QSize frame;

    bool operator==(const Still&) const = default;
};

// The stills the films read, once per film; files that are not there are left to missingFiles.
QList<Still> stills(const QList<Film>& films);

// A photo filling a frame more than this many times its own size looks soft.
inline constexpr double kMostEnlargement = 2.0;

// The shown size of a file (orientation applied); none when it cannot be read.
using Measure = std::function<std::optional<QSizeF>(const QString& path)>;

// The photos that the films would enlarge more than kMostEnlargement times, each named once with
// its size and the frame where it is worst. Blocking: each file's header is read once, on a
// worker. The default measure reads the files' headers.
std::optional<PreflightFinding> smallStills(const QList<Still>& stills, const Measure& measure = {});

}  // namespace PreflightMedia
