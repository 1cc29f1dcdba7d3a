#pragma once

#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaWriter.h"

#include <QString>

#include <expected>

// What the tools that rewrite one window of a clip into a new file (the look baker, the
// reverser) share: the window held inside the clip, and a writer for the new file at the clip's
// natural size, frame rate and rotation, with at least the source's data rate.
struct ClipWindow {
    // Why a window cannot be rewritten; each tool gives these its own texts.
    struct Refusal {
        enum class Kind { noVideoTrack, readFailed, writeFailed, emptyWindow };
        Kind kind = Kind::readFailed;
        QString detail;  // noVideoTrack: the source's file name; readFailed, writeFailed: the reason
    };

    double start = 0;  // in source seconds, held inside the clip
    double end = 0;
    MediaStreamInfo video;
    MediaWriterSettings writerSettings;

    // The window start … start + length of `source` (a negative or undefined start or length
    // counts as 0), refused when 0.05 s or shorter. Whatever lies at `destination` is removed
    // first, so that no earlier file stands in for this one whichever way the tool ends; a
    // destination that is the source itself is refused instead.
    static std::expected<ClipWindow, Refusal> open(const QString& source, double start, double length,
                                                   const QString& destination);

    // A refusal as the tool's own error, whose kinds carry the same names.
    template <typename Error>
    static Error errorFor(const Refusal& refusal)
    {
        using Kind = typename Error::Kind;
        switch (refusal.kind) {
        case Refusal::Kind::noVideoTrack: return Error{Kind::noVideoTrack, refusal.detail};
        case Refusal::Kind::writeFailed: return Error{Kind::writeFailed, refusal.detail};
        case Refusal::Kind::emptyWindow: return Error{Kind::emptyWindow, {}};
        case Refusal::Kind::readFailed: break;
        }
        return Error{Kind::readFailed, refusal.detail};
    }
};
