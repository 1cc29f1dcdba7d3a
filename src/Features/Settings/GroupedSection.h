#pragma once

#include <QString>
#include <QWidget>

class QFormLayout;
class QLabel;

// One section of a settings tab in the grouped form look: a header over a rounded card of
// labelled rows, and an optional caption under it. Every text shows as plain text. Main thread.
class GroupedSection : public QWidget {
    Q_OBJECT

public:
    // An empty header shows none.
    explicit GroupedSection(const QString& header, const QString& footer = {}, QWidget* parent = nullptr);

    // A row with a leading label (the field's title) and the field; the field's accessible
    // name is the label's text.
    void addRow(const QString& label, QWidget* field);
    // A row across the whole card.
    void addRow(QWidget* wide);
    // Shows or hides the row that holds this widget, label included.
    void setRowVisible(QWidget* field, bool visible);
    bool isRowVisible(QWidget* field) const;

    QLabel* footer() const { return m_footer; }

    // A wrapping plain-text line in the caption font; `strength` is the text tone.
    static QLabel* caption(const QString& text, double strength);

private:
    QFormLayout* m_form = nullptr;
    QLabel* m_footer = nullptr;
};
