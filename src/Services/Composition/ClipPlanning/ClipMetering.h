#pragma once

#include <QString>

#include <functional>

struct ClipUnit;

// What AI clips cost as they are made or reused. Prices follow the quality tier chosen in the
// settings at the moment of asking, not the tier a cached clip was made with.
namespace ClipMetering {

// US dollars for `seconds` of clip at the current tier.
double price(int seconds);

// The seconds the provider bills for the unit's clip: an AI clip's requested length; nothing for
// a clip drawn locally or a vertical clip cut from a horizontal one.
int billedSeconds(const ClipUnit& unit);

// A clip was served from the cache instead of being made: the first time in this process that a
// key is reported, its value goes to the reuse hook; later reports of the key, and reports made
// before a hook is set, meter nothing. Any thread.
void noteCacheReuse(const QString& key, int seconds);

// Told the value in US dollars of an AI clip taken from the cache instead of being made.
// Set once at start-up, before any render; called on whatever thread reports a reuse.
void setReuseHook(std::function<void(double)> hook);
const std::function<void(double)>& reuseHook();

}  // namespace ClipMetering
