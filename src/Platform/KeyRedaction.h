#pragma once

#include <QString>

#include <cstddef>

// The one rule for keeping keys out of every text that is shown, logged or stored: provider
// error texts, the render-failure log, the exception log. A provider may echo what it was sent
// and an exception may quote a request, so the rule does not rely on knowing the key:
// - a header that carries a key ("Authorization", "Proxy-Authorization", "x-api-key",
//   "xi-api-key", "x-goog-api-key", "api-key", "api_key"), in any case, is renamed "key header",
//   and its value, after ":" or "=" and an optional scheme word ("Key", "Bearer", …), becomes
//   "[key]";
// - a key-looking token becomes "[key]": one starting "sk-" or "sk_" of 12 characters or more,
//   or any run of 32 or more letters, digits, "-", "_" and ":" that mixes letters and digits
//   (a plain UUID excepted), unless it is a file's name: one before its extension ("….mov"),
//   a piece of a path after its "/" (not of a web address), or one in the quotes “…” this
//   program names files in;
// - the known key, when given, goes wherever it stands.
// Everything else is kept as it was. Any thread.
namespace KeyRedaction {

// The rule over UTF-8 bytes into a caller's buffer, with no allocation and no locks, so a
// terminate handler may use it. Writes at most capacity - 1 bytes and a terminating NUL (a
// longer result is cut); answers how many bytes it wrote before the NUL.
std::size_t redact(const char* text, std::size_t length, char* out, std::size_t capacity) noexcept;

QString redact(const QString& text, const QString& knownKey = {});

}  // namespace KeyRedaction
