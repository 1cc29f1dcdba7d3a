/*
 * Turns a job's agent details into the timed closing segment of a film. segment takes its words
 * from title and its picture from logo, has RirivSting paint them, and adds the length and camera
 * move. An absent logo still gives a card, while a null painting gives none.
 */
#include "Services/Composition/Ririv/RirivStingCard.h"

#include "Services/Composition/Ririv/RirivSting.h"
#include "Support/ImageLoader.h"

namespace RirivStingCard {

namespace {

constexpr int kLogoPixels = 1000;
constexpr double kStartZoom = 1.06;

// Spaces and tabs only: a name is never split over lines on purpose, so newlines stay.
QString trimmedOfSpaces(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // isSpace matches line breaks as well, so they are excluded by hand.
    auto blank = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; };
    while (from < to && blank(text[from]))
        ++from;
    // Trimming stops at a line break, so spaces before a trailing one stay: " Ana \n" becomes "Ana
    // \n".
    while (to > from && blank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

}  // namespace

QString title(const RenderJob& job)
{
    // An agent whose name trims to nothing counts as no name, and the address is used.
    if (!job.agents.isEmpty())
        if (const QString name = trimmedOfSpaces(job.agents.front().name); !name.isEmpty())
            return name;
    return job.address;
}

QImage logo(const RenderJob& job)
{
    if (job.agents.isEmpty())
        return {};
    // Candidates are tried in order; one that fails to load or loads as null is passed over.
    for (const QString& candidate : job.agents.front().logoCandidates)
        if (auto loaded = ImageLoader::loadLogoImage(candidate, kLogoPixels); loaded && !loaded->isNull())
            return *loaded;
    return {};
}

std::optional<RenderSegment> segment(const RenderJob& job, const std::optional<QString>& callToAction,
                                     RirivHitTreatment treatment, QSize renderSize, double seconds)
{
    if (job.variant != RenderVariant::branded)
        return std::nullopt;
    const QImage image = RirivSting::image(title(job), callToAction, logo(job), treatment, job.theme, QSizeF(renderSize));
    if (image.isNull())
        return std::nullopt;
    RenderSegment card;
    card.image = image;
    card.duration = seconds;
    // Both keyframes keep the centre at 0.5, 0.5, so the move is a pure zoom from 1.06 down to
    // 1.0.
    card.cameraMove = CameraMove{CameraKeyframe{0.5, 0.5, kStartZoom}, CameraKeyframe{0.5, 0.5, 1.0}, MoveEasing::smooth};
    return card;
}

}  // namespace RirivStingCard
