/*
 * Turns a listing into the branded jobs of its films and judges the media those jobs read. films()
 * comes first: its result feeds missingFiles, introCardReads and stills, and the list from stills
 * goes on to smallStills. Absent files end in one error, while stills that exist are measured and
 * may end in one warning. Nothing is kept between calls, and a check with nothing to report
 * returns no finding.
 */
#include "Services/Preflight/PreflightMedia.h"

#include "Services/Composition/Cards/CardSpecs.h"
#include "Services/Composition/Job/RenderPipelineError.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Services/Composition/RenderPipeline.h"
#include "Support/MediaInspector.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>

namespace {

using Severity = PreflightFinding::Severity;

QString pixels(QSizeF size)
{
    return QStringLiteral("%1\u00D7%2").arg(qRound(size.width())).arg(qRound(size.height()));
}

// One photo found too small: its size and where it is enlarged the most.
struct Enlarged {
    QString name;
    QSizeF size;
    // The film and frame with the highest enlargement so far; its path is also the key by which
    // smallStills finds the photo again.
    PreflightMedia::Still worst;
    double times = 0;
};

// Two significant digits in the C locale: 2.46 reads "2.5" and 12.6 reads "13", with a decimal
// point whatever the user's language.
QString timesText(double times)
{
    return QLocale::c().toString(times, 'g', 2);
}

}  // namespace

namespace PreflightMedia {

QList<Film> films(const Project& project, const ProjectStore& store)
{
    const QList<RenderFormat> formats =
        project.renderFormats.isEmpty() ? QList<RenderFormat>{RenderFormat::horizontal16x9} : project.renderFormats;
    QList<Film> made;
    for (const RenderFormat format : formats)
        made.append({format, RenderJobFactory::brandedJob(project, store, format, false)});
    return made;
}

std::optional<PreflightFinding> missingFiles(const QList<Film>& films)
{
    // Which renderer a film goes to never depends on the clip back end for what it reads.
    QStringList paths;
    // A file read by two films is listed once, at its place in the first of them. The list keeps
    // that order, which a hash set would lose.
    for (const Film& film : films)
        for (const QString& path : RenderPipeline::missingFiles(film.job, film.format, false))
            if (!paths.contains(path))
                paths.append(path);
    if (paths.isEmpty())
        return std::nullopt;
    const QStringList names = RenderPipeline::fileNames(paths);
    // Singular or plural follows the names that fileNames returns, not the number of paths.
    const bool one = names.size() == 1;
    return PreflightFinding::make(
        Severity::error, QStringLiteral("Media"),
        one ? QStringLiteral("A file of the film is missing")
            : QStringLiteral("%1 files of the film are missing").arg(names.size()),
        RenderPipelineError::filesMissing(names).description(),
        one ? QStringLiteral("Find it on the Inventory tab, where its tile is marked missing.")
            : QStringLiteral("Find them on the Inventory tab, where their tiles are marked missing."),
        PreflightFinding::Tab::inventory);
}

QString introCardReads(const QList<Film>& films)
{
    // Lines of white space alone are dropped, so no separator dot stands beside an empty piece.
    // Without films the list stays empty and the "no text" sentence is returned.
    QStringList shown;
    if (!films.isEmpty())
        for (const QString& line : CardSpecs::introTexts(films.first().job))
            if (!line.trimmed().isEmpty())
                shown.append(line);
    if (shown.isEmpty())
        return QStringLiteral("The intro card will show no text.");
    return QStringLiteral("The intro card will read \u201C%1\u201D.").arg(shown.join(QStringLiteral(" \u00B7 ")));
}

QList<Still> stills(const QList<Film>& films)
{
    QList<Still> found;
    for (const Film& film : films) {
        const QSize frame = RenderJob::scaledSize(RenderJob::baseSize(film.format), film.job.renderScale);
        for (const RenderJob::Photo& shot : RenderPipeline::shotsRead(film.job, film.format, false)) {
            if (shot.kind != MediaKind::still || shot.path.isEmpty() || !QFileInfo::exists(shot.path))
                continue;
            // Equality covers path, format and frame: a photo shown twice in one film is kept
            // once, but one shown in two formats is kept for both, so that smallStills can find
            // the worse frame.
            const Still still{shot.path, film.format, frame};
            if (!found.contains(still))
                found.append(still);
        }
    }
    return found;
}

std::optional<PreflightFinding> smallStills(const QList<Still>& stills, const Measure& measure)
{
    // Calling an empty std::function throws, so the default reader is put in its place before the
    // loop.
    const Measure sizeOf = measure ? measure : [](const QString& path) {
        return MediaInspector::orientedSize({path, MediaKind::still});
    };
    // Failed measurements are stored as well, so an unreadable file shown in several films is
    // tried only once.
    QHash<QString, std::optional<QSizeF>> measured;
    QList<Enlarged> small;
    for (const Still& still : stills) {
        if (!measured.contains(still.path))
            measured.insert(still.path, sizeOf(still.path));
        const std::optional<QSizeF> size = measured.value(still.path);
        if (!size || size->width() <= 0 || size->height() <= 0)
            continue;
        // A photo fills its frame: the side that falls shorter sets how much it is enlarged.
        const double times = std::max(still.frame.width() / size->width(), still.frame.height() / size->height());
        // In a 1920×1080 frame an 800×600 photo gives 1920/800 = 2.4 and 1080/600 = 1.8; the
        // larger, 2.4, is over the limit and is reported. A 960×540 photo gives exactly 2 and
        // passes.
        if (times <= kMostEnlargement)
            continue;
        // Matched by full path, so two files of the same name in different folders stay separate
        // entries. On equal enlargement the film met first is kept.
        auto known = std::ranges::find(small, still.path, [](const Enlarged& e) { return e.worst.path; });
        if (known == small.end())
            small.append({QFileInfo(still.path).fileName(), *size, still, times});
        else if (times > known->times)
            *known = {known->name, *size, still, times};
    }
    if (small.isEmpty())
        return std::nullopt;
    if (small.size() == 1) {
        const Enlarged& e = small.first();
        return PreflightFinding::make(
            Severity::warning, QStringLiteral("Media"), QStringLiteral("%1 is too small for the film").arg(e.name),
            QStringLiteral("It is %1 pixels and fills the %2 frame of the %3 film, %4 times its size: it will look soft.")
                .arg(pixels(e.size), pixels(QSizeF(e.worst.frame)), enumLabel(e.worst.format), timesText(e.times)),
            QStringLiteral("Use a larger copy, or remove it on the Inventory tab."), PreflightFinding::Tab::inventory);
    }
    QStringList named;
    for (const Enlarged& e : small)
        named.append(QStringLiteral("%1 (%2, %3 times in the %4 film)")
                         .arg(e.name, pixels(e.size), timesText(e.times), enumLabel(e.worst.format)));
    // "More than twice" is written out in the text below, so it has to change together with
    // kMostEnlargement.
    return PreflightFinding::make(
        Severity::warning, QStringLiteral("Media"), QStringLiteral("%1 photos are too small for the film").arg(small.size()),
        QStringLiteral("Each fills its film's frame at more than twice its size and will look soft: %1.")
            .arg(named.join(QStringLiteral(", "))),
        QStringLiteral("Use larger copies, or remove them on the Inventory tab."), PreflightFinding::Tab::inventory);
}

}  // namespace PreflightMedia
