#include "Platform/SvgDrawWire.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstring>

// The program's drawing of an SVG document, in a process of its own. The program reads and
// checks the document first, which bounds what it asks of the renderer; what no count bounds
// (the filling of large shapes crossing themselves, the next fault of the renderer) is bounded
// here by the limits the program sets on this process, which is killed past them, so a bad logo
// costs a refusal and never the program. The document is drawn as the program itself would
// draw it: stretched over a transparent image of the size asked for.

namespace {

int refuseDrawing(const char* why)
{
    std::fputs(why, stderr);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Text needs a font database, and so an application; there is no screen to draw on.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return refuseDrawing("no request");
    const QByteArray input = in.readAll();
    SvgDrawRequest request;
    if (input.size() < qsizetype(sizeof request))
        return refuseDrawing("no request");
    std::memcpy(&request, input.constData(), sizeof request);
    if (request.format <= QImage::Format_Invalid || request.format >= QImage::NImageFormats)
        return refuseDrawing("no such image format");

    QImage image(QSize(request.width, request.height), QImage::Format(request.format));
    if (image.isNull())
        return refuseDrawing("no image of that size can be made");
    image.fill(Qt::transparent);
    {
        QSvgRenderer renderer(input.sliced(sizeof request));
        if (!renderer.isValid())
            return refuseDrawing("not an SVG document");
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }

    const SvgDrawReply reply{image.width(), image.height(), qint32(image.bytesPerLine()), qint32(image.format())};
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return refuseDrawing("no answer");
    if (out.write(reinterpret_cast<const char*>(&reply), sizeof reply) != qint64(sizeof reply)
        || out.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) != image.sizeInBytes()
        || !out.flush())
        return refuseDrawing("the answer could not be written");
    return 0;
}
