/*
 * Fills a real ClipCache with fake clips and builds the clip units that refer to them. A test
 * usually calls clip() for a key, passes that key to one of the static builders, and hands
 * lookupFunction() to the code that resolves keys to files. The builders never touch the cache, so
 * a unit can just as well name a clip that is absent.
 */
#include "support/RenderCacheFixture.h"

#include "Platform/Files/AtomicFile.h"
#include "support/FakeVideoGenerator.h"

// The folder must be one that ClipCache::open can open, since its result is dereferenced at once.
RenderCacheFixture::RenderCacheFixture(const QString& directory)
    : m_cache(*ClipCache::open(directory))
{
}

// Only the seed varies between calls; the other key inputs are fixed. With `cached` false the key
// is still answered but no clip is written, which sets up a cache miss.
QString RenderCacheFixture::clip(const QString& seed, bool cached) const
{
    const QString key = ClipCache::key(seed.toUtf8(), QStringLiteral("test"), QStringLiteral("fake"),
                                       QStringLiteral("fake-v1"), 5, QStringLiteral("1280:720"));
    if (cached)
        (void)AtomicFile::write(m_cache.clipPath(key), FakeVideoGenerator::clipBytes());
    return key;
}

std::function<std::optional<QString>(const QString&)> RenderCacheFixture::lookupFunction() const
{
    // The function holds its own ClipCache and not `this`, so it can outlive the fixture.
    const ClipCache cache = m_cache;
    return [cache](const QString& key) { return cache.cachedClipPath(key); };
}

// The stills' paths are placeholders that no file is created for here; tests tell units apart by
// key and photo ids.
ClipUnit RenderCacheFixture::pair(const QString& key, std::optional<QUuid> still, std::optional<QUuid> partner,
                                  double seconds)
{
    ClipUnit unit;
    unit.label = QStringLiteral("pair");
    unit.cacheKey = key;
    unit.onScreenSeconds = seconds;
    unit.kind = ClipUnit::KlingPair{QStringLiteral("/a.jpg"), QStringLiteral("/b.jpg"), 5, false, 0.5, 0.5};
    unit.photoID = still;
    unit.partnerPhotoID = partner;
    return unit;
}

ClipUnit RenderCacheFixture::bRoll(const QString& key, std::optional<QUuid> still, double seconds)
{
    ClipUnit unit;
    unit.label = QStringLiteral("b-roll");
    unit.cacheKey = key;
    unit.onScreenSeconds = seconds;
    unit.kind = ClipUnit::KlingBRoll{QStringLiteral("/c.jpg"), BRollMove::pushIn, 5, false, 0.5};
    unit.photoID = still;
    return unit;
}

ClipUnit RenderCacheFixture::studio(const QString& stillPath, std::optional<QUuid> still, double seconds)
{
    ClipUnit unit;
    unit.label = QStringLiteral("studio");
    // The key comes from the path, so "/x.jpg" gives "studio-/x.jpg" and two units of the same
    // still share a key.
    unit.cacheKey = QStringLiteral("studio-") + stillPath;
    unit.onScreenSeconds = seconds;
    unit.kind = ClipUnit::Studio{stillPath, false};
    unit.photoID = still;
    return unit;
}

// Unlike the other builders it sets the format, and its time on screen is fixed at 3 seconds.
ClipUnit RenderCacheFixture::reframe(const QString& sourceKey, std::optional<QUuid> still)
{
    ClipUnit unit;
    unit.label = QStringLiteral("reframe");
    unit.cacheKey = QStringLiteral("reframe-") + sourceKey;
    unit.format = RenderFormat::vertical9x16;
    unit.onScreenSeconds = 3;
    // The unit refers to its source by cache key, so pass the key of the clip being reframed; the
    // unit's own key is that one with "reframe-" in front.
    unit.kind = ClipUnit::Reframe{sourceKey, std::nullopt, 0.3, 0.6};
    unit.photoID = still;
    return unit;
}
