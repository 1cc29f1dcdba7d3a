#include "Features/ProjectLibrary/Archive/BundlePanel.h"

#include "Features/ProjectLibrary/Archive/ArchiveTexts.h"
#include "Features/Shared/PlainAlert.h"
#include "Support/ListingArchiveFormat.h"
#include "Support/ListingArchivePaths.h"
#include "Support/OutputSettings.h"
#include "Platform/StandardFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Where a panel opens: the folder given while it exists, else the home folder.
QString startingFolder(const QString& folder)
{
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

const QString& bundleFilter()
{
    static const QString filter = QStringLiteral("Quintara Libraries (*.") + ListingArchive::kExtension + u')';
    return filter;
}

// Qt's own panel, which would browse into a bundle: a bundle named in the field is the pick.
class BundleFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    std::optional<QString> named;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && QFileInfo(chosen.first()).isDir() &&
            ListingArchive::hasBundleExtension(QFileInfo(chosen.first()).fileName())) {
            named = chosen.first();
            QDialog::done(QDialog::Accepted);
            return;
        }
        QFileDialog::accept();
    }
};

// A bundle folder entered by a double click is the pick as well.
std::optional<QString> runBundlePanel(BundleFileDialog& panel)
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
    if (panel.named)
        return panel.named;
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
    BundleFileDialog panel(parent, QString(), saveFolder());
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
    BundleFileDialog panel(parent, QString(), startingFolder(LibrarySettings::baseURL()));
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setLabelText(QFileDialog::Accept, QStringLiteral("Open Library"));
    return runBundlePanel(panel);
}

QString saveFolder()
{
    const QString archives = LibrarySettings::baseURL();
    if (!LibrarySettings::isCustom())
        QDir().mkpath(archives);
    return QFileInfo(archives).isDir() ? archives : startingFolder(StandardFolders::movies());
}

bool confirmReplace(QWidget* parent, const QString& path)
{
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("Replace"));
    box.setText(u'\u201C' + QFileInfo(path).fileName() + QStringLiteral("\u201D already exists. Do you want to replace it?"));
    QPushButton* replace = PlainAlert::addDestructiveChoice(box, QStringLiteral("Replace"), QStringLiteral("Cancel"));
    box.exec();
    return box.clickedButton() == replace;
}

}  // namespace BundlePanel
