#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

// A small window-modal sheet that asks for one name: a title, a field with a prompt as its
// placeholder, Save (Return) and Cancel (Escape). Save keeps the text without the spaces and
// tabs around it and hands it over; with nothing left it does nothing and the sheet stays.
class NameInputSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int fieldWidth = 300;

    NameInputSheet(const QString& title, const QString& prompt, const QString& defaultName,
                   std::function<void(const QString&)> onSave, QWidget* parent = nullptr);

    // Spaces and tabs at both ends removed; line breaks and other white space stay.
    static QString trimmed(const QString& text);

    QLineEdit* field() const { return m_field; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void save();

private:
    std::function<void(const QString&)> m_onSave;
    QLineEdit* m_field;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
