/*
 * Turns one clip's edit settings into a list of constant-rate segments and walks that list to
 * convert between edited and source time. playbackSegments picks the model: active sections go to
 * SpeedMath, otherwise segments() applies the ramp and the constant speed. editedDuration sums the
 * list, sourceTime walks it by seconds on screen and editedTime by position. With an extension
 * these three bypass the list and treat the window as playing at 1x. For a reversed spec without
 * one, segments count from the window's end, so both mappings flip positions with we minus the
 * value.
 */
#include "Models/Listing/TrimPreview.h"

#include "Models/Listing/SpeedMath.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace TrimPreview {

namespace {

// segments() keeps a stretch only if it is longer than this both in source seconds and on screen.
constexpr double minPiece = 0.0005;
constexpr int rampSlices = 24;

// Not-a-number and anything below 0.25, zero included, become 0.25, so dividing by the result is
// always possible.
double clampedSpeed(double speed)
{
    if (std::isnan(speed) || speed < 0.25)
        return 0.25;
    return std::min(speed, 4.0);
}

bool rampCounts(const std::optional<SpeedRamp>& ramp)
{
    return ramp && ramp->rate > 1.0001 && ramp->startSec < ramp->endSec;
}

// Sections all within 0.001 of 1x count as absent, which lets the ramp and constant speed apply
// instead.
bool sectionsActive(const QList<SpeedSection>& sections)
{
    return std::any_of(sections.cbegin(), sections.cend(),
                       [](const SpeedSection& s) { return std::abs(s.rate - 1) > 0.001; });
}

void appendPiece(QList<Segment>& out, double a, double b, double onScreen)
{
    if (b - a > minPiece && onScreen > minPiece)
        out.append(Segment{a, b, onScreen});
}

QList<Segment> fromPieces(const QList<SpeedMath::Piece>& pieces)
{
    QList<Segment> out;
    out.reserve(pieces.size());
    for (const SpeedMath::Piece& p : pieces)
        out.append(Segment{p.s0, p.s1, p.onScreen});
    return out;
}

// Shortest text that reads back to the same double; whole numbers keep a ".0".
QString number(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = error == std::errc() ? QString::fromLatin1(buffer, int(end - buffer)) : QString::number(value);
    // 2 becomes "2.0", while exponent forms such as "1e+30", infinities and NaN stay as they are.
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

}  // namespace

QList<Segment> segments(double ws, double we, const std::optional<SpeedRamp>& ramp, double speed)
{
    const double s = clampedSpeed(speed);
    const double len = we - ws;
    QList<Segment> out;
    if (!rampCounts(ramp)) {
        if (len > minPiece && len / s > minPiece)
            out.append(Segment{ws, we, len / s});
        return out;
    }
    const double lo = std::min(we, std::max(ws, ramp->startSec));
    const double hi = std::min(we, std::max(ramp->endSec, lo));
    const double d = hi - lo;
    // At most half the region, so the two eases can meet but never overlap.
    const double e = std::min(d / 2, std::max(ramp->easeSec, 0.0));
    const double r = ramp->rate;
    if (lo - ws > minPiece && (lo - ws) / s > minPiece)
        out.append(Segment{ws, lo, (lo - ws) / s});
    if (lo < hi) {
        for (int i = 0; i < rampSlices; ++i) {
            const double u = lo + d * i / rampSlices;
            const double v = lo + d * (i + 1) / rampSlices;
            // Each slice plays at the rate found at its midpoint. For a ramp from 2 to 8 at rate 2
            // with ease 1, slices are 0.25 s long; the first has its midpoint at 2.125, so w is
            // 1.125 and at speed 1 it lasts about 0.222 s.
            const double m = (u + v) / 2;
            double w = r;
            if (e > 0 && m < lo + e)
                w = (r - 1) * (m - lo) / e + 1;
            else if (e > 0 && m > hi - e)
                w = (r - 1) * (hi - m) / e + 1;
            appendPiece(out, u, v, (v - u) / (s * w));
        }
    }
    if (we - hi > minPiece && (we - hi) / s > minPiece)
        out.append(Segment{hi, we, (we - hi) / s});
    return out;
}

QList<Segment> playbackSegments(const Spec& spec)
{
    const double ws = spec.windowStart;
    const double we = spec.windowEnd;
    const double len = we - ws;
    const bool backwards = spec.reversed && spec.extend == ClipExtendMode::none;
    // Active sections win outright: neither the ramp nor the constant speed is consulted.
    if (sectionsActive(spec.sections)) {
        if (!backwards)
            return fromPieces(SpeedMath::pieces(ws, we, spec.sections));
        QList<SpeedSection> mirrored = SpeedMath::mirrored(spec.sections, ws, we);
        // mirrored() answers in window coordinates; subtracting ws moves the sections into the
        // reversed frame, which starts at 0.
        for (SpeedSection& section : mirrored)
            section.startSec -= ws;
        return fromPieces(SpeedMath::pieces(0, std::max(len, 0.0), mirrored));
    }
    if (backwards) {
        std::optional<SpeedRamp> ramp;
        if (spec.ramp) {
            // Clamped first, then reflected: in a window from 10 to 20, a ramp from 12 to 15
            // becomes 5 to 8.
            const double cs = std::min(we, std::max(ws, spec.ramp->startSec));
            const double ce = std::min(we, std::max(cs, spec.ramp->endSec));
            ramp = SpeedRamp{we - ce, we - cs, spec.ramp->rate, spec.ramp->easeSec};
        }
        return segments(0, std::max(len, 0.0), ramp, spec.speed);
    }
    return segments(ws, we, spec.ramp, spec.speed);
}

double editedDuration(const Spec& spec)
{
    // An extension fixes the length outright; the freeze tail counts only without one.
    if (spec.extend != ClipExtendMode::none)
        return std::max(spec.extendTarget, 0.0);
    double total = 0;
    for (const Segment& segment : playbackSegments(spec))
        total += segment.onScreen;
    return total + std::max(spec.freezeSec, 0.0);
}

double sourceTime(double edited, const Spec& spec)
{
    const double ws = spec.windowStart;
    const double we = spec.windowEnd;
    const double len = we - ws;
    if (!(len > 0))
        return ws;
    if (spec.extend != ClipExtendMode::none) {
        const double c = std::clamp(edited, 0.0, std::max(spec.extendTarget, 0.0));
        // For a window from 10 to 14 and an edited time of 5, pass is 1 and r is 1: a loop shows
        // 11, while ping-pong runs its odd passes backwards and shows 13.
        const double pass = std::trunc(c / len);
        const double r = c - len * pass;
        if (spec.extend == ClipExtendMode::pingPong && std::fmod(pass, 2) == 1)
            return we - r;
        return ws + r;
    }
    const QList<Segment> list = playbackSegments(spec);
    if (list.isEmpty())
        return spec.reversed ? we : ws;
    double e = std::max(edited, 0.0);
    // A time beyond the last segment, such as one in the freeze tail, holds that segment's end.
    double c = list.last().s1;
    for (const Segment& segment : list) {
        if (segment.onScreen > e) {
            c = segment.s0 + (e / segment.onScreen) * (segment.s1 - segment.s0);
            break;
        }
        e -= segment.onScreen;
    }
    return spec.reversed ? we - c : c;
}

double editedTime(double source, const Spec& spec)
{
    const double ws = spec.windowStart;
    const double we = spec.windowEnd;
    if (!(we > ws))
        return 0;
    const double xc = std::min(we, std::max(source, ws));
    if (spec.extend != ClipExtendMode::none)
        return std::min(std::max(spec.extendTarget, 0.0), xc - ws);
    const double a = spec.reversed ? we - xc : xc;
    double sum = 0;
    for (const Segment& segment : playbackSegments(spec)) {
        if (a <= segment.s1) {
            const double span = segment.s1 - segment.s0;
            // Dropped stretches can leave a gap before s0; the max makes a position inside it map
            // to the segment's start instead of an earlier time.
            return span > 0 ? sum + segment.onScreen * std::max(a - segment.s0, 0.0) / span : sum;
        }
        sum += segment.onScreen;
    }
    return sum;
}

// Field order and separators are part of the text, so fingerprints compare only with others built
// here.
QString Spec::fingerprint() const
{
    QStringList sectionTexts;
    for (const SpeedSection& section : sections)
        sectionTexts << number(section.startSec) + u'@' + number(section.rate);
    const QString rampText = ramp ? QStringList{number(ramp->startSec), number(ramp->endSec), number(ramp->rate),
                                                number(ramp->easeSec)}
                                        .join(u'-')
                                  : QStringLiteral("none");
    return QStringList{path,
                       number(windowStart),
                       number(windowEnd),
                       rampText,
                       sectionTexts.join(u','),
                       number(speed),
                       number(freezeSec),
                       reversed ? QStringLiteral("true") : QStringLiteral("false"),
                       enumStored(extend),
                       number(extendTarget)}
        .join(u'|');
}

}  // namespace TrimPreview
