/*
 * Runs a modal file dialog for either several folders or several existing files, starting in the
 * pictures folder, and returns the chosen paths, or an empty list if the user cancels.
 */
#include "Features/ProjectLibrary/OpenPanel.h"

#include "Platform/StandardFolders.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QStringList run(QWidget* parent, const QString& message, QFileDialog::FileMode mode)
{
    QFileDialog panel(parent, message, OpenPanel::startingFolder());
    panel.setFileMode(mode);
    panel.setLabelText(QFileDialog::Accept, QStringLiteral("Add"));
    // Directory mode normally allows one choice, so the selection mode of the dialog's inner views
    // is widened. The options come first: those views, found by object name, belong to Qt's own
    // dialog and not to a native one.
    if (mode == QFileDialog::Directory) {
        // Qt's own panel, whose views can select several folders at once; a desktop's panel
        // offers only one.
        panel.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        for (QAbstractItemView* view : panel.findChildren<QAbstractItemView*>(QStringLiteral("listView")) +
                                           panel.findChildren<QAbstractItemView*>(QStringLiteral("treeView")))
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    if (panel.exec() != QDialog::Accepted)
        return {};
    return panel.selectedFiles();
}

}  // namespace

namespace OpenPanel {

QString startingFolder()
{
    const QString pictures = StandardFolders::pictures();
    // Falls back to the home folder when the pictures path is missing or is not a directory.
    return QFileInfo(pictures).isDir() ? pictures : StandardFolders::home();
}

QStringList folders(QWidget* parent, const QString& message)
{
    return run(parent, message, QFileDialog::Directory);
}

QStringList files(QWidget* parent, const QString& message)
{
    return run(parent, message, QFileDialog::ExistingFiles);
}

}  // namespace OpenPanel
