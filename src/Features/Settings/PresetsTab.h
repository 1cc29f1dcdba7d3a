#pragma once

#include "Features/Settings/SettingsContext.h"

#include <QLocale>
#include <QUuid>
#include <QWidget>

class GroupedSection;
class QLabel;
class QToolButton;

// The settings window's "Presets" tab: the style presets saved from listings, one row each in
// the store's order, each with a delete button that removes that preset at once. It follows the
// store's list while it is open. Main thread.
class PresetsTab : public QWidget {
    Q_OBJECT

public:
    explicit PresetsTab(const SettingsContext& context, QWidget* parent = nullptr);

    QLabel* emptyNote() const { return m_empty; }
    // The rows now shown, in order; each row's accessible name is its preset's name.
    QList<QWidget*> rows() const { return m_rows; }
    // The delete button of a row.
    static QToolButton* deleteButton(QWidget* row);

private:
    void rebuild();
    void remove(const QUuid& id);

    ProjectStore& m_store;
    QLocale m_locale;
    GroupedSection* m_section = nullptr;
    QLabel* m_empty = nullptr;
    QList<QWidget*> m_rows;
};
