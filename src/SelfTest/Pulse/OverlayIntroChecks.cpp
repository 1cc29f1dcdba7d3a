/*
 * Checks intro and outro cards: how an intro floats over footage, how dark its scrim is, how its
 * blurred backdrop is made, how the settings survive JSON, and how cards change the estimated
 * length of a film. Most checks compute on small synthetic images or on projects of four stills;
 * one renders a four-second film and counts bright pixels in two of its frames. Estimates are
 * compared as differences between two variants of one project, so the shots they share cancel out
 * and only the change under test is left.
 */
#include "SelfTest/Pulse/OverlaySections.h"

#include "Models/Branding/CardTypography.h"
#include "Models/Listing/Project.h"
#include "Platform/Media/MediaFrameReader.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/Pulse/PulseProbes.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/BrandedCards.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/Cards/CardLayout.h"
#include "Services/Composition/Job/DurationEstimator.h"
#include "Services/Composition/Job/RenderTimeline.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QUuid>

#include <cmath>

namespace SelfTest::Overlay {

namespace {

// An even grey; the level runs from 0 for black to 1 for white, the range fromRgbF accepts.
QImage flat(double level)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgbF(float(level), float(level), float(level)));
    return image;
}

QImage checker()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    // Squares are eight pixels wide, so each row crosses seven full black-white edges, which gives
    // the blur check something sharp to soften.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, ((x / 8 + y / 8) % 2 == 0) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// The mean step in red between horizontal neighbours, taken over all pixels. The checker has seven
// steps of 255 in each row of 64, so it measures 7 * 255 / 64, about 27.9, while an even image
// measures 0. Edges between rows are not counted.
double edgeEnergy(const QImage& image)
{
    // The conversion makes red the first of four bytes per pixel, which the 4 * x indexing relies
    // on. A null image stays null and is answered with 0 below.
    const QImage drawn = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (drawn.isNull() || drawn.width() == 0 || drawn.height() == 0)
        return 0;
    double sum = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const uchar* row = drawn.constScanLine(y);
        for (int x = 1; x < drawn.width(); ++x)
            sum += std::abs(int(row[4 * x]) - int(row[4 * (x - 1)]));
    }
    return sum / (double(drawn.width()) * drawn.height());
}

// Pixels of the frame at `seconds` whose red is above 200; −1 without a frame.
qint64 brightInk(const QString& film, double seconds)
{
    return awaitValue([&]() -> qint64 {
        MediaFrameRequest request;
        request.seconds = seconds;
        request.tolerance = 0.0;
        const auto frame = Media::grabFrame(film, request);
        if (!frame)
            return -1;
        const QImage drawn = frame->convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        // Red alone is enough here: the footage is a grey of 0.1, about 26 of 255, so a value
        // above 200 has to come from the light title drawn over it.
        qint64 bright = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            const uchar* row = drawn.constScanLine(y);
            for (int x = 0; x < drawn.width(); ++x)
                bright += row[4 * x] > 200 ? 1 : 0;
        }
        return bright;
    });
}

// The shortest text that reads back as the same double, so a message shows 0.22 and not a long
// tail of digits.
QString introShortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

