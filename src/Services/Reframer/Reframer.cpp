#include "Services/Reframer/Reframer.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/saliency.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Reframer {

namespace {

// Detection looks no finer than this: faces and regions worth centring on are far larger.
constexpr int kWorkingSide = 640;
// How far above the mean saliency a subject's peak must lie, on the map's 0…1 scale.
constexpr double kStandsOut = 0.35;

// The frontal-face cascade of the opencv-data package.
QString faceCascadePath()
{
    static const QString path = [] {
        const QStringList folders{QStringLiteral("/usr/share/opencv4/haarcascades"),
                                  QStringLiteral("/usr/local/share/opencv4/haarcascades"),
                                  QStringLiteral("/usr/share/opencv/haarcascades")};
        for (const QString& folder : folders) {
            const QString file = QDir(folder).filePath(QStringLiteral("haarcascade_frontalface_default.xml"));
            if (QFileInfo(file).isFile())
                return file;
        }
        return QString();
    }();
    return path;
}

// A classifier is not safe to share between threads while it detects, so each thread loads its own.
cv::CascadeClassifier* faceCascade()
{
    thread_local cv::CascadeClassifier cascade;
    thread_local bool tried = false;
    if (!tried) {
        tried = true;
        const QString path = faceCascadePath();
        if (!path.isEmpty())
            cascade.load(path.toStdString());
    }
    return cascade.empty() ? nullptr : &cascade;
}

cv::Mat workingGray(const QImage& image)
{
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const int longer = std::max(gray.width(), gray.height());
    if (longer > kWorkingSide) {
        // A very long, thin picture would round its short side to nothing, and the detectors
        // throw on an empty picture.
        const double factor = double(kWorkingSide) / longer;
        const QSize working(std::max(1, int(std::lround(gray.width() * factor))),
                            std::max(1, int(std::lround(gray.height() * factor))));
        gray = gray.scaled(working, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const cv::Mat wrapped(gray.height(), gray.width(), CV_8UC1, const_cast<uchar*>(gray.constBits()),
                          size_t(gray.bytesPerLine()));
    return wrapped.clone();
}

std::optional<cv::Rect> faces(const cv::Mat& gray)
{
    cv::CascadeClassifier* cascade = faceCascade();
    if (!cascade)
        return std::nullopt;
    cv::Mat equalized;
    cv::equalizeHist(gray, equalized);
    const int smallest = std::max(24, std::min(gray.cols, gray.rows) / 12);
    std::vector<cv::Rect> found;
    cascade->detectMultiScale(equalized, found, 1.1, 5, 0, cv::Size(smallest, smallest));
    if (found.empty())
        return std::nullopt;
    cv::Rect all = found.front();
    for (const cv::Rect& face : found)
        all |= face;
    return all;
}

// The spectral-residual map, split into salient and not; the regions too small to be an object
// (specks of texture) are left out, the rest are united.
std::optional<cv::Rect> salientRegions(const cv::Mat& gray)
{
    cv::Ptr<cv::saliency::StaticSaliencySpectralResidual> saliency =
        cv::saliency::StaticSaliencySpectralResidual::create();
    cv::Mat map;
    if (!saliency->computeSaliency(gray, map) || map.empty())
        return std::nullopt;
    double low = 0;
    double high = 0;
    cv::minMaxLoc(map, &low, &high);
    // Something must stand well above the picture's usual saliency: in a flat or evenly textured
    // picture everything is about as salient as everything else, and nothing is the subject.
    if (high - cv::mean(map)[0] < kStandsOut)
        return std::nullopt;
    cv::Mat scaled;
    map.convertTo(scaled, CV_8U, 255.0 / (high - low), -low * 255.0 / (high - low));
    cv::GaussianBlur(scaled, scaled, cv::Size(0, 0), std::max(1.0, std::min(gray.cols, gray.rows) / 80.0));
    cv::Mat binary;
    cv::threshold(scaled, binary, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);

    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(binary, labels, stats, centroids);
    const double minimumArea = 0.002 * double(gray.cols) * double(gray.rows);
    std::optional<cv::Rect> all;
    for (int i = 1; i < count; ++i) {
        if (stats.at<int>(i, cv::CC_STAT_AREA) < minimumArea)
            continue;
        const cv::Rect region(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                              stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
        all = all ? (*all | region) : region;
    }
    return all;
}

}  // namespace

std::optional<QPointF> interestCenter(const QImage& image)
{
    if (image.isNull() || image.width() < 2 || image.height() < 2)
        return std::nullopt;
    const cv::Mat gray = workingGray(image);
    std::optional<cv::Rect> region = faces(gray);
    if (!region)
        region = salientRegions(gray);
    if (!region)
        return std::nullopt;
    const double x = (region->x + region->width / 2.0) / gray.cols;
    const double y = (region->y + region->height / 2.0) / gray.rows;
    return QPointF(x, 1 - y);
}

}  // namespace Reframer
