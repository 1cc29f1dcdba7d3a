/*
 * Draws the contact icons from path data kept as text, and keeps each finished image under a key
 * of kind, size and colour. image() is the cached way in: it looks the key up under the mutex, and
 * on a miss has render() fill the shape on a new canvas and stores the result. Both the key and
 * the shape find their kind through entry(), so they agree even for a kind without artwork.
 * Entries are not evicted, so the cache grows with each new combination of colour and size.
 */
#include "Services/Composition/Cards/ContactIcon.h"

#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/SVGPath.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QStringList>

#include <cmath>

namespace ContactIcon {

namespace {

struct IconEntry {
    ContactKind kind;
    // Has to differ between kinds, or two icons of the same size and colour would share one cached
    // image.
    const char* name;  // the cache key's first part
    QString pathData;
};

// Our own artwork on the 24 × 24 box. Each is drawn even-odd, so a closed outline inside another
// cuts a hole: that is how the letters, the envelope's flap and the globe's lines show through.
const QList<IconEntry>& icons()
{
    // Built once, on the first call, and constant from then on, so the references handed out by
    // entry() and pathData() stay valid and need no lock.
    static const QList<IconEntry> table = {
        {ContactKind::phone, "phone",
         QStringLiteral("M6.6 2.5L9.4 2.2L10.9 6.9L8.8 8.6C9.9 11.2 12.8 14.1 15.4 15.2L17.1 13.1L21.8 14.6"
                        "L21.5 17.4C21.3 19.6 19.5 21.5 17.2 21.3C9.1 20.6 3.4 14.9 2.7 6.8"
                        "C2.5 4.5 4.4 2.7 6.6 2.5Z")},
        {ContactKind::email, "email",
         QStringLiteral("M3.5 5H20.5A1.5 1.5 0 0 1 22 6.5V17.5A1.5 1.5 0 0 1 20.5 19H3.5A1.5 1.5 0 0 1 2 17.5"
                        "V6.5A1.5 1.5 0 0 1 3.5 5Z"
                        "M3.6 7.2L12 13.2L20.4 7.2V9.3L12 15.3L3.6 9.3Z")},
        {ContactKind::website, "website",
         QStringLiteral("M2 12A10 10 0 1 0 22 12A10 10 0 1 0 2 12Z"
                        "M3.4 12A8.6 8.6 0 1 0 20.6 12A8.6 8.6 0 1 0 3.4 12Z"
                        "M7.6 12A4.4 8.6 0 1 0 16.4 12A4.4 8.6 0 1 0 7.6 12Z"
                        "M9 12A3 8.6 0 1 0 15 12A3 8.6 0 1 0 9 12Z"
                        "M3.45 11.3H7.58V12.7H3.45Z"
                        "M9.04 11.3H14.96V12.7H9.04Z"
                        "M16.42 11.3H20.55V12.7H16.42Z")},
        {ContactKind::facebook, "facebook",
         QStringLiteral("M6 3H18C19.7 3 21 4.3 21 6V18C21 19.7 19.7 21 18 21H6C4.3 21 3 19.7 3 18V6"
                        "C3 4.3 4.3 3 6 3Z"
                        "M10.5 21V13.5H8.5V11H10.5V9C10.5 6.6 11.9 5.3 14.2 5.3L16 5.4V7.8H14.8"
                        "C13.7 7.8 13.3 8.4 13.3 9.3V11H15.9L15.5 13.5H13.3V21Z")},
        {ContactKind::instagram, "instagram",
         QStringLiteral("M7.5 2H16.5A5.5 5.5 0 0 1 22 7.5V16.5A5.5 5.5 0 0 1 16.5 22H7.5A5.5 5.5 0 0 1 2 16.5"
                        "V7.5A5.5 5.5 0 0 1 7.5 2Z"
                        "M7.8 3.8H16.2A4 4 0 0 1 20.2 7.8V16.2A4 4 0 0 1 16.2 20.2H7.8A4 4 0 0 1 3.8 16.2"
                        "V7.8A4 4 0 0 1 7.8 3.8Z"
                        "M7.2 12A4.8 4.8 0 1 0 16.8 12A4.8 4.8 0 1 0 7.2 12Z"
                        "M8.9 12A3.1 3.1 0 1 0 15.1 12A3.1 3.1 0 1 0 8.9 12Z"
                        "M16.1 6.7A1.2 1.2 0 1 0 18.5 6.7A1.2 1.2 0 1 0 16.1 6.7Z")},
        {ContactKind::linkedin, "linkedin",
         QStringLiteral("M4.5 2H19.5A2.5 2.5 0 0 1 22 4.5V19.5A2.5 2.5 0 0 1 19.5 22H4.5A2.5 2.5 0 0 1 2 19.5"
                        "V4.5A2.5 2.5 0 0 1 4.5 2Z"
                        "M5.5 9.5H8.5V18.5H5.5Z"
                        "M5.3 6.4A1.7 1.7 0 1 0 8.7 6.4A1.7 1.7 0 1 0 5.3 6.4Z"
                        "M10.5 9.5H13.4V10.9C13.9 10 15 9.3 16.4 9.3C18.8 9.3 19.5 10.8 19.5 13.2V18.5"
                        "H16.5V13.9C16.5 12.7 16.2 11.8 15.1 11.8S13.5 12.6 13.5 13.9V18.5H10.5Z")},
        {ContactKind::x, "x",
         QStringLiteral("M3.5 3.5H8.6L20.5 20.5H15.4Z"
                        "M18.3 3.5H20.3L14.35 11.3L13.3 9.8Z"
                        "M9.65 12.7L10.7 14.2L5.6 20.5H3.6Z")},
    };
    return table;
}

const IconEntry& entry(ContactKind kind)
{
    for (const IconEntry& icon : icons()) {
        if (icon.kind == kind)
            return icon;
    }
    // A kind missing from the table falls back to the first entry, the phone, so the table must
    // not be empty and its first place matters. The key then says "phone" too, and the two share
    // their cached images.
    return icons().front();
}

int side(double pixelSize)
{
    // Halves round away from zero: 12.5 gives 13, while 0.3 rounds to 0 and is raised to 1.
    return std::max(1, int(std::lround(pixelSize)));
}

QString cacheKey(ContactKind kind, const QColor& color, double pixelSize)
{
    // Converted first, so that a colour given as HSV, say, has its components read as RGB like the
    // others.
    const QColor rgb = color.toRgb();
    QStringList components;
    // Two decimals decide what counts as the same colour: components of 0.499 and 0.501 both read
    // 0.50 and share an entry.
    for (double component : {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()})
        components.append(QString::asprintf("%.2f", component));
    // A phone icon in white at 0.82 alpha and a size of 32.4 gets the key
    // "phone-32-1.00,1.00,1.00,0.82".
    return QStringLiteral("%1-%2-%3")
        .arg(QLatin1String(entry(kind).name))
        .arg(std::lround(pixelSize))
        .arg(components.join(u','));
}

// Icons are drawn on every contact line of every card and preview, so each colour and size is
// drawn once per process. Rendering happens outside the lock; two threads missing together both
// draw, and the later store wins with an equal image.
struct Cache {
    QMutex lock;
    QHash<QString, QImage> images;
};

Cache& cache()
{
    static Cache shared;
    return shared;
}

}  // namespace

const QString& pathData(ContactKind kind)
{
    return entry(kind).pathData;
}

QImage image(ContactKind kind, const QColor& color, double pixelSize)
{
    const QString key = cacheKey(kind, color, pixelSize);
    Cache& shared = cache();
    {
        QMutexLocker locker(&shared.lock);
        const auto hit = shared.images.constFind(key);
        // The image is copied out while the lock is held, because an insert from another thread
        // could rehash the table and invalidate the iterator. The copy is cheap, as QImage shares
        // its pixels.
        if (hit != shared.images.cend())
            return *hit;
    }
    QImage rendered = render(kind, color, pixelSize);
    // A failed drawing is not stored, so the next call tries again instead of finding a null
    // image.
    if (!rendered.isNull()) {
        QMutexLocker locker(&shared.lock);
        shared.images.insert(key, rendered);
    }
    return rendered;
}

QImage render(ContactKind kind, const QColor& color, double pixelSize)
{
    const int n = side(pixelSize);
    QImage icon = CardCanvas::make(QSizeF(n, n));
    if (icon.isNull())
        return {};
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // The view box is y-down like the image, so only the scale remains.
    painter.scale(pixelSize / 24, pixelSize / 24);
    // At a pixel size of 48 the scale is 2, so the box's centre (12, 12) lands on pixel position
    // (24, 24).
    painter.fillPath(SVGPath::path(pathData(kind)), color);
    return icon;
}

}  // namespace ContactIcon
