/*
 * Feeds small synthetic pictures to the clip-effect functions and judges single output pixels by
 * margins, so a stage has to show a clear effect without being pinned to exact bytes. The helpers
 * build a picture, push it through ClipEffects and read one pixel back, while motionClip makes the
 * short films that the motion classifier reads. Settings records go through JSON text and are
 * compared with what went in. The checks run in sequence and the first failure ends the run with
 * 1, so later ones can rely on earlier results, as the streak checks do on the measured stripe.
 */
#include "SelfTest/Render/ClipEffectsSelfTest.h"

#include "Models/Listing/Project.h"
#include "Models/Listing/ProjectPhoto.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Compositor/ClipCompositor.h"
#include "Services/Composition/MediaTools/ClipEffects.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QUuid>

#include <cmath>
#include <numbers>

namespace SelfTest {

namespace {

// Gives the shortest digits that read back as the same double, so a failure message shows the
// measured value without rounding.
QString effectsNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Black and white vertical stripes 8 pixels wide, black first, 128 × 1080.
QImage stripesImage()
{
    QImage image(128, 1080, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (int x = 0; x < image.width(); x += 8)
        painter.fillRect(x, 0, 8, image.height(), (x / 8) % 2 == 0 ? Qt::black : Qt::white);
    return image;
}

// Reads one channel as brightness, which holds because the stripes are pure black and white. Row
// 540 is the middle of the 1080 rows, far from the top and bottom edges where a blur could pick up
// the border.
int columnLuma(const QImage& image, int x)
{
    return qRed(image.pixel(x, 540));
}

QImage flatImage(double r, double g, double b, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgbF(float(r), float(g), float(b)));
    return image;
}

// Runs a uniform grey through apply with the light as the sole optional stage supplied and a blur
// amount of 0. The centre pixel of the 8 × 8 result is read, and red stands for the grey because
// the input channels are equal.
int greyAfterLight(double level, const ClipLight& light)
{
    const QImage out = ClipEffects::apply(flatImage(level, level, level, 8), 0, std::nullopt, light, std::nullopt, 0,
                                          std::nullopt, std::nullopt, std::nullopt, ClipEffects::Motion::zoom());
    return qRed(out.pixel(4, 4));
}

// Returns alpha first, then brightness, for the pixel one step in from the top-left corner. The
// conversion to plain ARGB32 matters: pixel() on a premultiplied image gives colour already
// multiplied by alpha, so a half-transparent corner would look dark as well, and the two values
// could not be judged separately.
std::pair<int, int> cornerAlphaAndLuma(const ClipLens& lens)
{
    const QImage out = ClipEffects::applyLens(lens, flatImage(0.5, 0.5, 0.5, 64))
                           .convertToFormat(QImage::Format_ARGB32);
    const QRgb pixel = out.pixel(1, 1);
    return {qAlpha(pixel), qRed(pixel)};
}

// Goes through compact JSON bytes and a fresh parse, not just the object in memory, so number
// formatting and key names are exercised too. Any decoding failure becomes an empty optional,
// which callers test before they look at a field.
template <class Record>
std::optional<Record> roundTripped(const Record& record)
{
    const QByteArray bytes = QJsonDocument(toJson(record)).toJson(QJsonDocument::Compact);
    auto decoded = Record::fromJson(QJsonDocument::fromJson(bytes).object());
    return decoded ? std::optional<Record>(*decoded) : std::nullopt;
}

// The sample clip composed small, as it is or slowed or turned, for the motion classifier.
std::expected<QString, QString> motionClip(const QString& clip, const QString& film, double speed, int quarterTurns,
                                           QSize size)
{
    // Composes a single clip with a cut, so no transition mixes into the motion. On success the
    // film's own path comes back, ready for the classifier; on failure the error text does.
    ClipSource source;
    source.path = clip;
    source.maxDuration = 2;
    source.speed = speed;
    source.quarterTurns = quarterTurns;
    ClipCompositor::Request request;
    request.clips = {source};
    request.transitionStyle = TransitionStyle::cut;
    request.renderSize = size;
    if (auto composed = awaitValue([&] { return ClipCompositor::compose(request, film); }); !composed)
        return std::unexpected(composed.error().description());
    return film;
}

}  // namespace

int runClipEffectLooks()
{
    // The region runs from 2 s to 4 s: the checks below expect zero blur at 1 and 5, the full
    // radius of 24 at the midpoint 3, and something in between at 2.1. The limits 0.5 and 23.5
    // keep the shoulder clear of the tolerance allowed around both ends.
    const SpeedRamp ramp{2, 4, 8, 0.8415721071852287};
    const double peak = ClipEffects::blurRadius(3, ramp, 1);
    const double shoulder = ClipEffects::blurRadius(2.1, ramp, 1);
    if (!check(ClipEffects::blurRadius(1, ramp, 1) == 0, QStringLiteral("blur is zero before the region")) ||
        !check(ClipEffects::blurRadius(5, ramp, 1) == 0, QStringLiteral("blur is zero after the region")) ||
        !check(std::abs(peak - 24) <= 0.5, QStringLiteral("blur peaks at max radius in the core")) ||
        !check(shoulder > 0.5 && shoulder < 23.5,
               QStringLiteral("shoulder blur is eased between zero and peak (%1)").arg(effectsNumber(shoulder))) ||
        !check(std::abs(ClipEffects::blurRadius(3, ramp, 0.5) - 12) <= 0.5, QStringLiteral("amount scales the radius")))
        return 1;
    // The time and amount are those that give the peak above, so the missing ramp alone must bring
    // the radius to zero.
    if (!check(ClipEffects::blurRadius(3, std::optional<SpeedRamp>(), 1) == 0, QStringLiteral("no ramp \u2192 no blur")))
        return 1;
    // 2.5 s is halfway from the start of the region to its centre. Staying between 2 and 22 there
    // shows that the easing is still under way and has not jumped to the peak early.
    const double inside = ClipEffects::blurRadius(2.5, ramp, 1);
    if (!check(ClipEffects::blurRadius(1.95, ramp, 1) == 0, QStringLiteral("no blur before the ramp starts")) ||
        !check(ClipEffects::blurRadius(4.05, ramp, 1) == 0, QStringLiteral("no blur after the ramp ends")) ||
        !check(inside > 2 && inside < 22,
               QStringLiteral("long shoulder still eases inside the region (%1)").arg(effectsNumber(inside))))
        return 1;

    // The classifier on real footage: the sample's square slowed to a crawl, moving across, and
    // turned a quarter so that it moves up the frame.
    {
        // The folder is deleted when this block ends, on the early returns too, so the films have
        // to be classified inside it.
        QTemporaryDir scratch(QDir(privateBase()).filePath(QStringLiteral("motion-XXXXXX")));
        if (!scratch.isValid())
            return fail(QStringLiteral("motion clips: no scratch folder"));
        const QString clip = scratch.filePath(QStringLiteral("clip.mp4"));
        if (auto written = awaitValue([&] { return SampleMedia::synthesizeVideo(clip, 2.0); }); !written)
            return fail(QStringLiteral("motion clips: ") + written.error().description());
        const auto crawl = motionClip(clip, scratch.filePath(QStringLiteral("crawl.mp4")), 0.25, 0, QSize(480, 270));
        const auto across = motionClip(clip, scratch.filePath(QStringLiteral("across.mp4")), 1, 0, QSize(480, 270));
        // A quarter turn swaps the sides, so the render size is swapped as well, from 480 × 270 to
        // 270 × 480, to match the turned picture.
        const auto upward = motionClip(clip, scratch.filePath(QStringLiteral("up.mp4")), 1, 1, QSize(270, 480));
        for (const auto* made : {&crawl, &across, &upward})
            if (!*made)
                return fail(QStringLiteral("motion clips: ") + made->error());
        const ClipEffects::Motion slow = awaitValue([&] { return ClipEffects::dominantMotion(*crawl, 1.0); });
        const ClipEffects::Motion lateral = awaitValue([&] { return ClipEffects::dominantMotion(*across, 1.0); });
        const ClipEffects::Motion vertical = awaitValue([&] { return ClipEffects::dominantMotion(*upward, 1.0); });
        // A streak has no sign: motion to the left or right gives the same blur. Testing |sin|
        // accepts angles near 0 and near π, and |cos| accepts both π/2 and −π/2. A limit of 0.1
        // allows about 5.7 degrees of error.
        if (!check(slow.kind == ClipEffects::Motion::Kind::zoom,
                   QStringLiteral("tiny shift \u2192 forward motion \u2192 zoom blur")) ||
            !check(lateral.kind == ClipEffects::Motion::Kind::directional && std::abs(std::sin(lateral.angle)) < 0.1,
                   QStringLiteral("lateral pan \u2192 streaks at 0 rad")) ||
            !check(vertical.kind == ClipEffects::Motion::Kind::directional && std::abs(std::cos(vertical.angle)) < 0.1,
                   QStringLiteral("vertical motion \u2192 streaks at \u03c0/2")))
            return 1;
    }

    const QImage stripes = stripesImage();
    // Looks for a black column between 24 and 47. Column 24 lies in stripe 24 / 8 = 3, which is
    // odd and so white; stripe 4, columns 32 to 39, is black. The strict comparison keeps the
    // first of equal columns, so the search ends at 32, right beside a white stripe, where a
    // sideways blur shows readily.
    int darkest = 24;
    for (int x = 25; x <= 47; ++x)
        if (columnLuma(stripes, x) < columnLuma(stripes, darkest))
            darkest = x;
    const int dark = columnLuma(stripes, darkest);
    if (!check(dark < 60, QStringLiteral("found a dark stripe to measure (%1 at x=%2)").arg(dark).arg(darkest)))
        return 1;
    // At 3 s the ramp is at its peak, so the speed-blur stage blurs by the peak radius.
    const auto streaked = [&](double angle) {
        return ClipEffects::apply(stripes, 3, std::nullopt, std::nullopt, std::nullopt, 1, ramp, std::nullopt,
                                  std::nullopt, ClipEffects::Motion::directional(angle));
    };
    // Angle 0 streaks sideways over vertical stripes and must pull white into the black column.
    // Angle π/2 follows the stripe, so the column should keep its value. Testing both tells a
    // directional blur from one that spreads equally in all directions, which would fail the
    // second check.
    const int across = columnLuma(streaked(0), darkest);
    const int along = columnLuma(streaked(std::numbers::pi / 2), darkest);
    if (!check(across > dark + 30,
               QStringLiteral("streaking ACROSS stripes mixes them (motion blur is real: %1)").arg(across)) ||
        !check(std::abs(along - dark) < 20,
               QStringLiteral("streaking ALONG stripes leaves them alone (direction honored: %1)").arg(along)))
        return 1;

    // The picture is filled with the very colour given to the white balance as its sample. In
    // bytes that is about 115, 128 and 158, a gap of 43 between red and blue, which has to shrink
    // below 14. Red and green start only 13 apart, so the pairs that include blue carry the proof.
    const QImage neutralized =
        ClipEffects::apply(flatImage(0.45, 0.5, 0.62, 8), 0, WhiteBalance{0.45, 0.5, 0.62, 6500, 0}, std::nullopt,
                           std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, ClipEffects::Motion::zoom());
    const QRgb sample = neutralized.pixel(4, 4);
    const int r = qRed(sample), g = qGreen(sample), b = qBlue(sample);
    if (!check(std::abs(r - g) < 14 && std::abs(g - b) < 14 && std::abs(r - b) < 14,
               QStringLiteral("dropper neutralizes a blue cast (r%1 g%2 b%3)").arg(r).arg(g).arg(b)))
        return 1;

    ProjectPhoto colour = ProjectPhoto::make(QStringLiteral("/tmp/x.mov"), MediaKind::video);
    colour.clip.whiteBalance = WhiteBalance{0.4, 0.5, 0.6, 7200, -12};
    colour.clip.rampBlurAmount = 0.7;
    // The comparisons are exact, so 0.7 must survive as the same double through the text. An
    // absent optional compares unequal to a value, so a dropped field fails here as well.
    const auto colourBack = roundTripped(colour);
    if (!check(colourBack && colourBack->clip.whiteBalance == colour.clip.whiteBalance &&
                   colourBack->clip.rampBlurAmount == 0.7,
               QStringLiteral("white balance + ramp blur round-trip through Codable")))
        return 1;
    // Holds just the id, path and kind. Decoding must accept the missing effect keys and leave the
    // optionals empty; a default filled in for them, even a blur amount of 0, would count as
    // present and fail.
    const QByteArray older = "{\"id\":\"" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() +
                             "\",\"path\":\"/tmp/y.mov\",\"kind\":\"video\"}";
    const auto olderItem = ProjectPhoto::fromJson(QJsonDocument::fromJson(older).object());
    if (!check(olderItem && !olderItem->clip.whiteBalance && !olderItem->clip.rampBlurAmount,
               QStringLiteral("legacy photo JSON decodes with effects nil")))
        return 1;

    // The baseline goes through the same path with an all-zero light, so rounding in the pipeline
    // affects both sides alike. Each control is tried where it should act: exposure on a mid grey
    // of 102, shadow lift on a dark 20 and highlight recovery on a bright 242.
    const ClipLight none{};
    const int exposedBefore = greyAfterLight(0.4, none), exposedAfter = greyAfterLight(0.4, ClipLight{1, 0, 0, 0, 0});
    const int liftBefore = greyAfterLight(0.08, none), liftAfter = greyAfterLight(0.08, ClipLight{0, 1, 0, 0, 0});
    const int brightBefore = greyAfterLight(0.95, none), brightAfter = greyAfterLight(0.95, ClipLight{0, 0, 1, 0, 0});
    if (!check(exposedBefore + 15 < exposedAfter,
               QStringLiteral("exposure +1EV brightens (%1 \u2192 %2)").arg(exposedBefore).arg(exposedAfter)) ||
        !check(liftBefore + 8 < liftAfter,
               QStringLiteral("shadow lift raises darks (%1 \u2192 %2)").arg(liftBefore).arg(liftAfter)) ||
        !check(brightAfter < brightBefore - 8,
               QStringLiteral("highlight recovery pulls brights down (%1 \u2192 %2)").arg(brightBefore).arg(brightAfter)))
        return 1;

    ProjectPhoto lit = ProjectPhoto::make(QStringLiteral("/tmp/x.mov"), MediaKind::video);
    lit.clip.light = ClipLight{0.5, 0.3, 0.2, 0.1, 0.4};
    const auto litBack = roundTripped(lit);
    if (!check(litBack && litBack->clip.light == lit.clip.light && lit.hasClipEffects(),
               QStringLiteral("Light round-trips + gates the bake")))
        return 1;
    // Here the light is set but holds zeros, so hasClipEffects has to look at the values and not
    // merely at whether the optional is filled.
    ProjectPhoto dark0 = ProjectPhoto::make(QStringLiteral("/tmp/x.mov"), MediaKind::video);
    dark0.clip.light = ClipLight{};
    if (!check(!dark0.hasClipEffects(), QStringLiteral("all-zero Light is inert (no bake pass)")))
        return 1;

    // The last value, which drives the vignette check below, stays 0 so that no corner brightening
    // can hide a gap left by the warp. The input is opaque grey throughout, so a dark or
    // see-through corner would have to come from the warp reaching outside the picture.
    const ClipLens lens{0.6, -0.4, 4, -0.5, 0};
    const QImage warped = ClipEffects::applyLens(lens, flatImage(0.5, 0.5, 0.5, 64));
    if (!check(warped.size() == QSize(64, 64), QStringLiteral("lens warp preserves the frame extent")))
        return 1;
    const auto [alpha, cornerLuma] = cornerAlphaAndLuma(lens);
    if (!check(cornerLuma > 60 && alpha > 250,
               QStringLiteral("level+keystone leave no transparent/black corner (a%1 l%2)").arg(alpha).arg(cornerLuma)))
        return 1;
    // Both readings use the same corner and grey, with a default lens as the baseline, so the
    // difference comes from the fifth value alone.
    const int vignetteBefore = cornerAlphaAndLuma(ClipLens{}).second;
    const int vignetteAfter = cornerAlphaAndLuma(ClipLens{0, 0, 0, 0, 1}).second;
    if (!check(vignetteBefore + 4 < vignetteAfter,
               QStringLiteral("de-vignette brightens corners (%1 \u2192 %2)").arg(vignetteBefore).arg(vignetteAfter)))
        return 1;

    ProjectPhoto lensed = ProjectPhoto::make(QStringLiteral("/tmp/x.mov"), MediaKind::video);
    lensed.clip.lens = ClipLens{0.2, -0.1, 1.5, 0.3, 0.4};
    // The label belongs to the photo itself while the lens belongs to its clip, so this covers
    // both levels of the record in one round trip.
    lensed.colorLabel = ColorLabel::green;
    const auto lensedBack = roundTripped(lensed);
    if (!check(lensedBack && lensedBack->clip.lens == lensed.clip.lens && lensedBack->colorLabel == ColorLabel::green &&
                   lensed.hasClipEffects(),
               QStringLiteral("Lens + color label round-trip; lens gates the bake")))
        return 1;
    ProjectPhoto flat0 = ProjectPhoto::make(QStringLiteral("/tmp/x.mov"), MediaKind::video);
    flat0.clip.lens = ClipLens{};
    if (!check(!flat0.hasClipEffects(), QStringLiteral("all-zero Lens is inert (no bake pass)")))
        return 1;

    // The shelved photo is not added to the project, so the ID must come back even though no photo
    // in the project matches it.
    Project shelf = Project::make(QStringLiteral("Shelf"), QString());
    shelf.shelvedIDs = {lensed.id};
    const auto shelfBack = roundTripped(shelf);
    if (!check(shelfBack && shelfBack->shelvedIDs == QList<QUuid>{lensed.id},
               QStringLiteral("shelved IDs round-trip through Codable")))
        return 1;
    return 0;
}

int runClipEffects()
{
    // A failure in the first half is returned as it is and the bakes are not started.
    if (const int status = runClipEffectLooks())
        return status;
    return runClipEffectBakes();
}

}  // namespace SelfTest
