/*
 * Holds the arithmetic that turns speed sections into screen time and playback rates to figures
 * worked out by hand or by the older ramp formula. The groups of checks run one after another, and
 * the first check that fails ends the run, so a later group is reached only when the earlier ones
 * hold. They share the section lists declared at the top of the routine, and the length measured
 * for the fast-normal-fast list serves again as the yardstick for its mirror.
 */
#include "SelfTest/Render/SpeedMathSelfTest.h"

#include "Models/Listing/ClipTiming.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Models/Listing/SpeedMath.h"
#include "Models/Listing/TrimPreview.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/MediaTools/ClipEffects.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace SelfTest {

namespace {

using Sections = QList<SpeedSection>;

// Goes through the pieces rather than SpeedMath::onScreen, so the checks that use it also prove
// that the single pieces add up to the right length. A window that yields no pieces counts as 0.
double piecesOnScreen(double windowStart, double windowEnd, const Sections& sections)
{
    double total = 0;
    for (const SpeedMath::Piece& piece : SpeedMath::pieces(windowStart, windowEnd, sections))
        total += piece.onScreen;
    return total;
}

// The tolerance is a fraction of the old length, not a number of seconds.
struct LegacyRampCase {
    double windowStart;
    double windowEnd;
    SpeedRamp ramp;
    double speed;
    double tolerance;
};

}  // namespace

