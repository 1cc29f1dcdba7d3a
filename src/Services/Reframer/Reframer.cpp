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

// A rectangle of the working picture in unit coordinates, y up.
QRectF unitRect(const cv::Rect& r, const cv::Mat& gray)
{
    return QRectF(double(r.x) / gray.cols, 1 - double(r.y + r.height) / gray.rows, double(r.width) / gray.cols,
                  double(r.height) / gray.rows);
}

QList<QRectF> faces(const cv::Mat& gray)
{
    cv::CascadeClassifier* cascade = faceCascade();
    if (!cascade)
        return {};
    cv::Mat equalized;
    cv::equalizeHist(gray, equalized);
    const int smallest = std::max(24, std::min(gray.cols, gray.rows) / 12);
    std::vector<cv::Rect> found;
    cascade->detectMultiScale(equalized, found, 1.1, 5, 0, cv::Size(smallest, smallest));
    QList<QRectF> result;
    for (const cv::Rect& face : found)
        result.append(unitRect(face, gray));
    return result;
}

// The spectral-residual map, split into salient and not; the regions too small to be an object
// (specks of texture) are left out. Each region's confidence is its mean saliency.
QList<Detections::Object> salientObjects(const cv::Mat& gray)
{
    cv::Ptr<cv::saliency::StaticSaliencySpectralResidual> saliency =
        cv::saliency::StaticSaliencySpectralResidual::create();
    cv::Mat map;
    if (!saliency->computeSaliency(gray, map) || map.empty())
        return {};
    double low = 0;
    double high = 0;
    cv::minMaxLoc(map, &low, &high);
    // Something must stand well above the picture's usual saliency: in a flat or evenly textured
    // picture everything is about as salient as everything else, and nothing is the subject.
    if (high - cv::mean(map)[0] < kStandsOut)
        return {};
    cv::Mat scaled;
    map.convertTo(scaled, CV_8U, 255.0 / (high - low), -low * 255.0 / (high - low));
    cv::GaussianBlur(scaled, scaled, cv::Size(0, 0), std::max(1.0, std::min(gray.cols, gray.rows) / 80.0));
    cv::Mat binary;
    cv::threshold(scaled, binary, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);

    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(binary, labels, stats, centroids);
    const double minimumArea = 0.002 * double(gray.cols) * double(gray.rows);
    QList<Detections::Object> result;
    for (int i = 1; i < count; ++i) {
        if (stats.at<int>(i, cv::CC_STAT_AREA) < minimumArea)
            continue;
        const cv::Rect region(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                              stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
        const double confidence = cv::mean(scaled, labels == i)[0] / 255.0;
        result.append({unitRect(region, gray), confidence});
    }
    return result;
}

QRectF united(const QList<QRectF>& rects)
{
    QRectF all;
    for (const QRectF& r : rects)
        all = all.isNull() ? r : all.united(r);
    return all;
}

bool bigEnough(const QRectF& r)
{
    return !r.isNull() && r.width() > 0.01 && r.height() > 0.01;
}

QRectF topLeftForm(const QRectF& r)
{
    return QRectF(r.left(), 1 - r.bottom(), r.width(), r.height());
}

double overlapRatio(const QRectF& a, const QRectF& b)
{
    const QRectF both = a.intersected(b);
    const double smaller = std::min(a.width() * a.height(), b.width() * b.height());
    if (both.isNull() || both.width() <= 0 || both.height() <= 0 || smaller <= 0)
        return 0;
    return both.width() * both.height() / smaller;
}

}  // namespace

Detections detect(const QImage& image, bool objects)
{
    if (image.isNull() || image.width() < 2 || image.height() < 2)
        return {};
    const cv::Mat gray = workingGray(image);
    Detections found;
    try {
        found.faces = faces(gray);
        const QList<Detections::Object> salient = salientObjects(gray);
        for (const Detections::Object& object : salient)
            found.attention.append(object.rect);
        // No objectness model ships with OpenCV's data, so the salient regions stand in for
        // objects, ranked by how salient they are.
        if (objects)
            found.objectness = salient;
    } catch (const cv::Exception&) {
        return {};
    }
    return found;
}

