#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The modal open panel over a window: several folders, or several files, confirmed with "Add".
// Empty when the panel is cancelled.
namespace OpenPanel {

// Where the panel opens: where the user keeps photos (the pictures folder) while it exists,
// else the home folder; never the folder the program happened to be started in.
QString startingFolder();

QStringList folders(QWidget* parent, const QString& message);
QStringList files(QWidget* parent, const QString& message);

}  // namespace OpenPanel
