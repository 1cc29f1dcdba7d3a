#pragma once

#include "Models/Listing/ReferenceCard.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

// The compact zone key: every zone as a solid chip, the variant zones in gold outline and the
// sub-codes in outline, each followed by its short name, in rows that wrap to the width.
class ZoneKeyView : public QWidget {
    Q_OBJECT
public:
    explicit ZoneKeyView(QWidget* parent = nullptr);

    // The first part of a meaning, before any "·", trimmed.
    static QString shortName(const QString& meaning);
    // The teal of zone chips and of the camera-card code badges.
    static QColor zoneTint();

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
    };
    // The items placed in rows inside width; answers the height used.
    qreal layout(qreal width, QList<Item>* placed) const;
};
