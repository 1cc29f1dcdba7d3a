/*
 * Turns a job's texts into images, the timed ones paired with the seconds at which they start and
 * end. writerTextSpans gathers those: renderSpans handles the main voice-over and then the extra
 * tracks, and pingTextSpans places the headline texts in the windows from pingTextWindows. Spans
 * are appended source by source, so the list as a whole is not sorted by time, and spans of
 * different sources may overlap. overlayImage and overlayKey stand apart from that path: they look
 * at a single photo and give an untimed picture and a key to compare.
 */
#include "Services/Composition/Cards/TextSpans.h"

#include "Services/Composition/Cards/OverlayRenderer.h"
#include "Services/Composition/Cards/RirivHitText.h"
#include "Support/SpokenCaptions.h"

#include <QHash>

namespace TextSpans {

namespace {

// Only spaces and tabs: an overlay text of line breaks alone is still handed to the renderer.
bool blankOfSpacesAndTabs(const QString& text)
{
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

}  // namespace

QList<RenderedTextSpan> renderSpans(const QList<WordTiming>& words, double offset, const RenderJob& job,
                                    const QSizeF& renderSize)
{
    QList<RenderedTextSpan> rendered;
    // Lives for one call, so a phrase spoken in two tracks is drawn once for each. A null image is
    // not stored: its span is dropped, and the phrase is tried again if it recurs.
    QHash<QString, QImage> drawn;
    for (const TimedTextSpan& span : SpokenCaptions::spans(words, offset)) {
        QImage image = drawn.value(span.text);
        if (image.isNull()) {
            image = OverlayRenderer::spokenCaption(span.text, job.theme, renderSize);
            if (image.isNull())
                continue;
            drawn.insert(span.text, image);
        }
        rendered.append({image, span.start, span.end});
    }
    return rendered;
}

QList<RenderedTextSpan> spokenCaptionSpans(const RenderJob& job, const QSizeF& renderSize, double voiceoverStart)
{
    if (!job.voiceoverPath || !job.voiceWords || job.voiceWords->isEmpty())
        return {};
    return renderSpans(*job.voiceWords, voiceoverStart, job, renderSize);
}

QList<PingWindow> pingTextWindows(double total, qsizetype count)
{
    // Written as a negation so that a NaN total is turned away too.
    if (!(total > 1) || count < 1)
        return {};
    const double slot = total / double(count);
    QList<PingWindow> windows;
    for (qsizetype i = 0; i < count; ++i) {
        // For 10 s and 4 texts the slot is 2.5 s, giving 0.15–2.5, 2.6–5, 5.1–7.5 and 7.6–9.9.
        const double start = double(i) * slot + (i == 0 ? 0.15 : 0.1);
        const double end = i == count - 1 ? total - 0.1 : double(i + 1) * slot;
        windows.append({start, end});
    }
    return windows;
}

QList<RenderedTextSpan> pingTextSpans(const QList<QString>& texts, double total, const BrandingTheme& theme,
                                      const QSizeF& renderSize)
{
    const QList<PingWindow> windows = pingTextWindows(total, texts.size());
    QList<RenderedTextSpan> spans;
    // A film too short for windows gives an empty list here, whatever the number of texts, so the
    // smaller count bounds the index.
    for (qsizetype i = 0; i < std::min(texts.size(), windows.size()); ++i) {
        const QString text = texts[i].trimmed();
        if (text.isEmpty())
            continue;
        const QImage image = RirivHitText::editorial(text.toUpper(), std::nullopt, theme, renderSize, false);
        if (!image.isNull())
            spans.append({image, windows[i].start, windows[i].end});
    }
    return spans;
}

QList<RenderedTextSpan> writerTextSpans(const RenderJob& job, const QSizeF& renderSize, double voiceoverStart,
                                        const QList<double>& sectionStarts, double total)
{
    QList<RenderedTextSpan> spans = spokenCaptionSpans(job, renderSize, voiceoverStart);
    for (qsizetype i = 0; i < job.voSections.size() && i < sectionStarts.size(); ++i) {
        const auto& words = job.voSections[i].words;
        if (words && !words->isEmpty())
            spans.append(renderSpans(*words, sectionStarts[i], job, renderSize));
    }
    if (job.pingTexts)
        spans.append(pingTextSpans(*job.pingTexts, total, job.theme, renderSize));
    return spans;
}

QImage overlayImage(const RenderJob::Photo& photo, const RenderJob& job, const QSizeF& renderSize)
{
    if (job.variant == RenderVariant::unbranded || !photo.overlayText || blankOfSpacesAndTabs(*photo.overlayText))
        return {};
    return job.captionStyle == CaptionStyle::sceneCaption
        ? OverlayRenderer::sceneCaption(*photo.overlayText, photo.overlaySubtitle, job.theme, renderSize)
        : OverlayRenderer::lowerThird(*photo.overlayText, photo.overlaySubtitle, job.theme, renderSize);
}

std::optional<QString> overlayKey(const RenderJob::Photo& photo)
{
    if (!photo.overlayText)
        return std::nullopt;
    const QString text = photo.overlayText->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The separator keeps different pairs apart: "ab" with "c" and "a" with "bc" would otherwise
    // share a key. A missing subtitle and a blank one give the same key.
    return text + QChar(0x0001) + photo.overlaySubtitle.value_or(QString()).trimmed();
}

}  // namespace TextSpans
