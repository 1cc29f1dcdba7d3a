/*
 * Decodes Base64 keys and signatures into byte arrays of the exact size libsodium expects, then
 * checks a detached signature over a message; failures come back as nullopt or false.
 */
#include "Platform/UpdateSignature.h"

#include <sodium.h>

namespace {

std::optional<QByteArray> decodeExactly(const QString& text, qsizetype length)
{
    // Trimming covers only the ends: a stray character or line break inside the text fails the
    // decode instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != length)
        return std::nullopt;
    return decoded.decoded;
}

}  // namespace

namespace UpdateSignature {

std::optional<QByteArray> publicKey(const QString& text)
{
    if (text.trimmed().startsWith(QStringLiteral("PLACEHOLDER")))
        return std::nullopt;
    return decodeExactly(text, crypto_sign_PUBLICKEYBYTES);
}

std::optional<QByteArray> signature(const QString& text)
{
    return decodeExactly(text, crypto_sign_BYTES);
}

bool verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey)
{
    // sodium_init is safe to call again and from any thread; below zero the library cannot work.
    if (sodium_init() < 0)
        return false;
    // libsodium receives bare pointers for these two, without lengths, so a shorter array would be
    // read past its end.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData()))
           == 0;
}

}  // namespace UpdateSignature
