#pragma once

#include <QString>

// Why a render produced no film. The three cases the renderers name themselves, cancellation
// (never shown as a failure), and every other failure with its own description passed through.
struct RenderPipelineError {
    enum class Kind { imageLoadFailed, clipGenerationFailed, noPhotos, cancelled, failed };

    Kind kind = Kind::failed;
    QString name;        // imageLoadFailed: the file name; clipGenerationFailed: the shot's name
    QString underlying;  // clipGenerationFailed and failed: the reason, as its own description

    static RenderPipelineError imageLoadFailed(const QString& fileName) { return {Kind::imageLoadFailed, fileName, {}}; }
    static RenderPipelineError clipGenerationFailed(const QString& photo, const QString& underlying)
    {
        return {Kind::clipGenerationFailed, photo, underlying};
    }
    static RenderPipelineError noPhotos() { return {Kind::noPhotos, {}, {}}; }
    static RenderPipelineError cancelled() { return {Kind::cancelled, {}, {}}; }
    static RenderPipelineError failed(const QString& description) { return {Kind::failed, {}, description}; }

    bool isCancelled() const { return kind == Kind::cancelled; }
    QString description() const;

    bool operator==(const RenderPipelineError&) const = default;
};
