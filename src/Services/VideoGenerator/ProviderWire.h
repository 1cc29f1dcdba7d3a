#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// Rules every paid provider's client applies to where it sends a key and what it lets back out.
namespace ProviderWire {

// Https everywhere; plain http only to this machine, which is where the test fakes listen.
bool isPermitted(const QUrl& url);
// An API root from the settings: permitted, and with no user name, query or fragment of its own
// that every request built on it would carry along.
bool isPermittedBase(const QUrl& url);

// The key as it may go into a header: surrounding blanks, line breaks and other control
// characters dropped, as the keychain store does when it saves one (empty when nothing is
// left). None when such a character sits inside it: the key cannot be sent whole, and a
// refused header would name itself in the error text.
std::optional<QByteArray> headerKey(const QString& key);

// A reply body as text; none when it is not UTF-8, a sequence cut short at its end included.
std::optional<QString> utf8Text(const QByteArray& body);

// A reply body read as one JSON object; none when it is not JSON or not an object.
std::optional<QJsonObject> jsonObject(const QByteArray& body);

// A provider may echo what it was sent; its text must never carry the key, nor the header that
// carried it, into a message (KeyRedaction, with the configured key as the known one).
QString withoutKey(QString text, const QString& key);

}  // namespace ProviderWire