int runSpeedMath()
{
    // Each pair is a start second and the rate that holds until the next pair or the end of the
    // window: here 8× up to 2 s, normal speed up to 6 s, then 8× again.
    const Sections fastNormalFast{{0, 8}, {2, 1}, {6, 8}};
    const Sections lateFast{{0, 1}, {10, 4}};
    const Sections slowMiddle{{0, 1}, {2, 0.5}, {4, 1}};
    const Sections preview{{0, 6}, {2, 1}, {5, 6}};
    const Sections blur{{0, 8}, {2, 1}};
    const Sections slowOnly{{0, 0.5}};

    // The first two eases follow the rule checked in runTrimPreview, (rate - 1) * 0.25 / ln(rate):
    // for 6× that is 1.25 / 1.792 = 0.698, for 10× it is 2.25 / 2.303 = 0.977. The third case adds
    // a base speed of 0.5 and gets the wider tolerance.
    const LegacyRampCase legacy[] = {
        {1, 5, SpeedRamp{2, 3.5, 6, 0.6976382831890591}, 1, 0.02},
        {0, 9, SpeedRamp{1.34, 7.51, 10, 0.9771625842823165}, 1, 0.02},
        {0, 4, SpeedRamp{1, 2, 4, 0.5}, 0.5, 0.04},
    };
    for (const LegacyRampCase& c : legacy) {
        const double old = ClipTiming::onScreen(c.windowStart, c.windowEnd, c.ramp, c.speed);
        ProjectPhoto item = ProjectPhoto::make(QStringLiteral("/tmp/legacy.mov"), MediaKind::video);
        item.clip.speedRamp = c.ramp;
        item.clip.playbackSpeed = c.speed;
        // The item is given only a ramp and a speed, so the sections that come back have to be
        // derived from those two.
        const double derived =
            piecesOnScreen(c.windowStart, c.windowEnd, item.resolvedSpeedSections(c.windowStart, c.windowEnd));
        // The 0.05 s floor keeps short results from being held too tightly: at 2 % it takes over
        // once the old length is below 2.5 s.
        if (!check(std::abs(derived - old) <= std::max(c.tolerance * old, 0.05),
                   QString::asprintf("legacy ramp equivalence: old %.3f vs sections %.3f", old, derived)))
            return 1;
    }

    // With a single section there is no transition, so the length is exactly window over rate: 6 s
    // last 24 s at 0.25× and 1.5 s at 4×.
    for (double r : {0.25, 0.5, 1.0, 2.0, 4.0}) {
        const double total = piecesOnScreen(0, 6, {{0, std::clamp(r, 0.25, 4.0)}});
        if (!check(std::abs(total - 6 / r) <= 0.001, QString::asprintf("constant %.2gx == window/rate", r)))
            return 1;
    }

    // Hard steps would give 2/8 + 4 + 2/8 = 4.5 s. The range leaves room above that for the eased
    // transitions, which spend extra time below 8×.
    const double fastTotal = piecesOnScreen(0, 8, fastNormalFast);
    if (!check(fastTotal > 4.3 && fastTotal < 5.4, QString::asprintf("fast-normal-fast duration sane (%.2f)", fastTotal)))
        return 1;
    // The middle is compared with exactly 1: away from a transition the section's own rate must
    // come back untouched by easing.
    const auto rateA = [&](double at) { return SpeedMath::rate(at, fastNormalFast, 0, 8); };
    if (!check(rateA(4) == 1, QStringLiteral("middle section plays normal speed")) ||
        !check(rateA(0.5) > 4, QStringLiteral("fast head is fast")) ||
        !check(rateA(7.5) > 4, QStringLiteral("fast tail is fast")))
        return 1;
    // 1.95 s lies just before the change at 2 s. A hard step would still answer 8 there, so a
    // value strictly between 1 and 8 shows that the ease has begun.
    const double easing = rateA(1.95);
    if (!check(easing > 1 && easing < 8,
               QStringLiteral("transition eases (%1)").arg(QString::number(easing, 'g', QLocale::FloatingPointShortest))))
        return 1;

    // The last argument widens the transition. At 10.8 s, 0.8 s after the change to 4×, the plain
    // ease must have reached exactly 4 while the threefold one is still between 1 and 4.
    const double settled = SpeedMath::rate(10.8, lateFast, 0, 20, 1);
    const double shoulder = SpeedMath::rate(10.8, lateFast, 0, 20, 3);
    if (!check(settled == 4 && shoulder < 4 && shoulder > 1,
               QString::asprintf("3\u00d7 blur shoulder still climbing where the speed ease has settled (%.2f vs %.0f)",
                                 shoulder, settled)))
        return 1;

    // 2 s at normal speed, 2 s at half speed lasting 4 s, and 2 s at normal speed make 8 s.
    const double stretched = SpeedMath::onScreen(0, 6, slowMiddle);
    if (!check(std::abs(stretched - 8) <= 0.2, QString::asprintf("slow middle stretches (%.2f \u2248 8)", stretched)))
        return 1;

    // Every piece must run forward, take some screen time and start where the one before it ended,
    // and the last must end at 8 s. A gap or an overlap would show or count source time wrongly.
    const QList<SpeedMath::Piece> cover = SpeedMath::pieces(0, 8, fastNormalFast);
    bool contiguous = !cover.isEmpty() && std::abs(cover.last().s1 - 8) <= 0.01;
    for (qsizetype i = 0; i < cover.size(); ++i) {
        contiguous = contiguous && cover[i].s0 < cover[i].s1 && cover[i].onScreen > 0;
        if (i > 0)
            contiguous = contiguous && std::abs(cover[i].s0 - cover[i - 1].s1) <= 0.01;
    }
    if (!check(contiguous, QStringLiteral("pieces are contiguous forward cover")))
        return 1;

    // Mirroring swaps the window's ends and must leave the total alone. The normal section spans 2
    // to 6 s, centred on 4 s, so that moment still plays at rate 1.
    const Sections mirror = SpeedMath::mirrored(fastNormalFast, 0, 8);
    if (!check(std::abs(SpeedMath::onScreen(0, 8, mirror) - fastTotal) <= 0.05, QStringLiteral("mirror preserves duration")) ||
        !check(SpeedMath::rate(4, mirror, 0, 8) == 1, QStringLiteral("mirrored middle still normal")))
        return 1;

    ProjectPhoto sectioned = ProjectPhoto::make(QStringLiteral("/tmp/s.mov"), MediaKind::video);
    sectioned.clip.speedSections = fastNormalFast;
    // Goes through JSON text and back, not just through the object, so the numbers must also
    // survive being written out and parsed.
    const QByteArray encoded = QJsonDocument(toJson(sectioned)).toJson(QJsonDocument::Compact);
    const auto decoded = ProjectPhoto::fromJson(QJsonDocument::fromJson(encoded).object());
    if (!check(decoded && decoded->clip.speedSections == fastNormalFast, QStringLiteral("sections round-trip Codable")))
        return 1;
    // An item stored with nothing but id, path and kind must still load, and its sections must
    // stay unset instead of becoming an empty list.
    const QByteArray older = "{\"id\":\"" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() +
                             "\",\"path\":\"/tmp/y.mov\",\"kind\":\"video\"}";
    const auto olderItem = ProjectPhoto::fromJson(QJsonDocument::fromJson(older).object());
    if (!check(olderItem && !olderItem->clip.speedSections, QStringLiteral("legacy decodes sections nil")) ||
        !check(sectioned.isTimeRemapped(), QStringLiteral("sections mark the clip remapped")))
        return 1;

    // The preview has to agree with SpeedMath on the length. The time mapping is tried at 3.5 s,
    // inside the normal section, going from source to edited time and back.
    TrimPreview::Spec spec;
    spec.path = QStringLiteral("/tmp/x.mov");
    spec.windowStart = 0;
    spec.windowEnd = 7;
    spec.sections = preview;
    spec.extendTarget = 3;
    const double expected = SpeedMath::onScreen(0, 7, preview);
    if (!check(std::abs(TrimPreview::editedDuration(spec) - expected) <= 0.001,
               QStringLiteral("preview duration == SpeedMath through sections")) ||
        !check(std::abs(TrimPreview::sourceTime(TrimPreview::editedTime(3.5, spec), spec) - 3.5) <= 0.02,
               QStringLiteral("preview time mapping round-trips through sections")))
        return 1;
    // Playing backward changes the order of the footage, not its length.
    TrimPreview::Spec reversed = spec;
    reversed.reversed = true;
    if (!check(std::abs(TrimPreview::editedDuration(reversed) - expected) <= 0.001,
               QStringLiteral("reversed sections preview keeps the duration")))
        return 1;

    // Blur follows the rate at the moment asked for: over 1 px inside the 8× section, next to
    // nothing well into the normal one, and exactly 0 when the clip only slows down.
    const double fastBlur = ClipEffects::blurRadius(0.8, blur, 0, 6, 1);
    if (!check(fastBlur > 1, QString::asprintf("blur rides the fast section (%.1fpx)", fastBlur)) ||
        !check(ClipEffects::blurRadius(4.5, blur, 0, 6, 1) < 0.3, QStringLiteral("no blur in the normal section")) ||
        !check(ClipEffects::blurRadius(1, slowOnly, 0, 4, 1) == 0, QStringLiteral("slow sections never blur")))
        return 1;

    print(QStringLiteral("Speed-math self-test passed."));
    return 0;
}

}  // namespace SelfTest
