/*
 * Finds the XMP packet of a movie by stepping from one box header to the next and reading a box's
 * content only when it is the one wanted. The path overload opens the file and passes a QFile on
 * its descriptor to the device overload, which runs a single Walker through nested visits. The box
 * count and the read window belong to that Walker, so the cap covers the whole search and not each
 * level. A bad header ends only the level it lies in, and a packet found before it is still
 * returned.
 */
#include "Platform/Stills/IsoBmff.h"

#include "Platform/Files/OpenedFile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace IsoBmff {

namespace {

// Each character passes through quint8 first, since a negative char would spread its sign over the
// higher bytes. The first one lands in the top byte, as in a big-endian read: "moov" gives
// 0x6D6F6F76.
constexpr quint32 fourCC(const char (&text)[5])
{
    return quint32(quint8(text[0])) << 24 | quint32(quint8(text[1])) << 16 | quint32(quint8(text[2])) << 8
           | quint32(quint8(text[3]));
}

struct Box {
    quint32 type = 0;
    QByteArray userType;  // only for "uuid" boxes
    // Both offsets count from the start of the device, and end is exclusive.
    qint64 payloadStart = 0;
    qint64 end = 0;
};

class Walker {
public:
    Walker(QIODevice& device, const Limits& limits) : m_device(device), m_limits(limits) {}

    // Calls visit for each box in [begin, end) until it returns false. Returns false when the
    // walk had to stop early: a damaged header or too many boxes.
    template <class Visit>
    bool forEachBox(qint64 begin, qint64 end, Visit&& visit)
    {
        qint64 at = begin;
        while (at < end) {
            if (++m_visited > m_limits.maxBoxes)
                return false;
            const std::optional<Box> box = header(at, end);
            if (!box)
                return false;
            if (!visit(*box))
                return true;
            // This moves at least 8 bytes forward, because header() refuses a size smaller than
            // the header itself; otherwise a box of size 0 or less could hold the loop in place.
            at = box->end;
        }
        return true;
    }

    std::optional<QByteArray> payload(const Box& box)
    {
        const qint64 length = box.end - box.payloadStart;
        // The length comes from the file, so it is held against the limit before read() allocates
        // for it.
        if (length > m_limits.maxPayloadBytes || !m_device.seek(box.payloadStart))
            return std::nullopt;
        QByteArray bytes = m_device.read(length);
        if (bytes.size() != length)
            return std::nullopt;
        return bytes;
    }

private:
    // Headers are read through a small window of the file, so a run of small boxes costs one
    // read per window rather than two calls per box, and a box far from the last one costs
    // no more than a kilobyte.
    bool readAt(qint64 at, char* out, qint64 length)
    {
        if (at < m_windowStart || at + length > m_windowStart + m_window.size()) {
            m_window.resize(kWindowBytes);
            const qint64 got = m_device.seek(at) ? m_device.read(m_window.data(), kWindowBytes) : -1;
            // A failed read leaves the window empty, so the next call cannot take old bytes for
            // those at the new start.
            m_window.resize(std::max<qint64>(got, 0));
            m_windowStart = at;
            if (length > m_window.size())
                return false;
        }
        std::memcpy(out, m_window.constData() + (at - m_windowStart), size_t(length));
        return true;
    }

    static constexpr qint64 kWindowBytes = 1024;

    std::optional<Box> header(qint64 at, qint64 end)
    {
        const qint64 room = end - at;
        char head[8];
        if (room < 8 || !readAt(at, head, 8))
            return std::nullopt;
        const quint64 size32 = qFromBigEndian<quint32>(head);
        Box box;
        box.type = qFromBigEndian<quint32>(head + 4);
        qint64 headerLength = 8;
        // A box at 100 with size 24 has its payload at 108 and ends at 124; a "uuid" box there
        // with size 40 has its payload at 124 and ends at 140.
        quint64 size = size32;
        if (size32 == 1) {
            char large[8];
            if (room < 16 || !readAt(at + 8, large, 8))
                return std::nullopt;
            size = qFromBigEndian<quint64>(large);
            headerLength = 16;
        } else if (size32 == 0) {
            size = quint64(room);  // runs to the end of its container
        }
        if (box.type == fourCC("uuid")) {
            box.userType.resize(16);
            if (room < headerLength + 16 || !readAt(at + headerLength, box.userType.data(), 16))
                return std::nullopt;
            headerLength += 16;
        }
        // Compared unsigned, so a 64-bit size too big for qint64 is refused here, before the cast
        // below.
        if (size < quint64(headerLength) || size > quint64(room))
            return std::nullopt;
        box.payloadStart = at + headerLength;
        box.end = at + qint64(size);
        return box;
    }

    QIODevice& m_device;
    Limits m_limits;
    int m_visited = 0;
    QByteArray m_window;
    qint64 m_windowStart = 0;
};

bool isXmpUuid(const QByteArray& userType)
{
    return userType.size() == 16 && std::memcmp(userType.constData(), kXmpUuid, 16) == 0;
}

}  // namespace

std::optional<QByteArray> findXmpPacket(QIODevice& device, const Limits& limits)
{
    // The walk seeks and needs the total size, which a sequential device cannot give.
    if (!device.isOpen() || !device.isReadable() || device.isSequential())
        return std::nullopt;

    Walker walker(device, limits);
    std::optional<QByteArray> uuidPacket;
    std::optional<QByteArray> userDataPacket;

    // Only moov and its udta are entered, so the walk never goes deeper than three levels.
    walker.forEachBox(0, device.size(), [&](const Box& top) {
        if (top.type == fourCC("uuid") && isXmpUuid(top.userType)) {
            uuidPacket = walker.payload(top);
            // A matching box whose payload is too large or cannot be read does not end the search.
            return !uuidPacket.has_value();
        }
        // The walk goes on after a packet is found in here, because a "uuid" box further on takes
        // precedence.
        if (top.type == fourCC("moov") && !userDataPacket) {
            walker.forEachBox(top.payloadStart, top.end, [&](const Box& child) {
                if (child.type != fourCC("udta"))
                    return true;
                walker.forEachBox(child.payloadStart, child.end, [&](const Box& item) {
                    if (item.type != fourCC("XMP_"))
                        return true;
                    userDataPacket = walker.payload(item);
                    return false;
                });
                return !userDataPacket.has_value();
            });
        }
        return true;
    });

    if (uuidPacket)
        return uuidPacket;
    return userDataPacket;
}

std::optional<QByteArray> findXmpPacket(const QString& path, const Limits& limits)
{
    const auto opened = OpenedFile::open(path);
    if (!opened)
        return std::nullopt;
    // The descriptor stays with `opened`, which is declared first and so outlives this QFile.
    QFile file;
    if (!file.open(opened->descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return std::nullopt;
    return findXmpPacket(file, limits);
}

}  // namespace IsoBmff
