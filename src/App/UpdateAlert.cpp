/*
 * Turns the outcome of an update check into one message box that opens without holding up the
 * caller. A cancelled outcome returns before any box exists. A failure, an empty success and an
 * offer each fill in the same box, which is opened at the end.
 */
#include "App/UpdateAlert.h"

#include "Version.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace UpdateAlert {

void show(const Updater::Outcome& outcome)
{
    if (!outcome && outcome.error().isCancelled())
        return;
    auto* box = new QMessageBox;
    // The box has no parent and is still on screen when show returns, so closing it is what frees
    // it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("Check for Updates"));
    if (!outcome) {
        box->setIcon(QMessageBox::Warning);
        box->setText(QStringLiteral("The check for updates failed."));
        box->setInformativeText(outcome.error().description() + QStringLiteral(" Nothing was changed."));
        box->addButton(QMessageBox::Ok);
    } else if (!outcome->has_value()) {
        // The check succeeded but the optional inside is empty: nothing newer was found.
        box->setIcon(QMessageBox::Information);
        box->setText(QStringLiteral("You’re up to date."));
        box->setInformativeText(QStringLiteral("Quintara %1 is the newest version.").arg(QStringLiteral(QUINTARA_VERSION)));
        box->addButton(QMessageBox::Ok);
    } else {
        // The first star opens the expected, the second the optional; the branches above have
        // ruled out both empty cases.
        const Updater::Offer& offer = **outcome;
        box->setIcon(QMessageBox::Information);
        box->setText(QStringLiteral("Quintara %1 is available.").arg(offer.version));
        box->setInformativeText(
            QStringLiteral("Its signature checked out. The file is saved at %1; quit Quintara and install it from there.")
                .arg(offer.filePath));
        if (offer.notes)
            box->setDetailedText(*offer.notes);
        QPushButton* showInFolder = box->addButton(QStringLiteral("Show in Folder"), QMessageBox::ActionRole);
        // Only the folder is opened: the application never starts what it downloaded.
        const QString folder = QFileInfo(offer.filePath).absolutePath();
        // The folder is captured by value, because the outcome may be gone by the time the button
        // is clicked.
        QObject::connect(showInFolder, &QPushButton::clicked, box,
                         [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
        box->addButton(QMessageBox::Close);
    }
    box->open();
}

}  // namespace UpdateAlert
