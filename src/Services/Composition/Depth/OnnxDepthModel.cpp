/*
 * Runs an ONNX depth network on the processor. load reads the file into a Network and wraps it in
 * a shareable model; estimate turns the still into an input blob, runs the network under its lock
 * and copies the output into a DepthMap. OpenCV exceptions from reading or running the network are
 * caught and returned as modelFailed.
 */
#include "Services/Composition/Depth/OnnxDepthModel.h"

#include <QFile>

#include <opencv2/dnn.hpp>

#include <exception>
#include <mutex>
#include <optional>

namespace {

// The normalisation the published depth models were trained with.
constexpr float kMean[3] = {0.485f, 0.456f, 0.406f};
constexpr float kDeviation[3] = {0.229f, 0.224f, 0.225f};

DepthError libraryError(const std::exception& error)
{
    return DepthError::modelFailed(QStringLiteral("The depth model failed: %1").arg(QString::fromUtf8(error.what())));
}

// The still stretched onto the model's grid, as planes of normalised red, green and blue; none
// when the still cannot be redrawn.
std::optional<cv::Mat> inputBlob(const QImage& image)
{
    const QImage rgb = image
                           .scaled(OnnxDepthModel::kInputWidth, OnnxDepthModel::kInputHeight, Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_RGB888);
    // A null still stays null through scaling and conversion, so its size fails this test.
    if (rgb.size() != QSize(OnnxDepthModel::kInputWidth, OnnxDepthModel::kInputHeight))
        return std::nullopt;
    const int sizes[4] = {1, 3, OnnxDepthModel::kInputHeight, OnnxDepthModel::kInputWidth};
    cv::Mat blob(4, sizes, CV_32F);
    const qsizetype plane = qsizetype(OnnxDepthModel::kInputWidth) * OnnxDepthModel::kInputHeight;
    auto* values = blob.ptr<float>();
    for (int y = 0; y < rgb.height(); ++y) {
        // Rows are fetched one by one because QImage pads them to four bytes: 518 pixels take 1554
        // bytes but occupy 1556.
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const qsizetype at = qsizetype(y) * rgb.width() + x;
            // Interleaved bytes become separate planes. For x = 2, y = 1, at is 520 and plane
            // 203056, so red goes to 520, green to 203576, blue to 406632. A red byte of 255
            // becomes (1 - 0.485) / 0.229, about 2.25.
            for (int c = 0; c < 3; ++c)
                values[c * plane + at] = (line[x * 3 + c] / 255.0f - kMean[c]) / kDeviation[c];
        }
    }
    return blob;
}

}  // namespace

struct OnnxDepthModel::Network {
    // A network keeps its intermediate results in itself, so one runs at a time.
    std::mutex lock;
    cv::dnn::Net net;
};

OnnxDepthModel::OnnxDepthModel(std::unique_ptr<Network> network) : m_network(std::move(network)) {}

// Defined here because deleting the unique_ptr's Network needs the complete type, which the header
// only declares.
OnnxDepthModel::~OnnxDepthModel() = default;

std::expected<std::shared_ptr<const DepthModel>, DepthError> OnnxDepthModel::load(const QString& path)
{
    auto network = std::make_unique<Network>();
    try {
        network->net = cv::dnn::readNetFromONNX(QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        return std::unexpected(libraryError(error));
    }
    if (network->net.empty())
        return std::unexpected(DepthError::modelFailed(QStringLiteral("The depth model could not be read.")));
    network->net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    network->net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<const DepthModel>(new OnnxDepthModel(std::move(network)));
}

std::expected<DepthMap, DepthError> OnnxDepthModel::estimate(const QImage& image) const
{
    const auto blob = inputBlob(image);
    if (!blob)
        return std::unexpected(DepthError::noDepth());
    cv::Mat output;
    try {
        std::lock_guard lock(m_network->lock);
        m_network->net.setInput(*blob);
        // The output may share the network's own memory, so it is cloned before the lock is
        // released and another thread's run can overwrite it.
        output = m_network->net.forward().clone();
    } catch (const std::exception& error) {
        return std::unexpected(libraryError(error));
    }
    // One value per pixel: the last two of its dimensions are the rows and the columns.
    if (output.empty() || output.dims < 2 || output.type() != CV_32F || !output.isContinuous())
        return std::unexpected(DepthError::noDepth());
    // An output of 1 × 392 × 518 gives height 392 and width 518. The total must equal their
    // product, so any leading dimension other than 1 is refused.
    const int height = output.size[output.dims - 2];
    const int width = output.size[output.dims - 1];
    if (width < 1 || height < 1 || output.total() != size_t(width) * size_t(height))
        return std::unexpected(DepthError::noDepth());
    const auto* values = output.ptr<float>();
    return DepthMap{QList<float>(values, values + output.total()), width, height};
}
