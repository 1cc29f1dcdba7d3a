#pragma once

#include <QByteArray>

// Bytes of ISO base media boxes, built in the test.
namespace BoxFixtures {

QByteArray box(const char* type, const QByteArray& payload);
// A box whose size is written in the 64-bit field.
QByteArray largeBox(const char* type, const QByteArray& payload);
QByteArray uuidBox(const QByteArray& uuid, const QByteArray& payload);
QByteArray xmpUuid();
// A minimal XMP packet with one text property of the given namespace.
QByteArray xmpPacket(const char* uri, const char* prefix, const char* name, const char* value);

}  // namespace BoxFixtures
