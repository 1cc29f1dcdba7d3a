/*
 * Tries to open the prefilled support mail and, if that fails, builds a window that lets the user
 * copy the same report by hand.
 */
#include "App/ProblemReport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ProblemReport {

QMessageBox* send(QWidget* parent, const DiagnosticsReport::UrlOpener& open)
{
    // This version keeps no provider keys yet, so no provider is connected and none is asked for.
    if (DiagnosticsReport::openSupportEmail({}, open))
        return nullptr;

    // Built with the same empty list as the mail attempt, so the copied text also names no
    // provider as connected.
    const QString draft = DiagnosticsReport::draftText(DiagnosticsReport::diagnostics({}));
    const QString address = DiagnosticsReport::supportAddress();
    auto* alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("No Mail Program"),
                                  QStringLiteral("No mail program opened the problem report."), QMessageBox::NoButton,
                                  parent);
    // Plain text keeps an address or other inserted text from being read as markup.
    alert->setTextFormat(Qt::PlainText);
    alert->setInformativeText(address.isEmpty()
                                  ? QStringLiteral("Copy the report and send it to your support contact.")
                                  : QStringLiteral("Copy the report and send it to %1.").arg(address));
    alert->setDetailedText(draft);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Window modality blocks only the parent's window; without a parent there is none to block, so
    // the whole application is.
    alert->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    QPushButton* copy = alert->addButton(QStringLiteral("Copy Report"), QMessageBox::AcceptRole);
    alert->addButton(QMessageBox::Close);
    alert->setDefaultButton(copy);
    // The lambda keeps its own copy of the draft, because the click comes after this function has
    // returned.
    QObject::connect(copy, &QPushButton::clicked, alert, [draft] { QGuiApplication::clipboard()->setText(draft); });
    alert->open();
    return alert;
}

}  // namespace ProblemReport
