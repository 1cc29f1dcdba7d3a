#pragma once

#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/VideoGenerator/ClipCache.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// A render cache in a folder of the test's, holding tiny generated clips under real cache keys,
// and clip units that point at them.
class RenderCacheFixture {
public:
    explicit RenderCacheFixture(const QString& directory);

    // The key made from `seed`; the clip is written into the cache when `cached`.
    QString clip(const QString& seed, bool cached = true) const;
    std::optional<QString> lookup(const QString& key) const { return m_cache.cachedClipPath(key); }
    std::function<std::optional<QString>(const QString&)> lookupFunction() const;
    const ClipCache& cache() const { return m_cache; }

    static ClipUnit pair(const QString& key, std::optional<QUuid> still = std::nullopt,
                         std::optional<QUuid> partner = std::nullopt, double seconds = 5);
    static ClipUnit bRoll(const QString& key, std::optional<QUuid> still = std::nullopt, double seconds = 5);
    static ClipUnit studio(const QString& stillPath, std::optional<QUuid> still = std::nullopt, double seconds = 1);
    static ClipUnit reframe(const QString& sourceKey, std::optional<QUuid> still = std::nullopt);

private:
    ClipCache m_cache;
};
