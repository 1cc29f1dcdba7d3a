#pragma once

#include <QString>

// How far a render has got. Every renderer reports these through its progress callback, from
// whatever thread it runs on; the coordinator and the draft preview turn them into their texts.
struct RenderStage {
    enum class Kind {
        preparingImages,
        generatingClips,
        compositing,
        mixingAudio,
        renderingVideo,
        done,
        cleanCopyFailed,
        musicLeftOut,
    };

    Kind kind = Kind::preparingImages;
    int completed = 0;    // generatingClips: AI clips ready so far
    int total = 0;        // generatingClips: AI clips of the film
    double fraction = 0;  // renderingVideo, compositing: share of the frames written, 0…1
    QString outputPath;   // done: the finished film
    QString failure;      // cleanCopyFailed: why, as its own description; musicLeftOut: the notice

    static RenderStage preparingImages() { return {Kind::preparingImages, 0, 0, 0, {}, {}}; }
    static RenderStage generatingClips(int completed, int total) { return {Kind::generatingClips, completed, total, 0, {}, {}}; }
    // Told once before the composition starts, then again as its frames are written.
    static RenderStage compositing(double framesWritten = 0) { return {Kind::compositing, 0, 0, framesWritten, {}, {}}; }
    static RenderStage mixingAudio() { return {Kind::mixingAudio, 0, 0, 0, {}, {}}; }
    static RenderStage renderingVideo(double fraction) { return {Kind::renderingVideo, 0, 0, fraction, {}, {}}; }
    static RenderStage done(const QString& outputPath) { return {Kind::done, 0, 0, 0, outputPath, {}}; }
    // After `done`: the film stands, only the copy without the disclosure could not be made.
    static RenderStage cleanCopyFailed(const QString& description)
    {
        return {Kind::cleanCopyFailed, 0, 0, 0, {}, description};
    }
    // After `done`: the film stands without the music it asked for, which could not be read.
    static RenderStage musicLeftOut(const QString& notice) { return {Kind::musicLeftOut, 0, 0, 0, {}, notice}; }

    // The render coordinator's status line and its share of the whole target.
    QString coordinatorText() const;
    double coordinatorFraction() const;
    // The status line of the half-resolution draft preview.
    QString draftText() const;

    bool operator==(const RenderStage&) const = default;
};
