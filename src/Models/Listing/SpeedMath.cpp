#include "Models/Listing/SpeedMath.h"

#include <algorithm>
#include <cmath>

namespace SpeedMath {

namespace {

constexpr double minRate = 0.25;
constexpr double maxRate = 120;
constexpr double mergeGap = 0.05;     // starts closer than this collapse into one section
constexpr double minLength = 0.0005;  // shorter pieces are left out
constexpr double minRateStep = 0.0001;
constexpr int shoulderSlices = 12;

double clampedRate(double rate)
{
    if (std::isnan(rate))
        return minRate;
    return std::clamp(rate, minRate, maxRate);
}

// Source seconds of a shoulder between two rates, sized so that it lasts 0.25 s on screen.
double shoulderLength(double lo, double hi)
{
    return hi - lo > minRateStep ? 0.25 * (hi - lo) / std::log(hi / lo) : 0;
}

double sectionEnd(const QList<SpeedSection>& s, qsizetype i, double windowEnd)
{
    return i + 1 < s.size() ? s[i + 1].startSec : windowEnd;
}

// The rate at `x` over an already cleaned list.
double rateIn(const QList<SpeedSection>& s, double x, double windowEnd, double shoulderScale)
{
    qsizetype j = 0;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s[i].startSec <= x)
            j = i;
    const double a = s[j].startSec;
    const double b = sectionEnd(s, j, windowEnd);
    const double r = s[j].rate;
    const double scale = std::isnan(shoulderScale) ? 1 : std::max(shoulderScale, 1.0);
    const double half = std::max(b - a, 0.0) / 2;

    if (j > 0) {
        const double p = s[j - 1].rate;
        if (r > p) {
            const double m = std::min(half, scale * shoulderLength(p, r));
            if (m > 0 && x < a + m)
                return p + (x - a) * (r - p) / m;
        }
    }
    if (j + 1 < s.size()) {
        const double n = s[j + 1].rate;
        if (r > n) {
            const double m = std::min(half, scale * shoulderLength(n, r));
            if (m > 0 && b - m < x)
                return n + (b - x) * (r - n) / m;
        }
    }
    return r;
}

// Cuts [from, from + length] into equal slices, each played at the rate of its midpoint.
void appendShoulder(QList<Piece>& out, const QList<SpeedSection>& s, double from, double length, double windowEnd)
{
    for (int k = 0; k < shoulderSlices; ++k) {
        const double s0 = from + length * k / shoulderSlices;
        const double s1 = from + length * (k + 1) / shoulderSlices;
        const double r = rateIn(s, (s0 + s1) / 2, windowEnd, 1);
        if (s1 - s0 > minLength && r > minRateStep)
            out.append(Piece{s0, s1, (s1 - s0) / r});
    }
}

}  // namespace

QList<SpeedSection> normalized(const QList<SpeedSection>& sections, double windowStart, double windowEnd)
{
    QList<SpeedSection> s;
    s.reserve(sections.size());
    for (const SpeedSection& section : sections) {
        // A start that is not a number has no place in the window and would break the sort's
        // ordering, so such a section is dropped along with those at or past the window's end.
        if (section.startSec < windowEnd)
            s.append(SpeedSection{section.startSec, clampedRate(section.rate)});
    }
    std::stable_sort(s.begin(), s.end(),
                     [](const SpeedSection& l, const SpeedSection& r) { return l.startSec < r.startSec; });
    if (s.isEmpty())
        return {SpeedSection{windowStart, 1.0}};

    // The last section starting at or before the window's start is the one in force there.
    while (s.size() >= 2 && s[1].startSec <= windowStart)
        s.removeFirst();
    s[0].startSec = windowStart;

    QList<SpeedSection> out;
    out.reserve(s.size());
    for (const SpeedSection& section : s) {
        if (!out.isEmpty() && section.startSec - out.last().startSec < mergeGap)
            out.last().rate = section.rate;
        else
            out.append(section);
    }
    return out;
}

QList<Piece> pieces(double windowStart, double windowEnd, const QList<SpeedSection>& sections)
{
    const QList<SpeedSection> s = normalized(sections, windowStart, windowEnd);
    QList<Piece> out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const double a = s[i].startSec;
        const double b = sectionEnd(s, i, windowEnd);
        const double r = s[i].rate;
        const double p = i > 0 ? s[i - 1].rate : r;
        const double n = i + 1 < s.size() ? s[i + 1].rate : r;
        if (!(b - a > minLength))
            continue;

        const double h = p < r && r - p > minRateStep ? std::min((b - a) / 2, shoulderLength(p, r)) : 0;
        const double t = n < r && r - n > minRateStep ? std::min((b - a) / 2, shoulderLength(n, r)) : 0;

        if (h > minLength)
            appendShoulder(out, s, a, h, windowEnd);
        const double body = b - t - a - h;
        if (body > minLength && r > minRateStep)
            out.append(Piece{a + h, b - t, body / r});
        if (t > minLength)
            appendShoulder(out, s, b - t, t, windowEnd);
    }
    return out;
}

double onScreen(double windowStart, double windowEnd, const QList<SpeedSection>& sections)
{
    double total = 0;
    for (const Piece& piece : pieces(windowStart, windowEnd, sections))
        total += piece.onScreen;
    return total;
}

double rate(double at, const QList<SpeedSection>& sections, double windowStart, double windowEnd, double shoulderScale)
{
    return rateIn(normalized(sections, windowStart, windowEnd), at, windowEnd, shoulderScale);
}

QList<SpeedSection> mirrored(const QList<SpeedSection>& sections, double windowStart, double windowEnd)
{
    const QList<SpeedSection> s = normalized(sections, windowStart, windowEnd);
    QList<SpeedSection> reflected;
    reflected.reserve(s.size());
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        reflected.append(SpeedSection{windowStart + (windowEnd - sectionEnd(s, i, windowEnd)), s[i].rate});
    return normalized(reflected, windowStart, windowEnd);
}

}  // namespace SpeedMath
