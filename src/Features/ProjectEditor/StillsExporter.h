#pragma once

#include "Models/Listing/MediaTag.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Platform/Tasks.h"
#include "Services/Composition/ClipPromotion/StillExport.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

struct Project;

// Copies a listing's still photos into a folder the user picks, named after the listing in
// master order, with each still's shot tag stamped into its copy. The copies are made on a
// worker while a window-modal progress tells files done of total; Cancel stops before the next
// file. Files already in the folder are replaced only after one question naming how many.
// Stills captured from AI clips go too, with the disclosure note beside them.
class StillsExporter : public QObject {
    Q_OBJECT
public:
    using Copy = ClipPromoter::StillCopy;
    using Outcome = ClipPromoter::StillCopyResult;

    using FolderPicker = std::function<QString(QWidget* parent)>;
    // Answers whether `count` files in the folder may be replaced.
    using ReplaceQuestion = std::function<bool(QWidget* parent, int count, const QString& folder)>;
    using Revealer = std::function<void(const QString& folder)>;
    using Progress = std::function<void(int done, int total)>;

    // The copies of a listing's media, in order: videos are passed over, every still gets the
    // next number. File names never climb out of the folder.
    static QList<Copy> plan(const QList<ProjectPhoto>& photos, const QString& listingName);
    // Copies into the folder, each file atomically; a failed copy is counted and the next goes on.
    // Stills captured from AI clips leave the disclosure note, naming the listing, beside them.
    static Outcome copy(const QList<Copy>& copies, const QString& listingName, const QString& folder,
                        std::stop_token stop = {}, const Progress& progress = {});
    // How many of the copies would replace a file already in the folder.
    static int existing(const QList<Copy>& copies, const QString& folder);
    // "Exported 3 photos to “Folder”", with " · 1 couldn’t be read" when some failed, and the
    // note's failure when it was due and could not be written.
    static QString exportMessage(int copied, int missing, const QString& folder, bool noteFailed = false);

    // `window` parents the panel, the question and the progress.
    explicit StillsExporter(QWidget* window, QObject* parent = nullptr);
    ~StillsExporter() override;

    // Replaced in tests.
    void setFolderPicker(FolderPicker picker) { m_pickFolder = std::move(picker); }
    void setReplaceQuestion(ReplaceQuestion question) { m_askReplace = std::move(question); }
    void setRevealer(Revealer reveal) { m_reveal = std::move(reveal); }

    // Asks for a folder, then exports there; a cancelled panel changes nothing.
    void exportStills(const Project& listing);
    void exportTo(const QList<ProjectPhoto>& photos, const QString& listingName, const QString& folder);

    bool isRunning() const { return m_task.isValid() && !m_task.isFinished(); }
    QProgressDialog* progress() const { return m_progress; }

signals:
    // Once per export that ran to its end; plain text.
    void finished(const QString& message);

private:
    QWidget* m_window;
    FolderPicker m_pickFolder;
    ReplaceQuestion m_askReplace;
    Revealer m_reveal;
    TaskHandle m_task;
    QPointer<QProgressDialog> m_progress;
};
