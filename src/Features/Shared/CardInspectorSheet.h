#pragma once

#include "Features/Shared/CardClock.h"
#include "Services/Composition/Cards/CardAnimation.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class QCheckBox;
class QLabel;
class QSlider;

// A card shown large: looping on its own, or, with "Animate" off, held at a time the user
// scrubs to (the card's end at first). It only shows the card; nothing is written.
class CardInspectorSheet : public QDialog {
    Q_OBJECT
public:
    CardInspectorSheet(const BrandedCards::Spec& spec, double aspect, double cardDuration, QWidget* parent = nullptr,
                       CardClock::Source clock = CardClock::wall());
    ~CardInspectorSheet() override;

    QCheckBox* animateSwitch() const { return m_animate; }
    QSlider* scrubSlider() const { return m_slider; }
    double scrub() const { return m_scrub; }
    bool isLooping() const { return m_timer.isActive(); }
    // What the card area shows now.
    QImage shownFrame() const { return m_shown; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();
    void showFrameAt(double seconds);

    std::unique_ptr<BrandedCards::FrameSource> m_frames;
    double m_cardDuration;
    CardClock::Source m_clock;
    QCheckBox* m_animate;
    QLabel* m_card;
    QWidget* m_scrubRow;
    QSlider* m_slider;
    QLabel* m_readout;
    QTimer m_timer;
    double m_scrub = 0;
    QImage m_shown;
    QSize m_area;
};
