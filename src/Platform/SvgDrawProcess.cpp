#include "Platform/SvgDrawProcess.h"

#include "Platform/SvgDrawWire.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QProcess>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

#include <sys/resource.h>

namespace {

std::mutex programTurn;
QString namedProgram;

ImageError drawingError(const QString& detail)
{
    return ImageError{ImageError::Code::decodeFailed, {}, detail};
}

ImageError noImage()
{
    return drawingError(QStringLiteral("its drawing program gave no image"));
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

// Documents the drawing program was stopped on, by their digest, with the fewest pixels asked of
// it then. The same document drawn as large or larger costs at least as much, so it is refused at
// once rather than after its seconds again: a logo is drawn for every card and preview.
struct StoppedDrawing {
    QByteArray digest;
    qint64 pixels = 0;
};
std::mutex stoppedTurn;
std::deque<StoppedDrawing> stoppedDrawings;  // the newest last
constexpr size_t kRememberedStops = 64;

QByteArray digestOf(const QByteArray& document)
{
    return QCryptographicHash::hash(document, QCryptographicHash::Sha256);
}

bool stoppedBefore(const QByteArray& digest, qint64 pixels)
{
    const std::lock_guard lock(stoppedTurn);
    return std::any_of(stoppedDrawings.begin(), stoppedDrawings.end(),
                       [&](const StoppedDrawing& stopped) { return stopped.digest == digest && stopped.pixels <= pixels; });
}

void rememberStop(const QByteArray& digest, qint64 pixels)
{
    const std::lock_guard lock(stoppedTurn);
    for (StoppedDrawing& stopped : stoppedDrawings) {
        if (stopped.digest == digest) {
            stopped.pixels = std::min(stopped.pixels, pixels);
            return;
        }
    }
    if (stoppedDrawings.size() == kRememberedStops)
        stoppedDrawings.pop_front();
    stoppedDrawings.push_back({digest, pixels});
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

    const QByteArray digest = digestOf(document);
    const qint64 pixels = qint64(size.width()) * size.height();
    if (stoppedBefore(digest, pixels))
        return std::unexpected(tooCostly());

    const rlim_t addressSpace = rlim_t(kAddressSpaceBytes + image.sizeInBytes());
    QProcess process;
    process.setProgram(program());
    // Its warnings go where the program's own go, as when the program drew in its own process.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setChildProcessModifier([addressSpace] { limitDrawing(addressSpace); });
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(kDeadlineMs))
        return std::unexpected(drawingError(
            QStringLiteral("its drawing program %1 could not be started").arg(process.program())));

    const SvgDrawRequest request{size.width(), size.height(), qint32(format)};
    process.write(reinterpret_cast<const char*>(&request), sizeof request);
    process.write(document);
    process.closeWriteChannel();

    // The reply is read into the image as it comes, so it is held once; anything else (more
    // bytes, other numbers) is no reply of the drawing program's.
    SvgDrawReply reply;
    constexpr qint64 numbers = sizeof reply;
    const qint64 replyBytes = numbers + image.sizeInBytes();
    qint64 got = 0;
    bool wrong = false;
    const auto readReply = [&] {
        while (!wrong && process.bytesAvailable() > 0) {
            if (got == replyBytes) {
                wrong = true;
                break;
            }
            char* into = got < numbers ? reinterpret_cast<char*>(&reply) + got
                                       : reinterpret_cast<char*>(image.bits()) + (got - numbers);
            const qint64 read = process.read(into, got < numbers ? numbers - got : replyBytes - got);
            if (read <= 0)
                break;
            got += read;
            if (got == numbers)
                wrong = reply.width != image.width() || reply.height != image.height()
                    || reply.bytesPerLine != image.bytesPerLine() || reply.format != qint32(image.format());
        }
    };
    const QDeadlineTimer deadline(kDeadlineMs);
    while (process.state() != QProcess::NotRunning && !wrong && !deadline.hasExpired()) {
        process.waitForReadyRead(50);
        readReply();
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
        if (wrong)
            return std::unexpected(noImage());
        rememberStop(digest, pixels);
        return std::unexpected(tooCostly());
    }
    readReply();
    // Stopped by a limit (a signal, or an allocation refused): the program's own refusals exit.
    if (process.exitStatus() != QProcess::NormalExit) {
        rememberStop(digest, pixels);
        return std::unexpected(tooCostly());
    }
    if (process.exitCode() != 0)
        return std::unexpected(noImage());
    if (wrong || got != replyBytes)
        return std::unexpected(noImage());
    return image;
}

}  // namespace SvgDrawProcess
