#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Platform/Clock.h"
#include "Platform/Tasks.h"
#include "Services/Composition/Job/CoverRequest.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class ListingEditor;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
struct Project;

// The editor's Thumbnail tab: which formats get a cover, the shared cover settings (look,
// headline with its fair-housing warning, agent photo, up to three heroes), live previews drawn
// on a worker, and the two render-now buttons. Its state lives on the main thread and goes with
// the widget; a run already started still finishes and writes its files.
class CoversTab : public QWidget {
    Q_OBJECT
public:
    static constexpr Clock::Duration previewDelay{250};

    CoversTab(ListingEditor& editor, std::shared_ptr<Clock> clock, Tasks& tasks, QWidget* parent = nullptr);
    ~CoversTab() override;

    static QWidget* make(ListingEditor& editor);

    QCheckBox* formatSwitch(RenderFormat format) const;
    QCheckBox* agentSwitch() const { return m_agent; }
    QComboBox* lookPicker() const { return m_look; }
    QLineEdit* headlineField() const { return m_headline; }
    QLabel* headlineWarning() const { return m_warning; }
    QLabel* noCoversText() const { return m_noCovers; }
    QWidget* settingsBody() const { return m_body; }
    QPushButton* importButton() const { return m_import; }
    QLabel* fullNote() const { return m_full; }
    QLabel* statusLine() const { return m_status; }
    bool statusIsError() const { return m_statusIsError; }
    QLabel* heroHint() const { return m_hint; }
    QList<QWidget*> heroChips() const { return m_chips; }
    QLabel* noPreviewText() const { return m_noPreview; }
    QList<QWidget*> previewTiles() const { return m_previewTiles; }
    const QList<std::pair<RenderFormat, QImage>>& previews() const { return m_previews; }
    QPushButton* renderButton() const { return m_render; }
    QPushButton* testSetButton() const { return m_testSet; }
    QPushButton* revealButton() const { return m_reveal; }
    const QStringList& renderedFiles() const { return m_rendered; }
    bool isRendering() const { return m_rendering; }

    // A photo from outside the listing becomes the next hero, while fewer than three are set.
    void importPhoto(const QString& path);
    // The import dialog's filter: every still the program can read.
    static QString importNameFilter();
    void removeHero(int index);
    void moveHero(int index, int by);
    void renderNow(bool testSet);
    // Opens the large view of a preview; answers the sheet.
    QWidget* inspectPreview(int index);

public slots:
    void refresh();

signals:
    void previewsChanged();
    void heroesLoaded();
    void renderFinished();

private:
    void build();
    void writeConfig(const std::function<void(ThumbnailConfig&)>& change);
    void setWants(RenderFormat format, bool wanted);
    void loadHeroes();
    void keepHero(const QUuid& id, CoverCandidate candidate);
    void schedulePreview(bool debounce);
    void rebuildChips(const Project& project);
    void rebuildPreviews();
    void setStatus(const std::optional<QString>& text, bool isError);
    void openImportDialog();
    void updateButtons(const Project& project);

    ListingEditor& m_editor;
    std::shared_ptr<Clock> m_clock;
    Tasks& m_tasks;

    QCheckBox* m_wide = nullptr;
    QCheckBox* m_tall = nullptr;
    QCheckBox* m_agent = nullptr;
    QComboBox* m_look = nullptr;
    QLabel* m_noCovers = nullptr;
    QWidget* m_body = nullptr;
    QLineEdit* m_headline = nullptr;
    QLabel* m_warning = nullptr;
    QPushButton* m_import = nullptr;
    QLabel* m_full = nullptr;
    QLabel* m_status = nullptr;
    QHBoxLayout* m_strip = nullptr;
    QLabel* m_hint = nullptr;
    QVBoxLayout* m_previewColumn = nullptr;
    QLabel* m_noPreview = nullptr;
    QPushButton* m_render = nullptr;
    QPushButton* m_testSet = nullptr;
    QPushButton* m_reveal = nullptr;
    QList<QWidget*> m_chips;
    QList<QWidget*> m_previewTiles;
    QList<QWidget*> m_previewEntries;

    QList<QUuid> m_heroIDs;
    // Prepared pictures by hero id, added or replaced, never removed, for the tab's life.
    QHash<QUuid, CoverCandidate> m_heroCandidates;
    QHash<QUuid, QImage> m_heroImages;
    QList<std::pair<RenderFormat, QImage>> m_previews;
    TaskHandle m_heroTask;
    TaskHandle m_previewTask;
    quint64 m_previewGeneration = 0;
    bool m_rendering = false;
    bool m_statusIsError = false;
    QStringList m_rendered;
};
