#pragma once

#include "Features/Shared/CardClock.h"
#include "Features/Shared/CardInspectorSheet.h"
#include "Services/Composition/Cards/BrandedCards.h"

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

// A small card looping in the inspector: redrawn at most 15 times a second and only while it is
// on screen, shown whole at the canvas's shape and at most 320 px high. A click opens the card
// inspector on the card on show.
class CardPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int framesPerSecond = 15;
    static constexpr int mostHeight = 320;

    explicit CardPreview(QSize canvas, QWidget* parent = nullptr, CardClock::Source clock = CardClock::wall());
    ~CardPreview() override;

    void setClock(CardClock::Source clock);
    QSize canvas() const { return m_canvas; }
    bool isLooping() const { return m_timer.isActive(); }
    // The frame at the clock's reading now, as it is drawn next.
    QImage frameNow();
    CardInspectorSheet* inspector() const { return m_inspector; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    struct Shown {
        QImage frame;
        BrandedCards::Spec spec;  // the card a click inspects
        double cardDuration = 0;
    };
    virtual Shown frameAt(double clockSeconds) = 0;
    // The view came on screen or left it: what it loaded starts afresh each time.
    virtual void cameOnScreen() {}
    virtual void leftScreen() {}
    void setCanvas(QSize canvas);
    double now() const { return m_clock(); }

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect frameRect() const;

    QSize m_canvas;
    CardClock::Source m_clock;
    QTimer m_timer;
    Shown m_last;
    QPointer<CardInspectorSheet> m_inspector;
};
