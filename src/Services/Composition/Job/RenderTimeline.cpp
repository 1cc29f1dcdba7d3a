/*
 * Lays segments on one clock and answers questions about any moment of it. The constructor fixes
 * start times, overlap, total length and flash width; the queries only read these, so they can be
 * called in any order. Visibility, flashes and caption spans are worked out separately from the
 * same start times.
 */
#include "Services/Composition/Job/RenderTimeline.h"

#include <algorithm>
#include <cmath>
#include <utility>

RenderTimeline::RenderTimeline(QList<RenderSegment> segments, double crossfade, TransitionStyle style)
    : m_segments(std::move(segments))
    , m_style(style)
{
    const bool hardCut = style == TransitionStyle::cut || style == TransitionStyle::flash;
    // Deliberately not clamped: a negative overlap leaves gaps, which some callers want.
    m_crossfade = hardCut ? 0 : crossfade;

    double t = 0;
    // Each segment starts one overlap before the previous one ends: two of 4.5 s with 0.6 s
    // overlap start at 0 and 3.9, and the film lasts 8.4 s.
    for (RenderSegment& segment : m_segments) {
        segment.startTime = t;
        t += segment.duration - m_crossfade;
    }
    // Taken from the last segment's end, because t has already lost an overlap that no following
    // segment uses.
    if (!m_segments.isEmpty())
        m_totalDuration = m_segments.last().startTime + m_segments.last().duration;
    // The flash is sized by the requested overlap even though the cut itself has none.
    m_flashWidth = style == TransitionStyle::flash && crossfade >= 0 ? crossfade : 0;
}

QList<RenderTimeline::Visible> RenderTimeline::visibleSegments(double time) const
{
    QList<Visible> visible;
    const double c = m_crossfade;
    const bool dip = m_style == TransitionStyle::dipToBlack;
    const auto count = m_segments.size();
    for (qsizetype i = 0; i < count; ++i) {
        const RenderSegment& segment = m_segments[i];
        const double start = segment.startTime;
        const double end = start + segment.duration;
        // The end is exclusive, so at a hard cut only the incoming segment shows.
        if (time < start || time >= end)
            continue;
        // Returning full opacity here also keeps a zero overlap out of the divisions below.
        if (c <= 0) {
            visible.append({int(i), 1.0});
            continue;
        }
        double alpha = 1;
        // The first segment has nothing before it and so never fades in.
        if (i > 0 && time < start + c) {
            const double p = (time - start) / c;
            if (m_style == TransitionStyle::crossfade)
                alpha = p;
            else if (dip)
                alpha = std::max(2 * p - 1, 0.0);
        }
        // A dip empties the frame before the next picture arrives; a crossfade lays the incoming
        // picture over a fully opaque outgoing one instead.
        if (dip && i < count - 1 && time > end - c) {
            // With a 0.6 s overlap, 0.15 s in gives q = 0.25 and half opacity; from 0.3 s on the
            // outgoing picture is gone, just as the incoming one starts to rise. At the midpoint
            // neither is listed.
            const double q = (time - (end - c)) / c;
            alpha *= std::max(1 - 2 * q, 0.0);
        }
        if (alpha > 0)
            visible.append({int(i), alpha});
    }
    return visible;
}

double RenderTimeline::whiteFlashAlpha(double time) const
{
    if (m_style != TransitionStyle::flash || m_flashWidth <= 0)
        return 0;
    for (qsizetype i = 1; i < m_segments.size(); ++i) {
        // Peaks at 0.9 on the cut and falls off linearly on both sides: with a width of 0.6, 0.3 s
        // away gives 0.45. Counting from 1 leaves the film's opening without a flash.
        const double b = std::abs(time - m_segments[i].startTime);
        if (b < m_flashWidth)
            return (1 - b / m_flashWidth) * 0.9;
    }
    return 0;
}

QList<RenderTimeline::OverlaySpan> RenderTimeline::overlaySpans() const
{
    QList<OverlaySpan> spans;
    const auto count = m_segments.size();
    qsizetype i = 0;
    while (i < count) {
        const RenderSegment& first = m_segments[i];
        if (first.overlay.isNull() || !first.overlayKey) {
            ++i;
            continue;
        }
        qsizetype last = i;
        // Only an unbroken run merges; a segment without an overlay or with another key ends it,
        // and the same key later opens a new span. Image and animation come from the run's first
        // segment.
        while (last + 1 < count && !m_segments[last + 1].overlay.isNull()
               && m_segments[last + 1].overlayKey == first.overlayKey)
            ++last;
        const RenderSegment& closing = m_segments[last];
        spans.append({first.overlay, first.startTime, closing.startTime + closing.duration, first.overlayKinetic});
        i = last + 1;
    }
    return spans;
}
