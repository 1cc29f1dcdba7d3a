#pragma once

#include "Features/Branding/BrandEditorKit.h"
#include "Features/Branding/BrandRecord.h"

#include <QWidget>

class BrandForm;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The detail pane of a selected compliance body: a reference notebook of what the body
// requires, bound straight to the store's record and enforcing nothing. Disclosure rows are
// bound by id. Built afresh for each body. Main thread.
class ComplianceBodyEditor : public QWidget {
    Q_OBJECT
public:
    ComplianceBodyEditor(ProjectStore& store, QUuid id, BrandEditorKit kit, QWidget* parent = nullptr);

    BrandForm* form() const { return m_form; }
    QPushButton* addDisclosureButton() const { return m_add; }
    QLabel* emptyHint() const { return m_hint; }
    // The rows on show, in list order.
    QList<QWidget*> disclosureRows() const { return m_rows; }

    void refresh();

private:
    void rebuildRows();
    QWidget* makeRow(const QUuid& disclosureId);

    BrandRecord<ComplianceBody> m_record;
    BrandEditorKit m_kit;
    BrandForm* m_form;
    QLabel* m_hint = nullptr;
    QPushButton* m_add = nullptr;
    QVBoxLayout* m_rowColumn = nullptr;
    QList<QWidget*> m_rows;
    QList<QUuid> m_rowIds;
    QList<std::function<void()>> m_rowRefreshers;
};
