#pragma once

#include <QLineEdit>
#include <QString>

// The property address, typed or picked from suggestions. Picking writes the suggestion's text
// and tells `picked`; typing tells nothing beyond the line edit's own signals.
class AddressField : public QLineEdit {
    Q_OBJECT
public:
    explicit AddressField(QWidget* parent = nullptr);

    // Takes a suggestion: "<title>, <subtitle>" with an empty part left out, and the country
    // dropped from the end when it is the United States.
    void pick(const QString& title, const QString& subtitle);

    // The text a suggestion is written as.
    static QString pickedText(const QString& title, const QString& subtitle);
    // The street of an address: the text before its first comma, trimmed.
    static QString streetPart(const QString& address);

signals:
    void picked(const QString& text);
};
