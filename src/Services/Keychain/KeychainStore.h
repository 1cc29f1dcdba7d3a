#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace QKeychain {
class Job;
}

// The users' own provider keys, kept as generic-password items in the Secret Service keyring,
// and beside each key the provider's on/off switch in the settings. No state of its own: every
// call goes to the keyring or the settings. Calls are synchronous (each waits for the keyring
// on the keyring thread), so call them from workers, never from the interface thread.
// Nothing throws or logs: a failure reads as an absent key, a false write or a false existence.
namespace KeychainStore {

enum class Provider { elevenLabs, anthropic, fal };

inline constexpr std::array<Provider, 3> kProviders{Provider::elevenLabs, Provider::anthropic, Provider::fal};

// Everything is written under the product service; keys saved by the earlier build live under
// the legacy service, which is only ever read (and cleared alongside the product's item).
inline constexpr const char* kService = "com.morrowicklabs.quintara";
inline constexpr const char* kLegacyService = "com.pellmarsh.quintara";

// Runs `work` on the one thread where every keyring job of the process is made, run and ended
// (the keyring library answers a job started on another thread after it is gone), and waits.
void runOnKeyringThread(const std::function<void()>& work);
// On the keyring thread: starts the job and waits for its answer, which comes only as a signal.
void runToEnd(QKeychain::Job& job);

QString rawValue(Provider provider);
QString account(Provider provider);

QString enabledDefaultsKey(Provider provider);
// True unless a Bool false is stored under the provider's switch.
bool isEnabled(Provider provider);

// Stores the key, trimmed, under the product service; an empty key removes the stored one.
bool write(const QString& key, const QString& account);
// Removes the account's item; true also when there was none.
bool remove(const QString& account);
// Whether either service holds an item for the account, also one that cannot be read.
bool exists(const QString& account);

// The key under the product service, else the legacy one (copied into the product service on
// the way); none when absent, empty, not UTF-8 or unreadable.
std::optional<QString> elevenLabsAPIKey();
std::optional<QString> anthropicAPIKey();
std::optional<QString> falAPIKey();
std::optional<QString> apiKey(Provider provider);

// Why no keyring can be reached (no session bus, no Secret Service on it), or none when one
// can. A key read while this has a reason reads as absent; it is never kept in a plain file.
std::optional<QString> unavailableReason();

}  // namespace KeychainStore
