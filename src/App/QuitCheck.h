#pragma once

#include "Store/ProjectStore.h"

#include <QString>

#include <functional>

class ClipRenderQueues;
class QWidget;

// Before the application ends: while AI clips of any listing are queued or rendering, the user
// is asked whether to keep it running. Nothing is cancelled here: quitting ends the generations
// with the process, and only clips already in the render cache remain.
namespace QuitCheck {

inline const QString messageText = QStringLiteral("AI clips are still rendering");
inline const QString keepButton = QStringLiteral("Keep Rendering");
inline const QString quitButton = QStringLiteral("Quit Anyway");

// The alert's informative text for `count` clips, singular for one.
QString informativeText(int count);

// Shows the alert and answers true when the user chose to keep rendering.
using Ask = std::function<bool(int count)>;

// True when the application may end now. Asks only while clips are queued or rendering; the
// default asks with a modal alert over `parent`.
bool mayTerminate(const ClipRenderQueues& queues, QWidget* parent, const Ask& ask = {});

// Edits the store could not write: they are saved first, and only if that fails the user is
// asked whether to try again, quit without them, or stay.
inline const QString unsavedText = QStringLiteral("Your latest changes are not saved");
inline const QString tryAgainButton = QStringLiteral("Try Again");
inline const QString cancelButton = QStringLiteral("Cancel");

QString unsavedInformativeText(const ProjectStore::SaveFailure& failure);

enum class UnsavedAnswer { tryAgain, quitAnyway, cancel };
using AskUnsaved = std::function<UnsavedAnswer(const ProjectStore::SaveFailure& failure)>;

// True when the application may end now: nothing is left unsaved, the save made now succeeded,
// or the user chose to quit anyway. The default asks with a modal alert over `parent`.
bool mayLeaveUnsaved(ProjectStore& store, QWidget* parent, const AskUnsaved& ask = {});

}  // namespace QuitCheck
