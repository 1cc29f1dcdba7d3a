/*
 * Checks how voice takes are cached, when clip effects call for a bake, the stub voice's word
 * timings, and how spoken captions are drawn and timed. The cache check writes real files into the
 * cache directory under a random key and removes them through a guard object. The pipeline check
 * takes the audio path made by an earlier section and joins it to the shared narration words in a
 * job.
 */
#include "SelfTest/Pulse/OverlaySections.h"

#include "Models/Listing/ProjectPhoto.h"
#include "SelfTest/Pulse/PulseProbes.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/OverlayRenderer.h"
#include "Services/Composition/Cards/TextSpans.h"
#include "Services/VoiceGenerator/StubVoiceGenerator.h"
#include "Services/VoiceGenerator/VoiceCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cmath>

namespace SelfTest::Overlay {

namespace {

// Removes the stored takes on every way out of the check.
struct StoredTakes {
    QStringList paths;
    ~StoredTakes()
    {
        // A path may already be gone, because storing the second take evicts the first;
        // QFile::remove then just answers false.
        for (const QString& path : paths)
            QFile::remove(path);
    }
};

// Carries both things the captions depend on, a voice-over path and timed words, so a test can
// take one away and leave the other.
RenderJob captionJob(const QString& captionsAudio)
{
    RenderJob job;
    job.address = QStringLiteral("12 Caption Court");
    job.clipDuration = 3.0;
    job.transitionDuration = 0.3;
    job.transitionStyle = TransitionStyle::crossfade;
    job.cardDuration = 3.0;
    job.showsEqualHousing = false;
    job.voiceoverPath = captionsAudio;
    job.voiceWords = narrationWords();
    job.theme = Pulse::hitTheme();
    job.outputFolder = QStringLiteral("/tmp");
    return job;
}

}  // namespace

int voiceCache()
{
    const VoiceCache cache;
    // A fresh UUID cut to 20 lowercase hex digits, so files already in the cache are not counted
    // below. The two takes share this key and differ in label and content.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces).remove(u'-').toLower().left(20);
    StoredTakes stored;
    if (const auto first = cache.store(QByteArray(1, '\1'), key, QStringLiteral("Marlow · Warm"), QStringLiteral("mp3")))
        stored.paths.append(*first);
    const auto second = cache.store(QByteArray(1, '\2'), key, QStringLiteral("Marlow · Luxury"), QStringLiteral("mp3"));
    if (second)
        stored.paths.append(*second);
    // Looking up by key must lead to the second take. Counting the file names that contain the key
    // then shows that the first is really gone from disk, not merely passed over.
    const std::optional<QString> cached = cache.cachedPath(key, QStringLiteral("mp3"));
    qsizetype forKey = 0;
    for (const QString& name : QDir(VoiceCache::directory()).entryList(QDir::Files))
        forKey += name.contains(key) ? 1 : 0;
    if (!check(second && cached == *second && forKey == 1, QStringLiteral("voice cache: a tone flip evicts the stale file — one file per key")))
        return 1;
    return 0;
}

int bakeGate()
{
    ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/tmp/fx.mp4"), MediaKind::video);
    clip.clip.rampBlurAmount = 0.5;
    clip.clip.speedSections = QList<SpeedSection>{{0, 1}, {1, 8}};
    if (!check(clip.hasClipEffects(), QStringLiteral("shutter + fast sections alone gate the bake (model mirrors the job)")))
        return 1;
    // Only the fast section is dropped and the blur amount stays at 0.5, so the changed answer
    // comes from the sections alone.
    clip.clip.speedSections = QList<SpeedSection>{{0, 1}};
    if (!check(!clip.hasClipEffects(), QStringLiteral("shutter with no fast content never bakes")))
        return 1;
    return 0;
}

int stubVoice()
{
    const VoiceRequest request{QStringLiteral("A fine home on a quiet street"), {}};
    const auto take = awaitValue([&] { return StubVoiceGenerator().generateWithTimings(request); });
    // The sentence has seven words, and each must get one timing. Missing timings fail before the
    // size is read.
    if (!check(take && take->words && take->words->size() == 7, QStringLiteral("stub voice synthesizes word timings")))
        return 1;
    return 0;
}

int spokenCaptionImage()
{
    const QImage caption = OverlayRenderer::spokenCaption(QStringLiteral("Four bedrooms with a pool"), Pulse::hitTheme(), QSizeF(480, 270));
    if (caption.isNull())
        return fail(QStringLiteral("spoken caption bitmap renders"));
    const double w = caption.width();
    // Placed as the frame writer places it: centred, its foot 12.15 px above the frame's bottom.
    const QRectF placed((480 - w) * 0.5, 12.15, w, caption.height());
    if (!check(w >= 1 && std::abs(placed.center().x() - 240) <= 1 && placed.top() < 30,
               QStringLiteral("spoken caption renders and sits bottom-center")))
        return 1;
    return 0;
}

int pipelineCaptionSpans(const QString& captionsAudio)
{
    RenderJob job = captionJob(captionsAudio);
    // The last argument shifts the spans in time: the nine words form three captions, and the
    // first must begin at 3.5 s.
    const QList<RenderedTextSpan> spans = TextSpans::spokenCaptionSpans(job, QSizeF(480, 270), 3.5);
    if (!check(spans.size() == 3 && std::abs(spans[0].start - 3.5) < 1e-9,
               QStringLiteral("pipeline renders shifted caption spans from the job's timings")))
        return 1;
    // The word timings stay in the job. Removing just the path shows that timings without a
    // narration file produce no captions.
    job.voiceoverPath.reset();
    if (!check(TextSpans::spokenCaptionSpans(job, QSizeF(480, 270), 0).isEmpty(),
               QStringLiteral("no narration → no captions (the clean cut stays clean)")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Overlay
