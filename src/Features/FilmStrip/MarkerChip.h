#pragma once

#include "Features/FilmStrip/FilmTileBase.h"

#include <QColor>
#include <QString>

// A marker tile standing between the shots: the intro card or the start of a narration track.
// An icon over a short upper-case title, in the marker's colour, inside a dashed frame.
class MarkerChip : public FilmTileBase {
    Q_OBJECT
public:
    static constexpr QSize chipSize{58, 66};

    MarkerChip(const QUuid& sentinel, QWidget* parent = nullptr);

    void present(const QString& icon, const QString& title, const QColor& tint);
    const QString& icon() const { return m_icon; }
    const QString& title() const { return m_title; }
    QSize sizeHint() const override { return chipSize; }

    static QColor introColor();
    static QColor narrationColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QString m_title;
    QColor m_tint;
};
