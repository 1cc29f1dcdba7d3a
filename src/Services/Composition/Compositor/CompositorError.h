#pragma once

#include "Platform/Media/MediaError.h"

#include <QString>

// Why a composed film could not be made. Cancellation is a case of its own, never a failure.
struct CompositorError {
    enum class Kind { missingVideoTrack, exportFailed, emptyTimeline, cancelled };

    Kind kind = Kind::exportFailed;
    QString detail;  // missingVideoTrack: the file's name; exportFailed: the reason

    static CompositorError missingVideoTrack(const QString& fileName) { return {Kind::missingVideoTrack, fileName}; }
    static CompositorError exportFailed(const QString& reason) { return {Kind::exportFailed, reason}; }
    static CompositorError emptyTimeline() { return {Kind::emptyTimeline, {}}; }
    static CompositorError cancelled() { return {Kind::cancelled, {}}; }
    // A media-layer failure: its stop stays a cancellation, anything else fails the export.
    static CompositorError fromMedia(const MediaError& error);

    bool isCancelled() const { return kind == Kind::cancelled; }
    // "Clip a.mov has no video track.", "Export failed: …", "Nothing to composite."
    QString description() const;

    bool operator==(const CompositorError&) const = default;
};
