#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Listing/WordTiming.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderedTextSpan.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// The texts a film carries over its picture, drawn once each and timed on the film's clock:
// the voice-over's spoken captions, the Ping style's headline texts, and each shot's own overlay
// caption with the key that joins consecutive shots showing the same one. Nothing is kept
// between calls.
namespace TextSpans {

// The time a Ping text is shown, seconds on the film's clock.
struct PingWindow {
    double start = 0;
    double end = 0;
    bool operator==(const PingWindow&) const = default;
};

// The spoken captions of one voice-over track that starts `offset` seconds into the film. A
// phrase that recurs within the track is drawn once.
QList<RenderedTextSpan> renderSpans(const QList<WordTiming>& words, double offset, const RenderJob& job,
                                    const QSizeF& renderSize);

// The main voice-over's captions; none without a voice-over file or its word timings.
QList<RenderedTextSpan> spokenCaptionSpans(const RenderJob& job, const QSizeF& renderSize, double voiceoverStart);

// Equal slots of the film, 0.1 s apart at each seam, a 0.15 s lead-in, the last held to 0.1 s
// before the end; none for a film of a second or less.
QList<PingWindow> pingTextWindows(double total, qsizetype count);

// Blank texts keep their window empty.
QList<RenderedTextSpan> pingTextSpans(const QList<QString>& texts, double total, const BrandingTheme& theme,
                                      const QSizeF& renderSize);

// Every timed text of a film: the main captions, the extra tracks' captions (track i starts at
// sectionStarts[i]; a track without a start gets none) and the Ping texts.
QList<RenderedTextSpan> writerTextSpans(const RenderJob& job, const QSizeF& renderSize, double voiceoverStart,
                                        const QList<double>& sectionStarts, double total);

// The shot's caption in the job's caption style; null for an unbranded job or a blank text.
QImage overlayImage(const RenderJob::Photo& photo, const RenderJob& job, const QSizeF& renderSize);

// The trimmed text and subtitle joined by U+0001; none for a blank text. Independent of the
// variant, so unbranded shots still group as their branded twins do.
std::optional<QString> overlayKey(const RenderJob::Photo& photo);

}  // namespace TextSpans
