/*
 * Draws the contact icons in the order of one table, encodes the sheet as PNG in memory and then
 * writes the bytes to disk. The table also supplies the printed names, so the printed list reads
 * like the sheet from left to right. An icon that cannot be drawn stops the run before any file is
 * written.
 */
#include "SelfTest/Render/GlyphSheet.h"

#include "Platform/Files/AtomicFile.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/ContactIcon.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QStringList>

#include <utility>

namespace SelfTest {

namespace {

// Seven entries at 80 px each fill the 560 px sheet exactly. An eighth would start at x = 574,
// outside the picture, unless the sheet is widened with it.
const std::pair<ContactKind, const char*> kGlyphOrder[] = {
    {ContactKind::phone, "phone"},         {ContactKind::email, "email"},
    {ContactKind::website, "website"},     {ContactKind::facebook, "facebook"},
    {ContactKind::instagram, "instagram"}, {ContactKind::linkedin, "linkedin"},
    {ContactKind::x, "x"},
};

}  // namespace

QImage glyphSheet(QString* failedIcon)
{
    QImage sheet(560, 80, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    const QColor ink = QColor::fromRgbF(0.1f, 0.1f, 0.1f);
    int index = 0;
    for (const auto& [kind, name] : kGlyphOrder) {
        // The icon is requested at the size it is drawn. Each 80 px cell holds 14 + 52 + 14, so
        // the third icon (index 2) covers x from 174 to 226.
        const QImage icon = ContactIcon::image(kind, ink, 52);
        if (icon.isNull()) {
            if (failedIcon)
                *failedIcon = QString::fromLatin1(name);
            return {};
        }
        // Cells counted from the lower left: 14 px from the bottom is 14 px from the top too.
        painter.drawImage(QRectF(14 + 80 * index, 80 - 14 - 52, 52, 52), icon);
        ++index;
    }
    return sheet;
}

int runGlyphs()
{
    QString failed;
    const QImage sheet = glyphSheet(&failed);
    if (sheet.isNull())
        return fail(failed + QStringLiteral(" produced no image"));
    // Encoding into memory first means that a failed encoding leaves a sheet from an earlier run
    // untouched.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!sheet.save(&buffer, "PNG"))
        return fail(QStringLiteral("makeImage"));
    const QString base = privateBase();
    if (base.isEmpty())
        return fail(QStringLiteral("no private temporary folder"));
    const QString path = QDir(base).filePath(QStringLiteral("quintara-glyphs.png"));
    if (auto written = AtomicFile::write(path, png); !written)
        return fail(QStringLiteral("write: ") + written.error().description());
    QStringList names;
    for (const auto& entry : kGlyphOrder)
        names.append(QString::fromLatin1(entry.second));
    print(QStringLiteral("Glyphs (%1) \u2192 %2").arg(names.join(QStringLiteral(", ")), path));
    return 0;
}

}  // namespace SelfTest
