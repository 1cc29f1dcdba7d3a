#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/LanguageModel/ClaudeConnection.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class CaptionRowView;
class ListingEditor;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct Project;

// The Captions tab of the cut being edited: the caption style, "Suggest with AI" and "Clear All"
// with their status line, and one row per listed shot. Edits write at once through the editor,
// each finding its item by id. A suggestion runs on a worker; its reply lands on the listing by
// id when it comes, whether or not the tab is still shown, and each answered call books one
// estimated "Captions" entry. Main thread.
class CaptionsPanel : public QWidget {
    Q_OBJECT
public:
    // How a suggestion reaches the hosted model; the application's own by default.
    struct Provider {
        std::function<ClaudeConnection()> connection;
        std::function<bool()> switchedOn;  // the Anthropic provider's switch; asked on the worker
    };

    CaptionsPanel(ListingEditor& editor, Provider provider = {}, QWidget* parent = nullptr);
    static QWidget* make(ListingEditor& editor) { return new CaptionsPanel(editor); }

    RenderFormat format() const { return m_format; }
    QComboBox* stylePicker() const { return m_style; }
    QPushButton* suggestButton() const { return m_suggest; }
    QPushButton* clearAllButton() const { return m_clearAll; }
    QLabel* status() const { return m_status; }
    bool statusIsError() const { return m_statusIsError; }
    bool isSuggesting() const { return m_suggesting; }
    QLabel* rowsTitle() const { return m_rowsTitle; }
    QLabel* emptyNote() const { return m_empty; }
    QList<CaptionRowView*> rows() const { return m_rows; }

public slots:
    void refresh();
    void suggest();
    // After the confirmation: every item loses the family's captions.
    void clearAll();
    void swapCaptions(const QUuid& source, const QUuid& target);

private:
    void setStatus(const QString& text, bool error);
    void confirmClearAll();
    void rebuildRows(const Project& project);

    ListingEditor& m_editor;
    Provider m_provider;
    RenderFormat m_format;
    QComboBox* m_style;
    QLabel* m_styleHelp;
    QPushButton* m_suggest;
    QPushButton* m_clearAll;
    QLabel* m_status;
    QLabel* m_rowsTitle;
    QLabel* m_empty;
    QVBoxLayout* m_rowsBox;
    QList<CaptionRowView*> m_rows;
    QList<std::pair<qsizetype, bool>> m_builtRows;
    QList<QUuid> m_builtIDs;
    bool m_statusIsError = false;
    bool m_suggesting = false;
};
