#include "Platform/SvgDrawProcess.h"

#include "Platform/SvgDrawWire.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <cstring>
#include <mutex>

#include <sys/resource.h>

namespace {

std::mutex programTurn;
QString namedProgram;

ImageError drawingError(const QString& detail)
{
    return ImageError{ImageError::Code::decodeFailed, {}, detail};
}

ImageError tooCostly()
{
    return drawingError(QStringLiteral("drawing it took too long or too much memory"));
}

// Set in the child between fork and exec, where only calls safe in a signal handler may run.
void limitDrawing(rlim_t addressSpace)
{
    const rlimit processor{rlim_t(SvgDrawProcess::kProcessorSeconds), rlim_t(SvgDrawProcess::kProcessorSeconds + 1)};
    const rlimit space{addressSpace, addressSpace};
    const rlimit noCore{0, 0};
    if (::setrlimit(RLIMIT_CPU, &processor) != 0 || ::setrlimit(RLIMIT_AS, &space) != 0
        || ::setrlimit(RLIMIT_CORE, &noCore) != 0)
        ::_exit(127);
}

}  // namespace

namespace SvgDrawProcess {

QString program()
{
    {
        const std::lock_guard lock(programTurn);
        if (!namedProgram.isEmpty())
            return namedProgram;
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quintara-svg-draw");
}

void useProgram(const QString& path)
{
    const std::lock_guard lock(programTurn);
    namedProgram = path;
}

std::expected<QImage, ImageError> draw(const QByteArray& document, QSize size, QImage::Format format)
{
    // Made here first: a size no image can have is refused before a process starts, and the
    // reply is read straight into it.
    QImage image(size, format);
    if (image.isNull())
        return std::unexpected(ImageError{ImageError::Code::tooLarge, {}, QStringLiteral("out of memory")});

    const rlim_t addressSpace = rlim_t(kAddressSpaceBytes + image.sizeInBytes());
    QProcess process;
    process.setProgram(program());
    process.setChildProcessModifier([addressSpace] { limitDrawing(addressSpace); });
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(kDeadlineMs))
        return std::unexpected(drawingError(
            QStringLiteral("its drawing program %1 could not be started").arg(process.program())));

    const SvgDrawRequest request{size.width(), size.height(), qint32(format)};
    process.write(reinterpret_cast<const char*>(&request), sizeof request);
    process.write(document);
    process.closeWriteChannel();

    // The reply is the image and a few numbers: anything longer is no reply of the drawing
    // program's, and is not kept.
    const qint64 replyBytes = qint64(sizeof(SvgDrawReply)) + image.sizeInBytes();
    const QDeadlineTimer deadline(kDeadlineMs);
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired() || process.bytesAvailable() > replyBytes) {
            process.kill();
            process.waitForFinished(-1);
            return std::unexpected(tooCostly());
        }
        process.waitForFinished(50);
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::unexpected(tooCostly());

    SvgDrawReply reply;
    if (process.bytesAvailable() != replyBytes
        || process.read(reinterpret_cast<char*>(&reply), sizeof reply) != qint64(sizeof reply)
        || reply.width != image.width() || reply.height != image.height()
        || reply.bytesPerLine != image.bytesPerLine() || reply.format != qint32(image.format())
        || process.read(reinterpret_cast<char*>(image.bits()), image.sizeInBytes()) != image.sizeInBytes())
        return std::unexpected(drawingError(QStringLiteral("its drawing program gave no image")));
    return image;
}

}  // namespace SvgDrawProcess