template <class T>
std::optional<T> introReread(const T& value)
{
    // Goes through bytes and back instead of handing the object straight to fromJson, so a value
    // has to survive being written as text and parsed again.
    const QByteArray bytes = QJsonDocument(toJson(value)).toJson(QJsonDocument::Compact);
    auto decoded = T::fromJson(QJsonDocument::fromJson(bytes).object());
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// Only the boundary shot and the backdrop vary between callers; the overTitle presentation is
// fixed here, and the cold-open check expects it back after the round trip.
FormatStyle coldOpenStyle(int introAfterShot, IntroBackdrop backdrop)
{
    FormatStyle style;
    style.clipDuration = 4.5;
    style.pairSeconds = 10;
    style.transitionStyle = TransitionStyle::crossfade;
    style.transitionDuration = 0.6;
    style.cutOnBeats = true;
    style.motionEnergy = MotionEnergy::calm;
    style.cardStyle = CardStyle::elegant;
    style.cardDuration = 3.5;
    style.captionStyle = CaptionStyle::lowerThird;
    style.pacingRecipe = PacingRecipe::standard;
    style.cardTypographyID.reset();
    style.cardEntrance = CardEntrance::fade;
    style.introAfterShot = introAfterShot;
    style.introPresentation = IntroPresentation::overTitle;
    style.introBackdrop = backdrop;
    return style;
}

Project fourStills(const QString& name, const QString& prefix)
{
    Project listing = Project::make(name, QString());
    for (int i = 0; i < 4; ++i)
        listing.photos.append(ProjectPhoto::make(prefix + QString::number(i) + QStringLiteral(".jpg")));
    // Comes after the loop because the cuts are seeded from the photos already in the list.
    listing.seedCutsFromPhotos();
    return listing;
}

BrandedCards::Spec introCard()
{
    BrandedCards::Spec spec = BrandedCards::introSpec(QStringLiteral("JUST LISTED"), QStringLiteral("48 Orchard Lane"), QString(),
                                                      QStringLiteral("4 BD · 3 BA"), QStringLiteral("$1,250,000"), QImage(),
                                                      Pulse::hitTheme(), CardStyle::elegant);
    spec.typography = CardTypography::resolve(QStringLiteral("signature"));
    spec.entrance = CardEntrance::cascade;
    // The film check samples its frames around this hold: 1.6 s falls inside it and 3.0 s after
    // it. A change here has to move those times too.
    spec.hold = 2.0;
    return spec;
}

double brandedEstimate(const Project& listing, RenderFormat format)
{
    return DurationEstimator::estimatedSeconds(listing, format, true);
}

bool within(double a, double b, double tolerance)
{
    return std::abs(a - b) < tolerance;
}

}  // namespace

int coldOpenAndEstimate()
{
    const std::optional<FormatStyle> decoded = introReread(coldOpenStyle(3, IntroBackdrop::scrim));
    if (!check(decoded && decoded->introAfterShot == 3 && decoded->introPresentation == IntroPresentation::overTitle,
               QStringLiteral("cold-open boundary + presentation round-trip through FormatStyle")))
        return 1;
    // The two greys lie near the ends of the scale, so the scrim should come close to its lightest
    // and darkest values. A null image has no brightness to measure and gets 0.38, about midway
    // between 0.22 and 0.55.
    const double dark = BrandedCards::adaptiveScrimAlpha(flat(0.02));
    const double bright = BrandedCards::adaptiveScrimAlpha(flat(0.98));
    const double unknown = BrandedCards::adaptiveScrimAlpha(QImage());
    if (!check(within(dark, 0.22, 0.02) && within(bright, 0.55, 0.02) && dark < bright && within(unknown, 0.38, 0.001),
               QStringLiteral("adaptive scrim: dark footage %1 → bright %2, unknown mid").arg(introShortest(dark), introShortest(bright))))
        return 1;
    // Samples just before the start, well inside and just after a 3.5 s hold. The comparisons are
    // exact on purpose: the envelope has to rest at 0 and 1 there, not merely come near them.
    if (!check(BrandedCards::floatingEnvelope(-0.1, 3.5) == 0 && BrandedCards::floatingEnvelope(1.5, 3.5) == 1 &&
                   BrandedCards::floatingEnvelope(3.6, 3.5) == 0,
               QStringLiteral("floating envelope: in → hold → out inside the hold")))
        return 1;
    Project listing = fourStills(QStringLiteral("ColdOpen"), QStringLiteral("/tmp/co-"));
    FormatStyle card = listing.horizontalStyle;
    // Set explicitly, so the first estimate includes a separate intro card whatever presentation a
    // new project starts with.
    card.introPresentation = IntroPresentation::card;
    listing.setStyle(card, RenderFormat::horizontal16x9);
    const double s1 = brandedEstimate(listing, RenderFormat::horizontal16x9);
    FormatStyle floating = card;
    floating.introAfterShot = 2;
    floating.introPresentation = IntroPresentation::overTitle;
    listing.setStyle(floating, RenderFormat::horizontal16x9);
    const double s2 = brandedEstimate(listing, RenderFormat::horizontal16x9);
    // A separate card adds its own length but overlaps its neighbour by one transition, so
    // floating the intro saves cardDuration - transitionDuration. A 3.5 s card with a 0.6 s
    // transition would save 2.9 s.
    if (!check(within(s1 - s2, card.cardDuration - card.transitionDuration, 0.01),
               QStringLiteral("estimator: floating intro rides shot time (card %1s → floating %2s)").arg(introShortest(s1), introShortest(s2))))
        return 1;
    return 0;
}

