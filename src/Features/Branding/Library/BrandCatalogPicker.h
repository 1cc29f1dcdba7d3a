#pragma once

#include <QDialog>
#include <QUuid>

class ProjectStore;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QPushButton;

// "Add from Built-in Library": searches the built-in catalog and copies one row into the store
// under a new id, reports that id through added() and closes. "Done" and Escape close without
// adding. Rows the store already holds (by name, ignoring case) read "Added". Shown window-modal.
// Main thread.
class BrandCatalogPicker : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize sheetSize{560, 620};

    explicit BrandCatalogPicker(ProjectStore& store, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    // The rows as they are shown: plain child widgets, so every "Add" is on the accessibility bus.
    QWidget* rows() const { return m_rows; }
    QPushButton* doneButton() const { return m_done; }
    // The row's "Add" button, or null when the row is not shown or reads "Added".
    QPushButton* addButton(const QString& title) const;

signals:
    void added(const QUuid& id);

private:
    void rebuild();
    void addSectionHeader(const QString& title);
    void addRow(const QString& title, const QString& subtitle, bool isAdded, std::function<QUuid()> add);
    void addHint();

    ProjectStore& m_store;
    QLineEdit* m_search;
    QScrollArea* m_scroll;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QPushButton* m_done;
    bool m_closing = false;  // the store's change signal must not rebuild the row being clicked
};
