#pragma once

#include "Platform/Media/MediaPlanePicture.h"

#include <QImage>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <mutex>

// A still decoded when a frame first needs it and let go once the film has passed it, so that a
// film holds only the stills on screen however many it shows. Any thread may ask for the
// picture; the first decodes it and the others wait for that.
class StillPicture {
public:
    // `storedSize`, when known from the file's header, tells what its picture will hold.
    StillPicture(QString path, int maxPixelSize, QSize storedSize = {});
    // Already decoded: released pictures are gone for good.
    explicit StillPicture(QImage image);
    // Made by `make` (or why it cannot be) whenever it is wanted again; `name` names the still
    // in a failure.
    StillPicture(QString name, std::function<std::expected<QImage, QString>()> make);

    // Null when the file cannot be decoded.
    QImage image() const;
    // The picture as the encoder's planes, converted once when first wanted and let go with the
    // picture; null when it cannot be decoded, or is not opaque or not of even width and height.
    std::shared_ptr<const MediaPlanePicture> planes() const;
    // A later `image` decodes again.
    void release() const;
    bool failed() const;
    // What its picture and planes hold once decoded, as the frame budget counts them, known before
    // it is decoded: of a file whose size is not known, the largest it may be; 0 for a picture
    // made otherwise, whose size the maker alone knows.
    qint64 preparedBytes() const;
    // Why it could not be decoded, when it could not; empty otherwise.
    QString failure() const;
    const QString& path() const { return m_path; }

private:
    void decodeLocked() const;

    QString m_path;
    int m_maxPixelSize = 0;
    QSize m_storedSize;
    std::function<std::expected<QImage, QString>()> m_make;
    mutable std::mutex m_lock;
    mutable QImage m_image;
    mutable std::shared_ptr<const MediaPlanePicture> m_planes;
    mutable bool m_planesMade = false;  // whether m_planes was tried for m_image
    mutable bool m_failed = false;
    mutable QString m_failure;
};