int floatingIntroFilm()
{
    const QString base = privateBase();
    // Without a private base the film path stays empty, and the write below then turns into a
    // setup error instead of putting a film somewhere else.
    const QString film = base.isEmpty() ? QString()
                                        : QDir(base).filePath(QStringLiteral("qn-floating-%1.mp4").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    const BrandedCards::Spec spec = introCard();
    KenBurnsVideoWriter writer;
    writer.renderSize = QSize(480, 270);
    writer.fps = 30;
    writer.captionStyle = CaptionStyle::lowerThird;
    BrandedCards::FloatingIntro intro;
    // The layout size has to match the writer's renderSize, because the pieces are placed in
    // pixels of that frame.
    intro.pieces = BrandedCards::layoutIntro(spec, QSizeF(480, 270), Qt::white).pieces;
    intro.entrance = spec.entrance;
    intro.hold = spec.hold;
    intro.scrimAlpha = BrandedCards::adaptiveScrimAlpha(flat(0.1));
    intro.clipIndex = 0;
    writer.floatingIntro = intro;
    writer.floatingIntroStart = 0;
    RenderSegment footage;
    footage.image = flat(0.1);
    footage.duration = 4.0;
    const RenderTimeline timeline({footage}, 0, TransitionStyle::cut);
    // Both branches must have the same type, so the error for the missing folder is spelled out as
    // the writer's own result. The writer does not run in that case.
    const auto written = film.isEmpty() ? std::expected<void, KenBurnsVideoWriter::WriterError>(
                                              std::unexpected(KenBurnsVideoWriter::WriterError::setupFailed(QStringLiteral("no private folder"))))
                                        : awaitValue([&] { return writer.write(timeline, film, [](double) {}); });
    if (!written)
        return fail(QStringLiteral("floating-intro writer render: ") + written.error().description());
    // The first time lies within the 2.0 s hold. The second lies a second past it but still inside
    // the 4.0 s of footage, so a frame exists there and should show the footage without a title.
    const qint64 during = brightInk(film, 1.6);
    const qint64 after = brightInk(film, 3.0);
    QFile::remove(film);
    // The lower bound on the first count matters as much as the ratio: a film in which no title
    // was drawn would have too few bright pixels in both frames. With 5000 bright pixels during
    // the hold, fewer than 500 may remain.
    if (!check(during > 200 && after < during / 10,
               QStringLiteral("floating title burns over footage then exits clean (%1 → %2 bright px)").arg(during).arg(after)))
        return 1;
    return 0;
}

int introBackdrop()
{
    const std::optional<FormatStyle> decoded = introReread(coldOpenStyle(0, IntroBackdrop::blur));
    if (!check(decoded && decoded->introBackdrop == IntroBackdrop::blur, QStringLiteral("intro backdrop round-trips through FormatStyle")))
        return 1;
    const QImage board = checker();
    const QImage blurred = BrandedCards::blurredFill(board, QSizeF(64, 64));
    // Has to precede the comparison of energies: a null image measures 0 and would otherwise pass
    // as perfectly blurred.
    if (board.isNull() || blurred.isNull())
        return fail(QStringLiteral("blurredFill produces an image"));
    const double e0 = edgeEnergy(board);
    const double e1 = edgeEnergy(blurred);
    // The blur has to remove more than 30 percent of the edge energy, so the checker's 27.9 must
    // drop below about 19.5. The message cuts both values down to whole numbers.
    if (!check(e1 < e0 * 0.7, QStringLiteral("blurredFill defocuses (edge energy %1 → %2)").arg(qint64(e0)).arg(qint64(e1))))
        return 1;
    // Laid out as the renderers lay a blur-backdrop intro out.
    const BrandedCards::Spec spec = introCard();
    BrandedCards::FloatingIntro blur;
    blur.pieces = BrandedCards::layoutIntro(spec, QSizeF(480, 270), Qt::white).pieces;
    const QImage frame = flat(0.5);
    // Measured on the sharp frame, before the blurred copy is made, so that the halving below
    // starts from the ordinary scrim.
    blur.scrimAlpha = BrandedCards::adaptiveScrimAlpha(frame);
    blur.blurredSample = BrandedCards::blurredFill(frame, QSizeF(480, 270));
    // Halved only when there is a blurred picture; without one the full scrim stays.
    if (!blur.blurredSample.isNull())
        blur.scrimAlpha *= 0.5;
    // The same grey as the frame, measured again at full strength, to compare the halved value
    // with.
    const double cardAlpha = BrandedCards::adaptiveScrimAlpha(flat(0.5));
    if (!check(!blur.blurredSample.isNull() && within(blur.scrimAlpha, cardAlpha * 0.5, 0.001),
               QStringLiteral("blur backdrop carries the defocused frame and halves the scrim")))
        return 1;
    return 0;
}

int voiceoverStartShot()
{
    VoiceoverConfig config;
    config.script.clear();
    // Borrowed from a new project, so the check depends on no particular voice.
    config.voiceID = Project::make(QStringLiteral("Voice"), QString()).horizontalVoiceover.voiceID;
    config.tone = QStringLiteral("warm");
    config.language = QStringLiteral("english");
    config.spokenCaptions = true;
    config.startAtShot = 4;
    const std::optional<VoiceoverConfig> decoded = introReread(config);
    if (!check(decoded && decoded->startAtShot == 4, QStringLiteral("VO start shot round-trips through VoiceoverConfig")))
        return 1;
    // An empty object stands for settings stored without a start shot. It has to decode, and the
    // field has to stay unset, which means automatic placement and is distinct from any shot
    // number.
    const auto legacy = VoiceoverConfig::fromJson(QJsonDocument::fromJson(QByteArrayLiteral("{}")).object());
    if (!check(legacy && !legacy->startAtShot, QStringLiteral("legacy configs decode to the automatic placement")))
        return 1;
    return 0;
}

int outroEstimates()
{
    Project listing = fourStills(QStringLiteral("OutroEst"), QStringLiteral("/tmp/oe"));
    // A copy taken before setStyle replaces the listing's own style further down; the dip and cut
    // variants both start from it, so they differ only in their transition.
    const FormatStyle horizontal = listing.horizontalStyle;
    listing.agentProfileID = QUuid::createUuid();
    const double s3 = brandedEstimate(listing, RenderFormat::horizontal16x9);
    listing.coAgentProfileID = QUuid::createUuid();
    const double s4 = brandedEstimate(listing, RenderFormat::horizontal16x9);
    // The second agent's card lasts at least 3.5 s and overlaps by one transition. A 2.5 s card
    // with a 0.6 s transition would therefore add 3.5 - 0.6 = 2.9 s, not 1.9 s.
    if (!check(within(s4 - s3, std::max(horizontal.cardDuration, 3.5) - horizontal.transitionDuration, 0.01),
               QStringLiteral("estimator: co-marketing adds the second agent's outro card (floored)")))
        return 1;
    // Back to one agent, or the portrait estimate would count the second agent's slides as well.
    listing.coAgentProfileID.reset();
    const FormatStyle vertical = listing.verticalStyle;
    const double g = brandedEstimate(listing, RenderFormat::vertical9x16);
    Project agentless = listing;
    agentless.agentProfileID.reset();
    const double q = brandedEstimate(agentless, RenderFormat::vertical9x16);
    // With an agent there are two slides of at least 3.5 s; without one there is a single card of
    // plain cardDuration. One card more also means one overlap more, hence the single transition
    // taken off. A 2.5 s card and a 0.6 s transition would give 7.0 - 2.5 - 0.6 = 3.9 s.
    if (!check(within(g - q, 2 * std::max(vertical.cardDuration, 3.5) - vertical.cardDuration - vertical.transitionDuration, 0.01),
               QStringLiteral("estimator: portrait single agent = two floored outro slides")))
        return 1;
    FormatStyle dip = horizontal;
    dip.transitionStyle = TransitionStyle::dipToBlack;
    listing.setStyle(dip, RenderFormat::horizontal16x9);
    const double x = brandedEstimate(listing, RenderFormat::horizontal16x9);
    FormatStyle cut = horizontal;
    cut.transitionStyle = TransitionStyle::cut;
    listing.setStyle(cut, RenderFormat::horizontal16x9);
    const double y = brandedEstimate(listing, RenderFormat::horizontal16x9);
    // Both variants hold the same shots and durations, so only the overlap can make them differ: a
    // transition that overlaps shortens the film, and a hard cut leaves it longer.
    if (!check(x < y - 0.01, QStringLiteral("estimator: dip-to-black overlaps like a crossfade; only a hard cut doesn't")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Overlay
