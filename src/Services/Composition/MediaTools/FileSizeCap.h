#pragma once

#include <QString>

#include <optional>
#include <stop_token>

// A deliverable's size limit: a finished film larger than its limit is re-encoded, in place, at
// a bitrate worked out from the limit and the film's length. Limits are in mebibytes.
namespace FileSizeCap {

// Bits per second for a film of `seconds` under `capMB` mebibytes: 88 % of the limit, less
// 96 kb/s for audio when there is some, spread over the film, and never below 1,000,000, so a
// long film under a small limit can stay above it (and never above 1,000,000,000, the most the
// writer takes).
qint64 bitrate(double capMB, double seconds, bool hasAudio);

// The video bit rate a film of `seconds` is first encoded at: `nominal` when that and
// `audioBitRate` already fit 88 % of the limit, otherwise what fits beside the sound (never
// below 1,000,000), so that a film is encoded again only when this pass overshoots after all.
// No limit (none, or not above 0): `nominal`.
qint64 firstPassBitRate(std::optional<double> capMB, double seconds, qint64 nominal, qint64 audioBitRate);

// Re-encodes the film at `path` in place when it is larger than capMB × 1,048,576 bytes and lasts
// more than 0.1 s; otherwise leaves it alone. Never fails the caller: every failure is logged
// and leaves the original film untouched. `stop` cancels (the film stays as it was).
void apply(const QString& path, double capMB, std::stop_token stop = {});

}  // namespace FileSizeCap
