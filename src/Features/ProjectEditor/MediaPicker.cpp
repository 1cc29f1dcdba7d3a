/*
 * Runs a file dialog that accepts files and folders together. Its accept reads the selection
 * straight from the dialog's own views: with a folder among the picks it closes with that
 * selection, otherwise QFileDialog decides as usual. pick returns the result, or an empty list
 * when the dialog is cancelled.
 */
#include "Features/ProjectEditor/MediaPicker.h"

#include <QAbstractItemView>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QStandardPaths>

#include <algorithm>

MediaPicker::MediaPicker(QWidget* parent)
    : QFileDialog(parent, QStringLiteral("Add folders or individual photos/clips to this listing."),
                  QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
{
    // The native dialog has no Qt item views, and both the selection mode and the reading of picks
    // depend on finding them.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    setLabelText(QFileDialog::Accept, QStringLiteral("Add"));
    setWindowModality(Qt::WindowModal);
    // The panel's own lists pick one folder at a time unless told otherwise.
    for (QAbstractItemView* view : fileViews())
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QList<QAbstractItemView*> MediaPicker::fileViews() const
{
    // The list and the detail view of the folder shown; the places beside them are not picks.
    QList<QAbstractItemView*> views;
    for (const char* name : {"listView", "treeView"})
        if (auto* view = findChild<QAbstractItemView*>(QString::fromLatin1(name)))
            views.append(view);
    return views;
}

QStringList MediaPicker::pick(QWidget* parent)
{
    MediaPicker picker(parent);
    return picker.exec() == QDialog::Accepted ? picker.chosen() : QStringList();
}

QStringList MediaPicker::selectedInView() const
{
    QStringList paths;
    for (const QAbstractItemView* view : fileViews()) {
        // Only the view on screen counts, be it list or detail.
        if (!view->isVisible() || !view->selectionModel())
            continue;
        // One index per row, so the detail view's columns do not repeat a path.
        for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
            const QString path = index.data(QFileSystemModel::FilePathRole).toString();
            if (!path.isEmpty() && !paths.contains(path))
                paths.append(path);
        }
        if (!paths.isEmpty())
            break;
    }
    return paths;
}

void MediaPicker::accept()
{
    const QStringList selected = selectedInView();
    const bool anyFolder = std::ranges::any_of(selected, [](const QString& path) { return QFileInfo(path).isDir(); });
    if (anyFolder) {
        // A folder among the picks is chosen, not entered.
        m_chosen = selected;
        // Goes past QFileDialog::accept, which would open a lone folder instead of returning it.
        // Files picked along with the folder are kept in m_chosen as well.
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
    // QFileDialog may turn the input down and stay open, so the files are taken only once it has
    // really accepted.
    if (result() == QDialog::Accepted)
        m_chosen = selectedFiles();
}
