#pragma once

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

}  // namespace QuitCheck
