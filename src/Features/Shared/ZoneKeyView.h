#pragma once

#include "Models/Listing/ReferenceCard.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

// The compact zone key: every zone as a solid chip in rows of their own, then side by side the
// variant zones in gold outline and the sub-codes in outline, each half wrapping on its own;
// every chip is followed by its short name.
class ZoneKeyView : public QWidget {
    Q_OBJECT
public:
    explicit ZoneKeyView(QWidget* parent = nullptr);

    // The first part of a meaning, before any "·", trimmed.
    static QString shortName(const QString& meaning);
    // The teal of zone chips and of the camera-card code badges.
    static QColor zoneTint();

    // Where the chip of this code and its name lie at this width; empty for an unknown code.
    QRectF itemRect(const QString& code, int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Item {
        ReferenceCard::CodeEntry entry;
        bool filled = false;
        QColor tint;
        QRectF rect;       // the chip and its name, placed
        qreal chipWidth = 0;
        qreal columnRight = 0;  // where its table's rows end: a longer name is cut short there
    };
    // The items placed in rows inside width; answers the height used.
    qreal layout(qreal width, QList<Item>* placed) const;
};
