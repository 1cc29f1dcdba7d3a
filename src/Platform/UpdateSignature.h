#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Ed25519 detached signatures over update files, checked with libsodium. Keys and signatures
// travel as Base64 text so they fit in a settings value and in a feed.
namespace UpdateSignature {

// The 32-byte public key that Base64 `text` holds, or none when it is not exactly that. A
// value beginning with "PLACEHOLDER" is a key someone meant to fill in later, never a key.
std::optional<QByteArray> publicKey(const QString& text);

// The 64-byte signature that Base64 `text` holds (surrounding white space allowed), or none.
std::optional<QByteArray> signature(const QString& text);

// True only when `signature` was made over exactly `message` by the secret half of `publicKey`.
bool verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);

}  // namespace UpdateSignature
