#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The modal open panel over a window: several folders, or several files, confirmed with "Add".
// Empty when the panel is cancelled.
namespace OpenPanel {

QStringList folders(QWidget* parent, const QString& message);
QStringList files(QWidget* parent, const QString& message);

}  // namespace OpenPanel
