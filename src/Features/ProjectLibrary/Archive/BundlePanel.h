#pragma once

#include <QString>

#include <optional>

class QWidget;

// The save and open panels of listing archives. A bundle is a folder, so both panels take a
// "<name>.quintara" folder as one document: opening it picks it instead of browsing into it.
// Nothing in a bundle is opened or run. Main thread; both block until the panel ends.
namespace BundlePanel {

// The place to write a bundle, the name field preset to suggestedName: ".quintara" is added
// when the chosen name lacks it, and a bundle or file already at the final name is replaced
// only once the user agreed. None when cancelled.
std::optional<QString> save(QWidget* parent, const QString& suggestedName);
// One existing bundle, confirmed with "Open Library". None when cancelled.
std::optional<QString> open(QWidget* parent);

// Where the save panel opens: the archive folder, which the archive browser lists, so that an
// archive saved where the panel opened shows there. The default folder is made when missing; a
// folder the user chose that is gone (a drive unplugged) gives way to the videos folder, else
// the home folder.
QString saveFolder();

// Whether to put something in place of what lies at path, asked in an alert over parent.
bool confirmReplace(QWidget* parent, const QString& path);

}  // namespace BundlePanel
