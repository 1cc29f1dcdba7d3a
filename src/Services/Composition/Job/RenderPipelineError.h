#pragma once

#include <QString>
#include <QStringList>

// Why a render produced no film. The three cases the renderers name themselves, the shots'
// files missing before anything is drawn, cancellation (never shown as a failure), and every
// other failure with its own description passed through.
struct RenderPipelineError {
    enum class Kind { imageLoadFailed, clipGenerationFailed, noPhotos, cancelled, failed, outOfCredits, filesMissing };

    Kind kind = Kind::failed;
    QString name;        // imageLoadFailed: the file name (its reason, when known, in underlying); clipGenerationFailed: the shot's name; noPhotos: the cut's, when known
    QString underlying;  // clipGenerationFailed, failed and outOfCredits: the reason, as its own description
    QStringList files;   // filesMissing: every file's name, in film order

    // Every refusal says why: a decode that gave no picture says that much.
    static RenderPipelineError imageLoadFailed(const QString& fileName, const QString& reason)
    {
        return {Kind::imageLoadFailed, fileName, reason.isEmpty() ? noPictureReason() : reason, {}};
    }
    static QString noPictureReason() { return QStringLiteral("its reader gave no picture"); }
    static RenderPipelineError clipGenerationFailed(const QString& photo, const QString& underlying)
    {
        return {Kind::clipGenerationFailed, photo, underlying, {}};
    }
    static RenderPipelineError noPhotos() { return {Kind::noPhotos, {}, {}, {}}; }
    // The film's cut ("Cinema", "Reel", …) holds no shots, however many the listing has.
    static RenderPipelineError emptyCut(const QString& cut) { return {Kind::noPhotos, cut, {}, {}}; }
    static RenderPipelineError cancelled() { return {Kind::cancelled, {}, {}, {}}; }
    static RenderPipelineError failed(const QString& description) { return {Kind::failed, {}, description, {}}; }
    // Shots whose files are no longer where the listing says (renamed, moved or deleted), by name.
    static RenderPipelineError filesMissing(const QStringList& fileNames) { return {Kind::filesMissing, {}, {}, fileNames}; }
    // An output or work folder that could not be made, and the system's reason.
    static RenderPipelineError folderNotCreated(const QString& path, const QString& reason);
    // The AI back end's account has run dry; a clip queue pauses on it rather than failing.
    static RenderPipelineError outOfCredits(const QString& description) { return {Kind::outOfCredits, {}, description, {}}; }

    bool isCancelled() const { return kind == Kind::cancelled; }
    QString description() const;

    bool operator==(const RenderPipelineError&) const = default;
};
