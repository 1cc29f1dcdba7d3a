#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// A small window-modal sheet that asks for one name: a title, a field with a prompt as its
// placeholder, an optional message line under the title, Save (Return) and Cancel (Escape). Save
// keeps the text without the spaces around it and hands it over; with nothing left it does
// nothing and the sheet stays.
class NameInputSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int fieldWidth = 300;

    NameInputSheet(const QString& title, const QString& prompt, const QString& defaultName,
                   std::function<void(const QString&)> onSave, QWidget* parent = nullptr);

    // Every kind of space (the no-break and typographic ones a paste brings too) and tabs at both
    // ends removed; line breaks stay.
    static QString trimmed(const QString& text);

    // A line of plain text between the title and the field; empty hides it.
    void setMessage(const QString& message);
    QLabel* messageLabel() const { return m_message; }

    QLineEdit* field() const { return m_field; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void save();

private:
    std::function<void(const QString&)> m_onSave;
    QLineEdit* m_field;
    QLabel* m_message;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
