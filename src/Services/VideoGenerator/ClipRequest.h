#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One AI clip as the back end is asked for it. The seed belongs to the clip's cache identity
// upstream; no back end passes it on to a provider.
struct ClipRequest {
    QByteArray imageJPEGData;                   // the start frame
    QString prompt;                             // empty lets the back end use its own default
    int duration = 0;                           // whole seconds
    QString ratio;                              // "width:height" in pixels, e.g. "1280:720"
    std::optional<qint64> seed;
    std::optional<QByteArray> endImageJPEGData; // when present the clip travels to this frame

    bool operator==(const ClipRequest&) const = default;
};
