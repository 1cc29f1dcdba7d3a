#include "Platform/Svg/SvgDrawProcess.h"

#include "Platform/Readers/LimitedProcess.h"
#include "Platform/Log.h"
#include "Platform/RecentTable.h"
#include "Platform/Svg/SvgDrawCosts.h"
#include "Platform/Svg/SvgDrawWire.h"
#include "Platform/Svg/SvgDrawnCache.h"

#include <QCryptographicHash>

#include <cmath>
#include <cstring>

namespace {

LimitedProcess::ReaderProgram& drawingProgram()
{
    static LimitedProcess::ReaderProgram program(QStringLiteral("quintara-svg-draw"));
    return program;
}

SvgDrawCosts& drawingCosts()
{
    static SvgDrawCosts costs(SvgDrawProcess::kBudgetSeconds, SvgDrawProcess::kProcessorSeconds);
    return costs;
}

// A few logos at a few sizes each, for a film's cards, covers and previews.
SvgDrawnCache& drawnImages()
{
    static SvgDrawnCache cache(32, qint64(96) << 20);
    return cache;
}

// What the renderer said of each document read, by its digest.
using SvgReadAnswers = RecentTable<QByteArray, std::expected<QSizeF, ImageError>>;
constexpr qint64 kRememberedReadBytes = qint64(128) << 10;

SvgReadAnswers& readAnswers()
{
    static auto* held = new SvgReadAnswers(kRememberedReadBytes, [](const QByteArray& digest, const auto& natural) {
        return digest.size() + (natural ? 0 : (natural.error().path.size() + natural.error().detail.size()) * 2);
    });
    return *held;
}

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

QByteArray digestOf(const QByteArray& document)
{
    return QCryptographicHash::hash(document, QCryptographicHash::Sha256);
}

QByteArray requestOf(const SvgDrawRequest& request, const QByteArray& document)
{
    QByteArray input(qsizetype(sizeof request), Qt::Uninitialized);
    std::memcpy(input.data(), &request, sizeof request);
    return input + document;
}

// One run of the drawing program on the document, its cost written to the document's account.
// Only how it ended is judged here; the caller judges the reply.
std::expected<LimitedProcess::Outcome, ImageError> runDrawing(const QByteArray& digest, qint64 pixels,
                                                              LimitedProcess::Request request)
{
    const std::optional<int> seconds = drawingCosts().allowance(digest, pixels);
    if (!seconds)
        return std::unexpected(tooCostly());
    request.program = SvgDrawProcess::program();
    request.limits.processorSeconds = *seconds;
    request.limits.deadlineMs = SvgDrawProcess::kDeadlineMs;
    const LimitedProcess::Outcome outcome = LimitedProcess::run(request);
    drawingCosts().record(digest, pixels, outcome.processorSeconds, outcome.stoppedByLimit());
    const LimitedProcess::Subject subject{QStringLiteral("drawing"), QStringLiteral("SVG image"),
                                          QStringLiteral("its drawing program"), request.program};
    const std::optional<LimitedProcess::Failure> failure = LimitedProcess::failureOf(outcome, subject);
    if (!failure)
        return outcome;
    if (failure->cancelled())
        return std::unexpected(noImage());
    using LimitedProcess::Ending;
    // A stop by a limit is said when it happens; asked again as large, the document is refused
    // without a run or a word. A kill at the deadline or a crash is not the document's own cost,
    // so it is tried again when next asked; said here, since a card leaves a logo it cannot draw
    // out without a word.
    if (failure->inputsOwnCost() || failure->ending == Ending::deadline || failure->ending == Ending::crashed)
        Log::warning(QStringLiteral("Quintara: an SVG image is not drawn: %1.").arg(failure->reason));
    return std::unexpected(drawingError(failure->reason));
}

std::expected<QSizeF, ImageError> readInProgram(const QByteArray& digest, const QByteArray& document)
{
    LimitedProcess::Request request;
    request.input = requestOf(SvgDrawRequest{SvgDrawRequest::read, 0, 0, 0}, document);
    request.limits.addressSpaceBytes = SvgDrawProcess::kAddressSpaceBytes;
    request.maxReplyBytes = sizeof(SvgReadReply);
    auto outcome = runDrawing(digest, 0, request);
    if (!outcome)
        return std::unexpected(outcome.error());
    SvgReadReply reply;
    if (outcome->exitCode != 0 || outcome->reply.size() != qsizetype(sizeof reply))
        return std::unexpected(noImage());
    std::memcpy(&reply, outcome->reply.constData(), sizeof reply);
    if (reply.valid != 1)
        return std::unexpected(ImageError{ImageError::Code::notAnImage, {}, {}});
    QSizeF natural(reply.width, reply.height);
    if (!std::isfinite(natural.width()) || !std::isfinite(natural.height()))
        natural = QSizeF();
    return natural;
}

std::expected<QImage, ImageError> drawInProgram(const QByteArray& digest, const QByteArray& document, QImage image)
{
    // The reply is read into the image as it comes, so it is held once; anything else (more
    // bytes, other numbers) is no reply of the drawing program's.
    SvgDrawReply reply;
    constexpr qint64 numbers = sizeof reply;
    const qint64 replyBytes = numbers + image.sizeInBytes();
    qint64 got = 0;
    char* const pixels = reinterpret_cast<char*>(image.bits());
    const auto take = [&](QByteArrayView said) {
        while (!said.isEmpty()) {
            if (got == replyBytes)
                return false;
            const qint64 room = got < numbers ? numbers - got : replyBytes - got;
            const qint64 part = std::min<qint64>(room, said.size());
            char* into = got < numbers ? reinterpret_cast<char*>(&reply) + got : pixels + (got - numbers);
            std::memcpy(into, said.data(), size_t(part));
            said = said.sliced(part);
            got += part;
            if (got == numbers
                && (reply.width != image.width() || reply.height != image.height()
                    || reply.bytesPerLine != image.bytesPerLine() || reply.format != qint32(image.format())))
                return false;
        }
        return true;
    };
    LimitedProcess::Request request;
    request.input = requestOf(SvgDrawRequest{SvgDrawRequest::draw, image.width(), image.height(), qint32(image.format())},
                              document);
    request.limits.addressSpaceBytes = SvgDrawProcess::kAddressSpaceBytes + image.sizeInBytes();
    request.onReply = take;
    const qint64 pixelCount = qint64(image.width()) * image.height();
    auto outcome = runDrawing(digest, pixelCount, request);
    if (!outcome)
        return std::unexpected(outcome.error());
    if (outcome->exitCode != 0 || got != replyBytes)
        return std::unexpected(noImage());
    return image;
}

}  // namespace

namespace SvgDrawProcess {

QString program()
{
    return drawingProgram().path();
}

void useProgram(const QString& path)
{
    drawingProgram().use(path);
}

std::expected<QSizeF, ImageError> read(const QByteArray& document)
{
    const QByteArray digest = digestOf(document);
    if (auto known = readAnswers().recall(digest))
        return *known;
    auto natural = readInProgram(digest, document);
    // What the renderer said of a document is said again; a run that said nothing is not.
    if (natural || natural.error().code == ImageError::Code::notAnImage)
        readAnswers().remember(digest, natural);
    return natural;
}

std::expected<QImage, ImageError> draw(const QByteArray& document, QSize size, QImage::Format format)
{
    // Made here first: a size no image can have is refused before a process starts, and the
    // reply is read straight into it.
    QImage image(size, format);
    if (image.isNull())
        return std::unexpected(ImageError{ImageError::Code::tooLarge, {}, QStringLiteral("out of memory")});
    const QByteArray digest = digestOf(document);
    return drawnImages().drawnOnce(digest, size, format, [&] { return drawInProgram(digest, document, std::move(image)); });
}

}  // namespace SvgDrawProcess
