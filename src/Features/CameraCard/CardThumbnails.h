#pragma once

#include "Platform/Tasks.h"
#include "Support/CardIngest.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <stop_token>

// Makes the board's thumbnails one at a time on a worker, in card order, at most 240 pixels on
// the longer side and upright; a clip's frame comes from 0.3 seconds in. A file that cannot be
// read is passed over. Once stopped (or gone) it reports nothing more.
class CardThumbnails : public QObject {
    Q_OBJECT
public:
    static constexpr int maxPixels = 240;

    explicit CardThumbnails(QObject* parent = nullptr);
    ~CardThumbnails() override;

    void start(const QList<CardIngest::Clip>& clips);
    void stop();
    bool isRunning() const { return m_task.isValid() && !m_task.isFinished(); }

    // The thumbnail of one file, made on the calling thread; none when it cannot be read, or
    // once `stop` asks while a clip is read.
    static std::optional<QImage> make(const CardIngest::Clip& clip, std::stop_token stop = {});

signals:
    void made(const QString& url, const QImage& image);

private:
    TaskHandle m_task;
    bool m_stopped = false;
};
