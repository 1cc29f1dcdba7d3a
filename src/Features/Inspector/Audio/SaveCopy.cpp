/*
 * Asks where to save a copy of a track and then makes it. ask opens the dialog and returns at
 * once; when the dialog finishes, complete decides whether to copy and reports failures through a
 * callback.
 */
#include "Features/Inspector/Audio/SaveCopy.h"

#include "Features/Shared/PlainAlert.h"
#include "Platform/Files/AtomicFile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace SaveCopy {

QFileDialog* ask(QWidget* parent, const QString& title, const QString& proposedName, const QString& source)
{
    auto* dialog = new QFileDialog(parent, title);
    // The dialog deletes itself once closed, so callers should not keep the bare pointer beyond
    // that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->selectFile(proposedName);
    // The parent may be gone by the time a failure is reported; the alert is then dropped.
    QPointer<QWidget> owner(parent);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, source, owner, title](int result) {
        const QStringList chosen = dialog->selectedFiles();
        complete(result == QDialog::Accepted, chosen.isEmpty() ? QString() : chosen.front(), source,
                 [owner, title](const QString& reason) {
                     if (owner)
                         PlainAlert::make(owner, title, reason, QMessageBox::Warning)->open();
                 });
    });
    dialog->open();
    return dialog;
}

bool complete(bool accepted, const QString& destination, const QString& source,
              const std::function<void(const QString& reason)>& alert)
{
    // Cancelling is no failure, so it returns false without an alert.
    if (!accepted || destination.isEmpty())
        return false;
    // Copying a file over itself would first empty it: the track itself is no target.
    const QFileInfo from(source);
    const QFileInfo to(destination);
    // Canonical paths see through symbolic links, but are empty for missing files, so existence is
    // checked first.
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath()) {
        if (alert)
            alert(QStringLiteral("That is the track itself. Choose another name or folder to save a copy."));
        return false;
    }
    const std::expected<void, FileError> copied = AtomicFile::copy(source, destination);
    if (!copied && alert)
        alert(copied.error().description());
    return copied.has_value();
}

}  // namespace SaveCopy
