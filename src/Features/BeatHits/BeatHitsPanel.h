#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class ListingEditor;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;
struct Project;

// The inspector's Hits panel: the Ririv film's beat hits, shown read-only with their source note
// while automatic, or edited in place while custom (retype, add, remove, drag to reorder). Every
// edit is one write of the listing through the editor; the panel follows the listing on the
// editor's refresh, rebuilding its rows only when their number or the mode changed, so typing
// keeps its field. Main thread.
class BeatHitsPanel : public QWidget {
    Q_OBJECT
public:
    explicit BeatHitsPanel(ListingEditor& editor, QWidget* parent = nullptr);
    static QWidget* make(ListingEditor& editor) { return new BeatHitsPanel(editor); }

    QLabel* sequenceTitle() const { return m_title; }
    QPushButton* modeButton() const { return m_mode; }
    QLabel* footer() const { return m_footer; }
    QListWidget* list() const { return m_list; }
    QPushButton* addButton() const { return m_add; }
    QLabel* counter() const { return m_counter; }
    // The badge shown on a row, empty for none.
    QString badgeOf(int row) const;

public slots:
    void refresh();

private:
    QString agentName() const;
    void write(const std::function<void(Project&)>& change);
    void rebuildRows(const Project& project, const QStringList& hits, bool custom);
    QWidget* rowWidget(int row, const QString& text, qsizetype count, bool custom);

    ListingEditor& m_editor;
    QLabel* m_title;
    QPushButton* m_mode;
    QListWidget* m_list;
    QWidget* m_addRow;
    QPushButton* m_add;
    QLabel* m_counter;
    QLabel* m_footer;
    QStringList m_builtHits;
    bool m_builtCustom = false;
    bool m_built = false;
};
