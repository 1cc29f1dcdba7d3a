#pragma once

#include "Features/Shared/CardPreview.h"

#include <memory>

// One titled card of a branding editor's preview column: a 16:9 card looping its first three
// seconds in phase with the clock, at most 15 frames a second and only while shown; a click
// opens the card inspector. The editor hands it a new card whenever the record changes.
// Main thread.
class BrandCardTile : public CardPreview {
    Q_OBJECT
public:
    static constexpr double loopSeconds = 3;
    static constexpr QSize canvasSize{560, 315};

    explicit BrandCardTile(const QString& title, QWidget* parent = nullptr, CardClock::Source clock = CardClock::wall());

    void setSpec(const BrandedCards::Spec& spec);
    const BrandedCards::Spec& spec() const { return m_spec; }

protected:
    Shown frameAt(double clockSeconds) override;

private:
    BrandedCards::Spec m_spec;
    std::unique_ptr<BrandedCards::FrameSource> m_source;
};
