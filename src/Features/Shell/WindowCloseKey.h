#pragma once

class QWidget;

// The desktop's Close key (QKeySequence::Close, Ctrl+W under X11) and Ctrl+F4 on every desktop
// close the sheet or window they are pressed in, as the close button of its title bar would: a
// dialog is rejected as Escape rejects it, an alert takes its cancel button, and one that refuses
// to close (a sheet stopping its import first) stays. The main window and popups are left to
// their own keys. Done once for the whole program, so no sheet needs a shortcut of its own.
// Thread: main.
namespace WindowCloseKey {

// Once per process, before the first window shows; later calls do nothing.
void install();

// Whether the key closes this top-level window.
bool closes(const QWidget& window);

}  // namespace WindowCloseKey
