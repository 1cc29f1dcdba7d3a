#pragma once

#include "Platform/FileError.h"
#include "Platform/Json.h"

#include <QString>

#include <variant>

// Why a listing archive could not be imported: not a bundle at all, or the file or decoding
// error of the step that failed, passed on unchanged.
struct ListingArchiveError {
    struct NotALibrary {
        bool operator==(const NotALibrary&) const = default;
    };
    std::variant<NotALibrary, FileError, JsonError> reason;

    bool isNotALibrary() const { return std::holds_alternative<NotALibrary>(reason); }
    bool isCancelled() const;
    QString description() const;
};
