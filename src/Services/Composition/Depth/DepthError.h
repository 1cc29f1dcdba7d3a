#pragma once

#include "Platform/Files/FileError.h"

#include <QString>

#include <optional>

// Why a still has no depth map.
struct DepthError {
    enum class Kind {
        modelMissing,  // no depth model is configured
        noDepth,       // the model gave nothing, or the file is no image
        fileFailed,    // the image file's attributes could not be read
        modelFailed,   // the model could not be loaded or run
    };
    Kind kind = Kind::noDepth;
    std::optional<FileError> file;  // fileFailed
    QString detail;                 // modelFailed: what the model library said

    static DepthError modelMissing() { return {Kind::modelMissing, std::nullopt, {}}; }
    static DepthError noDepth() { return {Kind::noDepth, std::nullopt, {}}; }
    static DepthError fileFailed(FileError error) { return {Kind::fileFailed, std::move(error), {}}; }
    static DepthError modelFailed(const QString& detail) { return {Kind::modelFailed, std::nullopt, detail}; }

    QString description() const;
};
