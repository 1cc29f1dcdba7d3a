/*
 * Joins the version line and one line per linked library into plain text, and shows it in a
 * message box that the caller gets back while it is still open.
 */
#include "App/AboutBox.h"

#include "Features/Shared/PlainAlert.h"
#include "Platform/LibraryVersions.h"
#include "Version.h"

#include <QMessageBox>

namespace AboutBox {

QString text()
{
    QStringList lines{QStringLiteral("Quintara, version %1").arg(QStringLiteral(QUINTARA_VERSION)), QString(),
                      QStringLiteral("Quintara ships with these libraries, each under its own licence:")};
    for (const LibraryVersions::Library& library : LibraryVersions::linked())
        lines.append(QStringLiteral("%1 %2 — %3").arg(library.name, library.version, library.licence));
    return lines.join(u'\n');
}

QMessageBox* show(QWidget* parent)
{
    QMessageBox* box = PlainAlert::make(parent, QStringLiteral("About Quintara"), text());
    box->setStandardButtons(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    // open() returns at once, unlike exec(), so the caller's event loop keeps running.
    box->open();
    return box;
}

}  // namespace AboutBox
