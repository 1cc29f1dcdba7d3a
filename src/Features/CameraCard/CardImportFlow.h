#pragma once

#include "Features/Shared/CardImport.h"
#include "Platform/Media/MediaVolumes.h"
#include "Platform/Tasks.h"
#include "Services/Library/ImportReport.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CardImportSheet;
class Clock;
class ListingLibrary;
class ProjectStore;
class QProgressDialog;
class QWidget;
struct CardScan;

// Bringing a camera card (or any folder of clips) into the library as new listings.
class CardImportFlow : public CardImport {
    Q_OBJECT
public:
    CardImportFlow(ProjectStore& store, ListingLibrary& library, QWidget* window, QObject* parent = nullptr);
    ~CardImportFlow() override;

    // The folder dialog: given where it opens and what it tells the user, the folder chosen.
    using FolderPicker = std::function<std::optional<QString>(const QString& startFolder, const QString& message)>;

    // Volumes and the folder dialog are injectable for tests; so is the clock of the copy watch.
    void setVolumes(std::function<QList<MountedVolume>()> volumes) { m_volumes = std::move(volumes); }
    void setFolderPicker(FolderPicker picker) { m_picker = std::move(picker); }
    void setClock(std::shared_ptr<Clock> clock) { m_clock = std::move(clock); }

    void importFromCard() override;

    // The open board, if any, and whether a card is being read.
    CardImportSheet* sheet() const;
    bool isScanning() const { return m_scan.isValid() && !m_scanDone; }
    // Stops reading the card; nothing opens.
    void cancelScan();

private:
    std::optional<QString> pickFolder(const QString& startFolder, const QString& message) const;
    void scanned(CardScan scan, bool cancelled, bool holdsAccess);
    void setScanProgress(int done, int total);

    ProjectStore& m_store;
    ListingLibrary& m_library;
    QWidget* m_window;
    std::function<QList<MountedVolume>()> m_volumes;
    FolderPicker m_picker;
    std::shared_ptr<Clock> m_clock;
    TaskHandle m_scan;
    bool m_scanDone = true;
    bool m_scanCancelled = false;
    QPointer<QProgressDialog> m_scanProgress;
    QPointer<CardImportSheet> m_sheet;
};
