#include "Platform/Readers/LimitedProcess.h"
#include "Platform/Svg/SvgDrawWire.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

// The program's reader of SVG documents from outside, in a process of its own. The program
// checks a document's text first, which bounds what it asks of the renderer; everything Qt's
// renderer does with it (parsing, decoding the pictures inside it, matching its style rules,
// filling its shapes, its next fault) happens here, under the limits the program sets on this
// process, which is killed past them: a bad logo costs a refusal and never the program. A
// document is read for whether the renderer takes it and the size it asks for, or drawn as
// the program itself would draw it: stretched over a transparent image of the size asked for.

namespace {

int refuseDrawing(const char* why)
{
    std::fputs(why, stderr);
    return 1;
}

bool writeAll(QFile& out, const void* data, qint64 size)
{
    return out.write(static_cast<const char*>(data), size) == size;
}

int answer(const void* numbers, qint64 numbersSize, const void* pixels = nullptr, qint64 pixelsSize = 0)
{
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return refuseDrawing("no answer");
    if (!writeAll(out, numbers, numbersSize) || (pixelsSize > 0 && !writeAll(out, pixels, pixelsSize)) || !out.flush())
        return refuseDrawing("the answer could not be written");
    return 0;
}

// What a document may ask of Qt that it loads at a first use, loaded before the process is
// confined, which then maps no library and reads no folder's listing or file's metadata: the
// image formats' plugins (for the pictures inside a document) and the font database, whose
// configuration and folders the font library reads as it starts. Other font files are opened as
// text is drawn, from the system's folders; where the kernel has no Landlock to keep opens to
// them, none can be opened then, so the faces of the generic families, which text names most and
// falls back to, are opened now and kept for the run.
void loadWhatDrawingLoadsLater()
{
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        QBuffer none;
        none.open(QIODevice::ReadOnly);
        QImageReader(&none, format).canRead();
    }
    QFontDatabase::families();
    QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    for (const char* family : {"sans-serif", "serif", "monospace"}) {
        painter.setFont(QFont(QString::fromLatin1(family)));
        painter.drawText(0, 8, QStringLiteral("Ag"));
    }
    painter.setFont(QFont());
    painter.drawText(0, 8, QStringLiteral("Ag"));
}

bool isFolder(const QByteArray& path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Fontconfig writes a cache for each font folder that no cache knows yet (fonts the user has just
// added, a system cache older than its fonts) as it starts, into the first cache folder it can
// write or make. Under the readers' file size limit of nothing that write would kill this process
// before it drew anything and leave its temporary behind, at every logo. Here nothing is written:
// a write fails instead of ending the process, and fontconfig removes its temporary at once and
// reads the folder as it is. Where the user's cache folder of fontconfig is not there yet,
// fontconfig would make it (or the old one below the home folder): while it starts, those places
// name a device, below which nothing can be made, and the user's own fonts and settings are named
// by their folders as before. Put back once it has started, for the folders the confinement
// opens. Made before the application, whose platform may start fontconfig.
class FontCacheUnwritten {
public:
    FontCacheUnwritten()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        const QByteArray home = qgetenv("HOME");
        const QByteArray cacheHome = qEnvironmentVariableIsEmpty("XDG_CACHE_HOME") ? home + "/.cache" : qgetenv("XDG_CACHE_HOME");
        if (isFolder(cacheHome + "/fontconfig"))
            return;
        replace("XDG_CACHE_HOME", kNowhere);
        if (home.isEmpty() || isFolder(home + "/.fontconfig"))
            return;
        if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
            replace("XDG_DATA_HOME", home + "/.local/share");
        if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
            replace("XDG_CONFIG_HOME", home + "/.config");
        replace("HOME", kNowhere);
    }
    ~FontCacheUnwritten()
    {
        for (const auto& [name, value] : m_replaced) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    FontCacheUnwritten(const FontCacheUnwritten&) = delete;
    FontCacheUnwritten& operator=(const FontCacheUnwritten&) = delete;

private:
    static constexpr const char* kNowhere = "/dev/null";

    void replace(const char* name, const QByteArray& value)
    {
        m_replaced.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        qputenv(name, value);
    }

    QList<std::pair<const char*, std::optional<QByteArray>>> m_replaced;
};

int readDocument(const QByteArray& document)
{
    const QSvgRenderer renderer(document);
    SvgReadReply reply;
    reply.valid = renderer.isValid() ? 1 : 0;
    QSizeF natural = renderer.defaultSize();
    if (natural.isEmpty())
        natural = renderer.viewBoxF().size();
    reply.width = natural.width();
    reply.height = natural.height();
    return answer(&reply, sizeof reply);
}

int drawDocument(const SvgDrawRequest& request, const QByteArray& document)
{
    if (request.format <= QImage::Format_Invalid || request.format >= QImage::NImageFormats)
        return refuseDrawing("no such image format");
    QImage image(QSize(request.width, request.height), QImage::Format(request.format));
    if (image.isNull())
        return refuseDrawing("no image of that size can be made");
    image.fill(Qt::transparent);
    {
        QSvgRenderer renderer(document);
        if (!renderer.isValid())
            return refuseDrawing("not an SVG document");
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    const SvgDrawReply reply{image.width(), image.height(), qint32(image.bytesPerLine()), qint32(image.format())};
    return answer(&reply, sizeof reply, image.constBits(), image.sizeInBytes());
}

}  // namespace

int main(int argc, char** argv)
{
    LimitedProcess::exitWhenOutOfMemory();
    std::optional<FontCacheUnwritten> fontCache(std::in_place);
    // Text needs a font database, and so an application; there is no screen to draw on.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // What the renderer finds wrong with an outside document is no news to the user, and a
    // document can make it say so a million times.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.svg*=false"));

    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return refuseDrawing("no request");
    const QByteArray input = in.readAll();
    SvgDrawRequest request;
    if (input.size() < qsizetype(sizeof request))
        return refuseDrawing("no request");
    std::memcpy(&request, input.constData(), sizeof request);
    const QByteArray document = input.sliced(sizeof request);
    // What a document asks of the renderer is asked once this process can reach nothing of the
    // user's beyond it.
    loadWhatDrawingLoadsLater();
    fontCache.reset();
    if (!LimitedProcess::confine())
        return refuseDrawing("its drawing program could not confine itself");
    switch (request.mode) {
    case SvgDrawRequest::read:
        return readDocument(document);
    case SvgDrawRequest::draw:
        return drawDocument(request, document);
    default:
        return refuseDrawing("no such request");
    }
}
