#include "Services/Composition/KenBurns/FrameBlend.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool blendable(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
}

// One premultiplied channel of the overlay blend, as Qt's painter works it out.
inline int overlayChannel(int d, int s, int da, int sa)
{
    const int rest = s * (255 - da) + d * (255 - sa);
    const int blended = 2 * d < da ? 2 * s * d + rest : sa * da - 2 * (da - d) * (sa - s) + rest;
    return std::clamp(blended / 255, 0, 255);
}

// The blended value at `strength` (0…255) over what was there.
inline int keep(int blended, int was, int strength)
{
    return (blended * strength + was * (255 - strength) + 127) / 255;
}

}  // namespace

namespace FrameBlend {

void overlay(QImage& frame, const QImage& tile, QPoint origin, double opacity)
{
    if (!blendable(frame) || !blendable(tile))
        return;
    const int strength = int(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    const QRect area = QRect(origin, tile.size()).intersected(frame.rect());
    if (strength == 0 || area.isEmpty())
        return;
    // Frames and grain are opaque almost everywhere: there a channel's result depends on the two
    // channel values alone, so it is looked up rather than worked out.
    std::vector<quint8> opaque(256 * 256);
    for (int s = 0; s < 256; ++s)
        for (int d = 0; d < 256; ++d)
            opaque[size_t(s << 8 | d)] = quint8(keep(overlayChannel(d, s, 255, 255), d, strength));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* out = reinterpret_cast<quint32*>(frame.scanLine(y)) + area.left();
        const auto* in = reinterpret_cast<const quint32*>(tile.constScanLine(y - origin.y())) + (area.left() - origin.x());
        for (int x = 0; x < area.width(); ++x) {
            const quint32 d = out[x];
            const quint32 s = in[x];
            if ((d & s) >= 0xff000000) {
                out[x] = 0xff000000 | quint32(opaque[(s >> 8 & 0xff00) | (d >> 16 & 0xff)]) << 16
                    | quint32(opaque[(s & 0xff00) | (d >> 8 & 0xff)]) << 8 | opaque[(s << 8 & 0xff00) | (d & 0xff)];
                continue;
            }
            const int da = qAlpha(d);
            const int sa = qAlpha(s);
            out[x] = qRgba(keep(overlayChannel(qRed(d), qRed(s), da, sa), qRed(d), strength),
                           keep(overlayChannel(qGreen(d), qGreen(s), da, sa), qGreen(d), strength),
                           keep(overlayChannel(qBlue(d), qBlue(s), da, sa), qBlue(d), strength),
                           keep(da + sa - da * sa / 255, da, strength));
        }
    }
}

}  // namespace FrameBlend
