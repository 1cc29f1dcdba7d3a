#pragma once

#include "Features/CameraCard/CardBoard.h"
#include "Features/CameraCard/CardCopyCheck.h"
#include "Features/CameraCard/CardScan.h"
#include "Platform/Tasks.h"
#include "Services/Library/ImportReport.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class CardGroupSection;
class CardThumbnails;
class CardTile;
class Clock;
class ListingLibrary;
class ProjectStore;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class ZoneKeyView;

// The camera-card board: the user splits the card's shots into listings, names and tags them and
// leaves some on the card; the import makes one listing per group, copies its media into the
// library and then compares every kept card file with its copy before calling the card safe to
// format. Closing early hands the reports over all the same, lets the copies go on, and never
// calls the card safe.
class CardImportSheet : public QDialog {
    Q_OBJECT
public:
    CardImportSheet(CardScan scan, ProjectStore& store, ListingLibrary& library, std::shared_ptr<Clock> clock,
                    QWidget* parent = nullptr);
    ~CardImportSheet() override;

    const CardBoard& board() const { return m_board; }
    const CardScan& scan() const { return m_scan; }
    const QList<ImportReport>& reports() const { return m_reports; }
    const QList<CardCopyCheck::Original>& originals() const { return m_originals; }
    const QHash<QString, QImage>& thumbs() const { return m_thumbs; }
    const QList<CardGroupSection*>& sections() const { return m_sections; }
    CardTile* tile(const QString& url) const;

    QString stageLine() const;
    QString importTitle() const;
    // "3 of 10 files copied" while copying or verifying; empty otherwise.
    QString progressText() const;
    QPushButton* importButton() const { return m_import; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* doneButton() const { return m_done; }
    QPushButton* closeKeepingButton() const { return m_closeKeeping; }
    QAbstractButton* countButton(std::optional<int> count) const;

    // The menu of one shot's tile; the caller shows and deletes it.
    QMenu* tileMenu(const QString& url);

public slots:
    void importGroups();
    void setListingCount(std::optional<int> count);
    void select(const QString& url, Qt::KeyboardModifiers modifiers);
    // "Done" and "Close (keeping the card)": closes and hands the reports over.
    void handOver();

signals:
    // The import's reports, once, when the sheet closes after an import.
    void handedOver(const QList<ImportReport>& reports);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeCurationControls();
    QWidget* makeFooter();
    void rebuildBoard();
    void refresh();
    void setStage(CardStage stage);
    void checkCopies();
    void startCopyTicker();
    void startCheck();
    void setProgress(int done, int total);
    // Ends the thumbnails, the watcher and the check; nothing reaches the sheet afterwards.
    void stopWork();

    CardScan m_scan;
    ProjectStore& m_store;
    ListingLibrary& m_library;
    std::shared_ptr<Clock> m_clock;
    CardBoard m_board;
    QHash<QString, QImage> m_thumbs;
    QList<ImportReport> m_reports;
    QList<CardCopyCheck::Original> m_originals;
    bool m_imported = false;
    bool m_closed = false;
    int m_progressDone = 0;
    int m_progressTotal = 0;

    CardThumbnails* m_thumbnails = nullptr;
    TaskHandle m_ticker;
    TaskHandle m_check;
    QMetaObject::Connection m_watch;

    QLabel* m_stageIcon = nullptr;
    QLabel* m_stageText = nullptr;
    QWidget* m_curation = nullptr;
    QButtonGroup* m_counts = nullptr;
    QVBoxLayout* m_boardColumn = nullptr;
    QList<CardGroupSection*> m_sections;
    QLabel* m_note = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_done = nullptr;
    QPushButton* m_closeKeeping = nullptr;
};
