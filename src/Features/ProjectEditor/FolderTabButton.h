#pragma once

#include "Features/Shared/InspectorTab.h"

#include <QAbstractButton>

// One folder tab of the inspector: the tab's symbol, filled when chosen, with a dot in its corner
// when the tab's panel holds the user's settings. Announced by its label, plus ", configured".
class FolderTabButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        bool selected = false;
        bool configured = false;
        QColor accent;  // the chosen tab's symbol and every dot
        QColor fill;    // the chosen tab's background

        bool operator==(const Look&) const = default;
    };

    explicit FolderTabButton(InspectorTab tab, QWidget* parent = nullptr);

    InspectorTab tab() const { return m_tab; }
    const Look& look() const { return m_look; }
    void setLook(const Look& look);

    QSize sizeHint() const override { return {34, 34}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InspectorTab m_tab;
    Look m_look;
};
