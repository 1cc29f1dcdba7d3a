#pragma once

#include "Features/Shared/CardPreview.h"
#include "Features/Inspector/Previews/OutroCard.h"

#include <functional>
#include <memory>

// The closing slides of the film, looping one after another. The logo, the producer's mark and
// the headshots load in the background when one of their files changes, and only then; the
// slides show at once without them and take each as it arrives. Pictures that arrive after the
// view moved on are dropped.
class OutroPreview : public CardPreview {
    Q_OBJECT
public:
    using Loader = std::function<OutroCard::Pictures(const OutroCard::Inputs& inputs)>;

    explicit OutroPreview(QWidget* parent = nullptr, CardClock::Source clock = CardClock::wall(), Loader loader = {});
    ~OutroPreview() override;

    void setInputs(const OutroCard::Inputs& inputs);

    const QList<BrandedCards::Spec>& slides() const { return m_slides; }
    int pictureLoads() const { return m_loads; }

signals:
    void picturesReady();

protected:
    Shown frameAt(double clockSeconds) override;
    void cameOnScreen() override;
    void leftScreen() override;

private:
    void follow(bool force);
    void rebuildSlides();

    Loader m_loader;
    OutroCard::Inputs m_inputs;
    OutroCard::Pictures m_pictures;
    QString m_key;
    bool m_onScreen = false;
    int m_generation = 0;
    int m_loads = 0;
    QList<BrandedCards::Spec> m_slides;
    // One frame source per slide, made when first drawn.
    QList<std::shared_ptr<BrandedCards::FrameSource>> m_sources;
};
