#pragma once

#include <QString>
#include <QUrl>

// Rules every paid provider's client applies to where it sends a key and what it lets back out.
namespace ProviderWire {

// Https everywhere; plain http only to this machine, which is where the test fakes listen.
bool isPermitted(const QUrl& url);

// A provider may echo what it was sent; its text must never carry the key into a message.
QString withoutKey(QString text, const QString& key);

}  // namespace ProviderWire
