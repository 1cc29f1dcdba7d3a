#pragma once

#include <QString>

// What AI clips cost as they are made or reused. Prices follow the quality tier chosen in the
// settings at the moment of asking, not the tier a cached clip was made with.
namespace ClipMetering {

// US dollars for `seconds` of clip at the current tier.
double price(int seconds);

// A clip was served from the cache instead of being made: the first time in this process that a
// key is reported, its value goes to the reuse hook (RenderPipeline::meterCacheReuse); later
// reports of the key, and reports made before a hook is set, meter nothing. Any thread.
void noteCacheReuse(const QString& key, int seconds);

}  // namespace ClipMetering
