#pragma once

#include "Models/Listing/TrimPreview.h"

#include <QString>

#include <functional>

// What the trim sheet asks of the thing that shows the clip: the raw footage or the edited
// item, exact seeks one at a time, play at a rate, pause. Main thread; every callback arrives
// on the main thread, after the call that started it has returned.
class TrimPlayer {
public:
    virtual ~TrimPlayer() = default;

    // Shows the source file; its time is source seconds.
    virtual void showSource(const QString& path) = 0;
    // Builds the edited item of `spec` without showing it; `done(true)` once it can be shown.
    virtual void prepareEdited(const TrimPreview::Spec& spec, std::function<void(bool ok)> done) = 0;
    // Puts the item last prepared on show; its time is edited seconds.
    virtual void showPrepared() = 0;
    // Why the last edited item could not be built, in the user's words; empty when it could.
    virtual QString buildError() const { return {}; }

    // An exact seek in the shown item's time; `done` runs once it finished or was interrupted.
    virtual void seek(double seconds, std::function<void()> done) = 0;
    virtual void play(double rate) = 0;
    virtual void pause() = 0;

    // The shown item's length and position, in its own time; 0 when unknown.
    virtual double itemDuration() const = 0;
    virtual double currentTime() const = 0;
};
