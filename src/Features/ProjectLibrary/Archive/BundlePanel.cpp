#include "Features/ProjectLibrary/Archive/BundlePanel.h"

#include "Features/ProjectLibrary/Archive/ArchiveTexts.h"
#include "Support/ListingArchiveFormat.h"
#include "Support/ListingArchivePaths.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString& bundleFilter()
{
    static const QString filter = QStringLiteral("Quintara Libraries (*.") + ListingArchive::kExtension + u')';
    return filter;
}

// Qt's own panel, so that a bundle folder can be caught as it is entered and taken as the pick.
std::optional<QString> runBundlePanel(QFileDialog& panel)
{
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setNameFilter(bundleFilter());
    std::optional<QString> entered;
    QObject::connect(&panel, &QFileDialog::directoryEntered, &panel, [&](const QString& folder) {
        if (!ListingArchive::hasBundleExtension(QFileInfo(folder).fileName()))
            return;
        entered = folder;
        // Later: the panel is inside its own navigation now. Its done(), not its accept(), which
        // would only browse further.
        QMetaObject::invokeMethod(
            &panel, [&panel] { static_cast<QDialog&>(panel).done(QDialog::Accepted); }, Qt::QueuedConnection);
    });
    if (panel.exec() != QDialog::Accepted)
        return std::nullopt;
    if (entered)
        return entered;
    const QStringList chosen = panel.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

}  // namespace

namespace BundlePanel {

std::optional<QString> save(QWidget* parent, const QString& suggestedName)
{
    QFileDialog panel(parent);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    // The replacement is asked below, once the extension is on the name.
    panel.setOption(QFileDialog::DontConfirmOverwrite);
    panel.selectFile(suggestedName);
    std::optional<QString> chosen = runBundlePanel(panel);
    if (!chosen)
        return std::nullopt;
    const QString path = ArchiveTexts::withBundleExtension(*chosen);
    if (ListingArchivePaths::exists(path) && !confirmReplace(parent, path))
        return std::nullopt;
    return path;
}

std::optional<QString> open(QWidget* parent)
{
    QFileDialog panel(parent);
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setLabelText(QFileDialog::Accept, QStringLiteral("Open Library"));
    return runBundlePanel(panel);
}

bool confirmReplace(QWidget* parent, const QString& path)
{
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("Replace"));
    box.setText(u'\u201C' + QFileInfo(path).fileName() + QStringLiteral("\u201D already exists. Do you want to replace it?"));
    QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::DestructiveRole);
    box.setDefaultButton(box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole));
    box.exec();
    return box.clickedButton() == replace;
}

}  // namespace BundlePanel
