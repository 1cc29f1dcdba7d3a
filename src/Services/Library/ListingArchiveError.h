#pragma once

#include "Platform/Files/FileError.h"
#include "Platform/Json.h"

#include <QString>

#include <variant>

// Why a listing archive could not be imported: not a bundle at all, a listing naming more files
// than any archive holds, or the file or decoding error of the step that failed, passed on
// unchanged.
struct ListingArchiveError {
    struct NotALibrary {
        bool operator==(const NotALibrary&) const = default;
    };
    struct TooManyFiles {
        qsizetype named = 0;  // media items and voice-over sections the listing names
        qsizetype limit = 0;
        bool operator==(const TooManyFiles&) const = default;
    };
    std::variant<NotALibrary, FileError, JsonError, TooManyFiles> reason;

    bool isNotALibrary() const { return std::holds_alternative<NotALibrary>(reason); }
    bool isCancelled() const;
    QString description() const;
};