std::optional<QPointF> interestCenter(const Detections& found)
{
    const QRectF region = found.faces.isEmpty() ? united(found.attention) : united(found.faces);
    if (region.isNull())
        return std::nullopt;
    return region.center();
}

std::optional<QPointF> interestCenter(const QImage& image)
{
    return interestCenter(detect(image));
}

std::optional<QRectF> salientRegion(const Detections& found)
{
    const QRectF region = found.faces.isEmpty() ? united(found.attention) : united(found.faces);
    if (!bigEnough(region))
        return std::nullopt;
    return topLeftForm(region);
}

std::optional<QRectF> salientRegion(const QImage& image)
{
    return salientRegion(detect(image));
}

QList<QRectF> salientRegions(const Detections& found, int max)
{
    if (max <= 0)
        return {};
    QList<QRectF> faceRects = found.faces;
    std::stable_sort(faceRects.begin(), faceRects.end(), [](const QRectF& a, const QRectF& b) {
        return a.width() * a.height() > b.width() * b.height();
    });
    QList<Detections::Object> objects = found.objectness;
    std::stable_sort(objects.begin(), objects.end(),
                     [](const Detections::Object& a, const Detections::Object& b) { return a.confidence > b.confidence; });
    QList<QRectF> candidates = faceRects;
    for (const Detections::Object& object : std::as_const(objects))
        candidates.append(object.rect);
    if (!found.attention.isEmpty())
        candidates.append(united(found.attention));

    QList<QRectF> accepted;
    for (const QRectF& candidate : std::as_const(candidates)) {
        if (!bigEnough(candidate))
            continue;
        const QRectF region = topLeftForm(candidate);
        const bool duplicate = std::any_of(accepted.begin(), accepted.end(),
                                           [&](const QRectF& kept) { return overlapRatio(kept, region) > 0.45; });
        if (duplicate)
            continue;
        accepted.append(region);
        if (accepted.size() >= max)
            break;
    }
    return accepted;
}

QList<QRectF> salientRegions(const QImage& image, int max)
{
    if (max <= 0)
        return {};
    return salientRegions(detect(image, true), max);
}

QRect subjectRect(QSize size, double aspect, QPointF centre, double downShift)
{
    const double W = size.width();
    const double H = size.height();
    if (!(aspect > 0) || W < 1 || H < 1)
        return QRect(QPoint(0, 0), size);
    const double w = H < W / aspect ? H * aspect : W;
    const double h = std::min(H, W / aspect);
    double x = std::max(std::min(centre.x() * W - w / 2, W - w), 0.0);
    double y = std::max(std::min((1 - centre.y()) * H - h / 2 + downShift * h, H - h), 0.0);
    // std::round takes halves away from zero; the rounded window may stick out by a pixel, so
    // it is put back inside the picture.
    const int width = std::clamp(int(std::round(w)), 1, size.width());
    const int height = std::clamp(int(std::round(h)), 1, size.height());
    const int left = std::clamp(int(std::round(x)), 0, size.width() - width);
    const int top = std::clamp(int(std::round(y)), 0, size.height() - height);
    return QRect(left, top, width, height);
}

QImage subjectCrop(const QImage& image, double aspect, std::optional<double> centerX, double downShift)
{
    if (image.isNull())
        return image;
    const QPointF centre =
        centerX ? QPointF(*centerX, 0.5) : interestCenter(image).value_or(QPointF(0.5, 0.5));
    const QRect window = subjectRect(image.size(), aspect, centre, downShift);
    if (window == image.rect())
        return image;
    const QImage cut = image.copy(window);
    return cut.isNull() ? image : cut;
}

QImage agentHeadshot(const QImage& image)
{
    return subjectCrop(image, 1, std::nullopt, 0.12);
}

}  // namespace Reframer
