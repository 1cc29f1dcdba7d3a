/*
 * Gives the depth commands their real surroundings and a set of shared helpers. The standard
 * context bundles printing, environment, model loading, keys and the clock as functions that can
 * be replaced, and the row functions hand it to the commands. The helpers cover the path from
 * reading arguments and decoding an image, through estimating depth and preparing a renderer, to
 * writing a picture or a clip.
 */
#include "SelfTest/DepthSpike.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "Platform/DesktopOpen.h"
#include "Platform/Stills/ImageFile.h"
#include "SelfTest/DepthSpikeShared.h"
#include "Services/Composition/Depth/ModelDepthEstimator.h"
#include "Services/Composition/Depth/OnnxDepthModel.h"
#include "Services/Composition/Job/RenderTimeline.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "Support/SpendLedger.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>

namespace DepthSpike {

Context Context::standard(const QStringList& arguments)
{
    Context context;
    context.arguments = arguments;
    context.print = [](const QString& line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    };
    context.open = [](const QString& path) { DesktopOpen::open(path); };
    context.environment = [](const char* name) -> std::optional<QString> {
        // A variable that is set but empty still gives a value; only an unset one gives none.
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qEnvironmentVariable(name);
    };
    context.loadModel = &OnnxDepthModel::load;
    context.configuredModel = [] { return ModelDepthEstimator::configuredModelPath(); };
    context.readKey = [] { return KeychainStore::falAPIKey(); };
    context.providerEnabled = [] { return KeychainStore::isEnabled(KeychainStore::Provider::fal); };
    context.makeGenerator = [](const QString& key) -> std::unique_ptr<VideoGenerator> {
        return std::make_unique<KlingVideoGenerator>(key, KlingQuality::standard, QStringLiteral("kling"),
                                                     KlingVideoGenerator::configuredHosts(Defaults::standard()));
    };
    context.clock = Clock::system();
    return context;
}

namespace {

// The paid commands alone read the spend ledger.
Context paidContext()
{
    Context context = Context::standard(QCoreApplication::arguments());
    context.ledger = std::make_shared<SpendLedger>(Defaults::standard(), QString(), context.clock);
    return context;
}

}  // namespace

// The row's own list is ignored: the command gets the application's full arguments, flag included,
// which is the form that read searches. A QCoreApplication must exist by then.
int runRow(const QStringList&) { return run(Context::standard(QCoreApplication::arguments())); }
int runParallaxRow(const QStringList&) { return runParallax(Context::standard(QCoreApplication::arguments())); }
int runParallaxClipRow(const QStringList&) { return runParallaxClip(Context::standard(QCoreApplication::arguments())); }
int runParallaxCompareRow(const QStringList&)
{
    return runParallaxCompare(Context::standard(QCoreApplication::arguments()));
}
int runTransitionRow(const QStringList&) { return runTransition(Context::standard(QCoreApplication::arguments())); }
int runZoomRampRow(const QStringList&) { return runZoomRamp(Context::standard(QCoreApplication::arguments())); }
int runKlingRow(const QStringList&) { return runKling(paidContext()); }
int runKlingBRollRow(const QStringList&) { return runKlingBRoll(paidContext()); }

namespace Shared {

// Values after the flag are taken by position. With app, --x, in.png, 5 and one required value,
// in.png is the required one and 5 fills the first optional slot; a second slot lies past the end
// and gets its default. The optional list is thus as long as defaults, so it can be indexed
// without a length test.
std::optional<Arguments> read(const QStringList& arguments, const QString& flag, int required,
                              const QStringList& defaults)
{
    const qsizetype at = arguments.indexOf(flag);
    if (at < 0 || arguments.size() - (at + 1) < required)
        return std::nullopt;
    Arguments read{arguments.mid(at + 1, required), {}};
    for (qsizetype i = 0; i < defaults.size(); ++i) {
        const qsizetype slot = at + 1 + required + i;
        // The length test comes first to keep the index valid. A word beginning with -- is taken
        // for another flag, not for a value.
        const bool given = slot < arguments.size() && !arguments[slot].startsWith(QStringLiteral("--"));
        read.optional.append(given ? arguments[slot] : defaults[i]);
    }
    return read;
}

int usage(const Context& context, const QString& line)
{
    context.print(line);
    return 2;
}

int failed(const Context& context, const QString& text)
{
    // One line, whatever the text held.
    QString line = text;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    context.print(QStringLiteral("FAILED: ") + line);
    return 1;
}

std::optional<QImage> decode(const QString& path)
{
    auto image = ImageFile::load(path, ImageFile::kMaxSide);
    if (!image || image->isNull())
        return std::nullopt;
    return *image;
}

// The picture is encoded in memory first, so a failed encode leaves the file at path untouched.
void writePng(const QImage& image, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return;
    (void)AtomicFile::write(path, bytes);
}

void writeGray(const QList<float>& values, int width, int height, const QString& path)
{
    // The count is worked out as qsizetype, since int could overflow on large sides. Surplus
    // values are ignored.
    if (width < 1 || height < 1 || values.size() < qsizetype(width) * height)
        return;
    QImage grey(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        // Rows are fetched one by one because QImage pads them to four bytes, so width alone
        // doesn't lead to the next row.
        uchar* line = grey.scanLine(y);
        // The value 0.5 becomes 127 because the fraction is cut off, and 1.2 becomes 306, which is
        // clamped to 255.
        for (int x = 0; x < width; ++x)
            line[x] = uchar(std::clamp(int(values[qsizetype(y) * width + x] * 255), 0, 255));
    }
    writePng(grey, path);
}

// A given path wins over the configured one. With neither, the text is empty, which depthOf turns
// into modelMissing.
QString modelPath(const Context& context, const QString& given)
{
    if (!given.isEmpty())
        return given;
    return context.configuredModel ? context.configuredModel().value_or(QString()) : QString();
}

std::expected<DepthMap, DepthError> depthOf(const Context& context, const QImage& image, const QString& model)
{
    if (model.isEmpty())
        return std::unexpected(DepthError::modelMissing());
    ModelDepthEstimator estimator(context.loadModel);
    return estimator.depth(image, model);
}

// Prepared for the same frame size that writeClip sets on the writer, so the two have to change
// together.
ParallaxRenderer renderer(const Context& context, const QImage& image, const DepthMap& depth, double parallaxAmp)
{
    return ParallaxRenderer::prepare(image, depth, QSizeF(context.frameSize), 0.05, parallaxAmp, 1.06);
}

std::expected<void, KenBurnsVideoWriter::WriterError> writeClip(const Context& context, const FrameSource& source,
                                                                double seconds, const QString& path)
{
    RenderSegment segment;
    segment.duration = seconds;
    segment.frameSource = source;
    // There is a single segment and the transition length is 0, so the crossfade style has nothing
    // to blend.
    const RenderTimeline timeline({segment}, 0, TransitionStyle::crossfade);
    KenBurnsVideoWriter writer;
    writer.renderSize = context.frameSize;
    writer.fps = 30;
    writer.captionStyle = CaptionStyle::lowerThird;
    return writer.write(timeline, path);
}

QString folderFile(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

}  // namespace Shared

}  // namespace DepthSpike
