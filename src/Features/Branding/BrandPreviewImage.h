#pragma once

#include "Features/Branding/BrandEditorKit.h"
#include "Platform/FileRef.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The picture a preview shows for a list of candidate files (a logo, a headshot): decoded on a
// worker, the first candidate that decodes wins. A new key starts a new decode; the result of
// a superseded one is dropped. Main thread; the decoding alone runs on the worker.
class BrandPreviewImage : public QObject {
    Q_OBJECT
public:
    explicit BrandPreviewImage(BrandEditorKit::ImageDecoder decoder, QObject* parent = nullptr);

    // Starts decoding when the key differs from the last one asked for.
    void follow(const QList<FileRef>& candidates, const QString& key);
    const QImage& image() const { return m_image; }
    int decodes() const { return m_decodes; }

    // The bounded logo decoder at 600 pixels, local regular files only.
    static std::optional<QImage> decodeLogo(const QString& path);

signals:
    void changed();

private:
    BrandEditorKit::ImageDecoder m_decoder;
    std::optional<QString> m_key;
    QImage m_image;
    int m_generation = 0;
    int m_decodes = 0;
};
