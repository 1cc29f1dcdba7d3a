#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <optional>

struct MediaInfo;

class QPainter;

// What the preview needs to know of a clip's picture.
struct ReframeSource {
    QSizeF naturalSize{1920, 1080};  // as stored
    QTransform preferredTransform;   // stored pixels to upright, y down
    double durationSeconds = 5;

    bool operator==(const ReframeSource&) const = default;
};

// A wide clip filling a narrower frame, its visible window panning from one horizontal crop
// centre to another over the clip's length. The framing is a transform from the clip's stored
// pixels into the frame (origin top left, y down) at any time of the clip, so the preview needs
// nothing rendered ahead.
class ReframePreview {
public:
    // Centres are fractions of the upright source width (0 left edge, 1 right edge) at the start
    // and at the end of the clip.
    static ReframePreview plan(const ReframeSource& source, double centerA, double centerB, QSize renderSize);

    // The source's picture facts from its file, falling back to defaults for what cannot be read;
    // none when the file holds no video.
    static std::optional<ReframeSource> load(const QString& path);
    // The same from what a file was found to hold.
    static std::optional<ReframeSource> sourceOf(const MediaInfo& info);

    QSize renderSize() const { return m_renderSize; }
    double durationSeconds() const { return m_duration; }
    // False when the centres are too close to pan: the framing holds still.
    bool pans() const { return m_pans; }
    QTransform startTransform() const { return m_start; }
    QTransform endTransform() const { return m_end; }

    // The framing at `seconds` into the clip: linear from start to end over the clip, held
    // outside it.
    QTransform transformAt(double seconds) const;

    // A frame of the preview: `picture` drawn through the framing at `seconds` over black.
    // `picture` is the clip's frame as stored, or already upright (a player may turn it first).
    QImage frameAt(const QImage& picture, double seconds) const;
    // The same frame painted where `painter` maps the frame's rectangle (0, 0, W, H).
    void draw(QPainter& painter, const QImage& picture, double seconds) const;

private:
    QSize m_renderSize;
    QSizeF m_naturalSize;
    QTransform m_preferred;
    double m_duration = 0;
    bool m_pans = false;
    QTransform m_start;
    QTransform m_end;
};
