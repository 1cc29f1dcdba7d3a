#pragma once

#include "Services/Geocoding/Geocoder.h"

#include <QAbstractButton>

// One completion in the address field's list: the street line, and the place below it in a
// smaller, dimmer type when there is one. The whole row takes the click; it never takes focus,
// so the field keeps it.
class AddressSuggestionRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit AddressSuggestionRow(const AddressSuggestion& suggestion, QWidget* parent = nullptr);

    const AddressSuggestion& suggestion() const { return m_suggestion; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    AddressSuggestion m_suggestion;
    bool m_hovered = false;
};
