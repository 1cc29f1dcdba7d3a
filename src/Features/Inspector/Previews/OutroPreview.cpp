/*
 * Plays the outro slides in a loop, rebuilding them whenever the inputs or the pictures change.
 * Pictures are loaded only while the view is on screen, and a count tells the latest load from
 * older ones. Each rebuild also drops the frame sources, which are made again one by one as their
 * slides are drawn.
 */
#include "Features/Inspector/Previews/OutroPreview.h"

#include "Features/Inspector/Previews/IntroCard.h"
#include "Platform/Tasks.h"

OutroPreview::OutroPreview(QWidget* parent, CardClock::Source clock, Loader loader)
    : CardPreview(IntroCard::canvas(RenderFormat::horizontal16x9), parent, std::move(clock))
    , m_loader(loader ? std::move(loader) : Loader(OutroCard::loadPictures))
{
    setAccessibleName(QStringLiteral("Outro card preview"));
    // frameAt indexes the slide list without a check, so the list must hold a slide from the
    // start.
    rebuildSlides();
}

OutroPreview::~OutroPreview() = default;

void OutroPreview::setInputs(const OutroCard::Inputs& inputs)
{
    m_inputs = inputs;
    setCanvas(IntroCard::canvas(inputs.format));
    follow(false);
    // Shows the new inputs at once with the pictures already held; a load started by follow
    // rebuilds the slides again when it ends.
    rebuildSlides();
    update();
}

void OutroPreview::cameOnScreen()
{
    m_onScreen = true;
    follow(true);
}

void OutroPreview::leftScreen()
{
    m_onScreen = false;
    ++m_generation;
    m_pictures = {};
    m_key.clear();
    // The slides hold pictures of their own, so they are rebuilt to let go of those too.
    rebuildSlides();
}

void OutroPreview::follow(bool force)
{
    if (!m_onScreen)
        return;
    const QString key = OutroCard::pictureKey(m_inputs);
    if (!force && key == m_key)
        return;
    m_key = key;
    const int generation = ++m_generation;
    ++m_loads;
    Tasks::shared().run([loader = m_loader, inputs = m_inputs](std::stop_token) { return loader(inputs); }, this,
                        [this, generation](OutroCard::Pictures pictures) {
                            if (generation != m_generation)
                                return;
                            m_pictures = std::move(pictures);
                            rebuildSlides();
                            update();
                            emit picturesReady();
                        });
}

void OutroPreview::rebuildSlides()
{
    m_slides = OutroCard::slides(m_inputs, m_pictures);
    // One null entry per slide. The list must keep the length of m_slides, because frameAt uses
    // the same index for both.
    m_sources = QList<std::shared_ptr<BrandedCards::FrameSource>>(m_slides.size());
}

CardPreview::Shown OutroPreview::frameAt(double clockSeconds)
{
    const OutroCard::Moment moment = OutroCard::momentAt(m_slides, clockSeconds);
    Shown shown;
    shown.spec = m_slides[moment.slide];
    shown.cardDuration = IntroCard::loopLength(m_inputs.style.cardDuration);
    // A reference, so the source made below is stored in the list and used again for later frames.
    std::shared_ptr<BrandedCards::FrameSource>& source = m_sources[moment.slide];
    if (!source)
        source = std::make_shared<BrandedCards::FrameSource>(shown.spec, QSizeF(canvas()));
    shown.frame = source->frame(moment.local);
    return shown;
}
