/*
 * Builds box bytes in memory, each as a big-endian size, a four-character type and the payload,
 * where the size counts the header too.
 */
#include "support/BoxFixtures.h"

#include <QtEndian>

namespace BoxFixtures {

namespace {

QByteArray bigEndian32(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

}  // namespace

// A 4-byte payload gives a size of 12. The type must have at least four characters, as exactly
// four are read.
QByteArray box(const char* type, const QByteArray& payload)
{
    return bigEndian32(quint32(8 + payload.size())) + QByteArray(type, 4) + payload;
}

// A 32-bit size of 1 says that the real size follows the type in 64 bits, which makes the header
// 16 bytes.
QByteArray largeBox(const char* type, const QByteArray& payload)
{
    QByteArray size(8, '\0');
    qToBigEndian(quint64(16 + payload.size()), size.data());
    return bigEndian32(1) + QByteArray(type, 4) + size + payload;
}

QByteArray uuidBox(const QByteArray& uuid, const QByteArray& payload)
{
    return bigEndian32(quint32(8 + 16 + payload.size())) + QByteArray("uuid", 4) + uuid + payload;
}

QByteArray xmpUuid()
{
    return QByteArray::fromHex("BE7ACFCB97A942E89C71999491E3AFAC");
}

// The arguments are inserted unescaped, so they must already be valid XML.
QByteArray xmpPacket(const char* uri, const char* prefix, const char* name, const char* value)
{
    return QByteArray("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" xmlns:")
           + prefix + "=\"" + uri + "\" " + prefix + ":" + name + "=\"" + value
           + "\"/></rdf:RDF></x:xmpmeta>";
}

}  // namespace BoxFixtures
