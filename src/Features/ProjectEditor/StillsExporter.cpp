#include "Features/ProjectEditor/StillsExporter.h"

#include "Features/ProjectLibrary/ProgressRelay.h"
#include "Features/Shared/PlainAlert.h"
#include "Features/Shared/WorkProgress.h"
#include "Models/Listing/Project.h"
#include "Platform/AtomicFile.h"
#include "Platform/FileViewer.h"
#include "Support/AppPaths.h"
#include "Support/ListingTagWriter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>

namespace {

// A tag the on-device classifier guessed stays inside the application: no name, no stamp.
std::optional<MediaTag> countedTag(const ProjectPhoto& item)
{
    if (item.tag && item.tag->source != MediaTag::Source::vision)
        return item.tag;
    return std::nullopt;
}

bool exported(const ProjectPhoto& item)
{
    return item.kind == MediaKind::still && !item.aiProvenance;
}

QString pickFolder(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Choose a folder for this listing’s still photos."),
                       QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Export Here"));
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool askReplace(QWidget* parent, int count, const QString& folder)
{
    QMessageBox* box = PlainAlert::make(
        parent, QStringLiteral("Replace %1 file%2?").arg(count).arg(count == 1 ? QString() : QStringLiteral("s")),
        QStringLiteral("%1 of these photos already %2 in “%3”. Exporting replaces %4.")
            .arg(count)
            .arg(count == 1 ? QStringLiteral("is") : QStringLiteral("are"))
            .arg(QFileInfo(folder).fileName())
            .arg(count == 1 ? QStringLiteral("it") : QStringLiteral("them")),
        QMessageBox::Warning);
    QPushButton* replace = box->addButton(QStringLiteral("Replace"), QMessageBox::DestructiveRole);
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    // exec() deletes a box that deletes itself on close before it returns, so the answer is
    // taken while the box is still there.
    bool replacing = false;
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [replace, &replacing](QAbstractButton* clicked) { replacing = clicked == replace; });
    box->exec();
    return replacing;
}

// The copy's path, or none when the name would land anywhere but directly in the folder.
std::optional<QString> targetIn(const QString& folder, const QString& name)
{
    const QFileInfo target(QDir(folder).filePath(name));
    if (target.absolutePath() != QFileInfo(folder).absoluteFilePath() || target.fileName() != name)
        return std::nullopt;
    return target.absoluteFilePath();
}

}  // namespace

QList<StillsExporter::Copy> StillsExporter::plan(const QList<ProjectPhoto>& photos, const QString& listingName)
{
    QString base = AppPaths::safeFileComponent(listingName);
    if (base.isEmpty())
        base = QStringLiteral("Photo");
    const bool taggedNaming = std::ranges::any_of(photos, [](const ProjectPhoto& item) {
        return exported(item) && countedTag(item).has_value();
    });

    QList<Copy> copies;
    int number = 0;
    for (const ProjectPhoto& item : photos) {
        if (!exported(item))
            continue;
        ++number;
        QString ext = QFileInfo(item.path).suffix();
        if (ext.isEmpty())
            ext = QStringLiteral("jpg");
        const std::optional<MediaTag> tag = countedTag(item);
        const QString name = taggedNaming
                                 ? ListingTagWriter::deliveryName(number, tag, base, ext)
                                 : QStringLiteral("%1 — %2.%3").arg(base).arg(number, 2, 10, QLatin1Char('0')).arg(ext);
        copies.append({item.path, name, tag});
    }
    return copies;
}

StillsExporter::Outcome StillsExporter::copy(const QList<Copy>& copies, const QString& folder, std::stop_token stop,
                                             const Progress& progress)
{
    Outcome outcome;
    const int total = int(copies.size());
    for (int i = 0; i < total; ++i) {
        if (stop.stop_requested()) {
            outcome.cancelled = true;
            break;
        }
        const Copy& copy = copies[i];
        const std::optional<QString> target = targetIn(folder, copy.name);
        bool done = false;
        if (target) {
            if (copy.tag && ListingTagWriter::embed(*copy.tag, copy.source, *target)) {
                done = true;
            } else {
                const auto copied = AtomicFile::copy(copy.source, *target, {}, stop);
                if (!copied && copied.error().isCancelled()) {
                    outcome.cancelled = true;
                    break;
                }
                done = copied.has_value();
                // The copy could not carry the tag inside it, so it goes beside it.
                if (done && copy.tag)
                    ListingTagWriter::writeSidecar(*copy.tag, *target);
            }
        }
        ++(done ? outcome.copied : outcome.missing);
        if (progress)
            progress(i + 1, total);
    }
    return outcome;
}

int StillsExporter::existing(const QList<Copy>& copies, const QString& folder)
{
    return int(std::ranges::count_if(copies, [&](const Copy& copy) {
        const std::optional<QString> target = targetIn(folder, copy.name);
        return target && QFileInfo::exists(*target);
    }));
}

QString StillsExporter::exportMessage(int copied, int missing, const QString& folder)
{
    QString text = QStringLiteral("Exported %1 photo%2 to “%3”")
                       .arg(copied)
                       .arg(copied == 1 ? QString() : QStringLiteral("s"))
                       .arg(QFileInfo(folder).fileName());
    if (missing > 0)
        text += QStringLiteral(" · %1 couldn’t be read").arg(missing);
    return text;
}

StillsExporter::StillsExporter(QWidget* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_pickFolder(&pickFolder)
    , m_askReplace(&askReplace)
    , m_reveal([](const QString& folder) { FileViewer::reveal(folder); })
{
}

StillsExporter::~StillsExporter()
{
    m_task.cancel();
    delete m_progress.data();
}

void StillsExporter::exportStills(const Project& listing)
{
    if (isRunning())
        return;
    const QString folder = m_pickFolder(m_window);
    if (!folder.isEmpty())
        exportTo(listing.photos, listing.name, folder);
}

void StillsExporter::exportTo(const QList<ProjectPhoto>& photos, const QString& listingName, const QString& folder)
{
    if (isRunning())
        return;
    const QList<Copy> copies = plan(photos, listingName);
    const int replacing = existing(copies, folder);
    if (replacing > 0 && !m_askReplace(m_window, replacing, folder))
        return;

    auto* dialog = WorkProgress::open(m_window, QStringLiteral("Exporting photos…"), int(copies.size()));
    m_progress = dialog;
    QPointer<QProgressDialog> guard(dialog);
    ProgressRelay relay(dialog, [guard](int done, int total) {
        guard->setMaximum(total);
        guard->setValue(done);
        guard->setLabelText(QStringLiteral("Exporting %1 of %2 photos…").arg(done).arg(total));
    });
    const auto work = [copies, folder, relay](std::stop_token stop) {
        return StillsExporter::copy(copies, folder, stop, relay);
    };
    m_task = Tasks::shared().run(work, this, [this, guard, folder](const Outcome& outcome) {
        const bool cancelled = outcome.cancelled || !guard || guard->wasCanceled();
        delete guard.data();
        // Copies already made stay, each whole; a stop is no result to tell.
        if (cancelled)
            return;
        if (outcome.copied > 0)
            m_reveal(folder);
        emit finished(exportMessage(outcome.copied, outcome.missing, folder));
    });
    connect(dialog, &QProgressDialog::canceled, this, [this] { m_task.cancel(); });
}
