#pragma once

#include "Services/Geocoding/Geocoder.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class AddressCompleter;
class QAbstractButton;
class QFrame;

// The property address, typed or picked from suggestions. While it has focus it lists up to five
// completions of what was typed under itself, from the geocoder; a click on one writes it, tells
// `picked` and moves the focus on. Typing tells nothing beyond the line edit's own signals.
// Main thread.
class AddressField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int maxSuggestions = 5;

    // With the application's standard geocoder, when it has one.
    explicit AddressField(QWidget* parent = nullptr);
    explicit AddressField(std::shared_ptr<const Geocoder> geocoder, QWidget* parent = nullptr);
    ~AddressField() override;

    // Takes a suggestion: "<title>, <subtitle>" with an empty part left out, and the country
    // dropped from the end when it is the United States.
    void pick(const QString& title, const QString& subtitle);

    // The text a suggestion is written as.
    static QString pickedText(const QString& title, const QString& subtitle);
    // The street of an address: the text before its first comma, trimmed.
    static QString streetPart(const QString& address);

    AddressCompleter* completer() const { return m_completer; }
    // Shown while the field has focus and there are completions; null until first needed.
    QFrame* suggestionBox() const { return m_box; }
    bool isShowingSuggestions() const;
    QList<QAbstractButton*> suggestionRows() const;

signals:
    void picked(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void textChangedTo(const QString& text);
    void refreshBox();
    void placeBox();

    AddressCompleter* m_completer;
    QPointer<QFrame> m_box;
    // Set by a pick that changes the text: that change is not asked about.
    bool m_suppress = false;
};
