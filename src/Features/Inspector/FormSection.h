#pragma once

#include <QString>
#include <QWidget>

class QFormLayout;
class QLabel;

// One section of an inspector panel's grouped form: its title over a rounded group of rows, and
// under it a help text in the caption size and the secondary colour, wrapped onto as many lines
// as it needs. Texts passed here are the panel's own: in them, text between double asterisks
// shows bold. Values taken from a listing or a profile never go through here but into the rows'
// own plain-text widgets.
class FormSection : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(const QString& title, QWidget* parent = nullptr);

    // A row with its label on the leading side.
    void addRow(const QString& label, QWidget* field);
    // A row across the whole width.
    void addRow(QWidget* row);
    void setFooter(const QString& text);

    QLabel* titleLabel() const { return m_title; }
    QLabel* footer() const { return m_footer; }
    QFormLayout* form() const { return m_form; }

    // The panel's own text with **bold** spans as rich text, everything else escaped.
    static QString inlineMarkdown(const QString& text);

private:
    QLabel* m_title;
    QWidget* m_group;
    QFormLayout* m_form;
    QLabel* m_footer;
};
