/*
 * Plays the intro card in a loop, either as a plain card or as text floating over a shot from the
 * lane. Edits and the view coming on screen both lead to a check of two strings, which decides
 * between loading a new picture, laying the text out again and doing nothing. Drawing uses
 * whatever picture and layout are in place, so a frame never waits for a load.
 */
#include "Features/Inspector/Previews/IntroPreview.h"

#include "Features/Inspector/Previews/IntroCard.h"
#include "Platform/Tasks.h"

IntroPreview::IntroPreview(QWidget* parent, CardClock::Source clock, Loader loader)
    : CardPreview(IntroCard::canvas(RenderFormat::horizontal16x9), parent, std::move(clock))
    , m_loader(loader ? std::move(loader) : Loader(IntroCard::loadBoundary))
{
    setAccessibleName(QStringLiteral("Intro card preview"));
    // Built from default inputs, so a frame can be drawn before setInputs is first called.
    m_spec = IntroCard::spec(m_project, m_theme, m_style);
}

IntroPreview::~IntroPreview() = default;

void IntroPreview::setInputs(const Project& project, const BrandingTheme& theme, RenderFormat format,
                             const FormatStyle& style)
{
    m_project = project;
    m_theme = theme;
    m_format = format;
    m_style = style;
    setCanvas(IntroCard::canvas(format));
    m_spec = IntroCard::spec(project, theme, style);
    // The kept frame source was made from the old spec and canvas; frameAt makes a new one when
    // next needed. The canvas and spec are set before follow because it may lay the text out on
    // them at once.
    m_card.reset();
    follow(false);
    update();
}

void IntroPreview::cameOnScreen()
{
    m_onScreen = true;
    follow(true);
}

void IntroPreview::leftScreen()
{
    m_onScreen = false;
    // Raising the count disowns a load still running, which would otherwise put its picture back
    // after this clearing.
    ++m_generation;
    m_boundary = QImage();
    m_layout.reset();
    m_boundaryKey.clear();
    m_floatingToken.clear();
}

void IntroPreview::follow(bool force)
{
    if (!m_onScreen)
        return;
    const QString key = IntroCard::boundaryKey(m_project, m_format, m_style);
    const QString token = IntroCard::floatingToken(m_project, m_theme, m_style);
    const bool newKey = force || key != m_boundaryKey;
    const bool newToken = force || token != m_floatingToken;
    m_boundaryKey = key;
    m_floatingToken = token;
    // A new picture brings its own layout, so a changed token needs a separate rebuild only when
    // the key stayed the same.
    if (newKey)
        loadBoundary();
    else if (newToken)
        rebuildLayout();
}

void IntroPreview::loadBoundary()
{
    // If load 4 is running when load 5 starts, the picture of load 4 finds 4 != 5 and is dropped.
    // The count also rises when no load follows, so an older picture cannot replace the empty one.
    const int generation = ++m_generation;
    const std::optional<ProjectPhoto> shot = IntroCard::boundaryMedia(m_project, m_format, m_style);
    if (m_style.introPresentation != IntroPresentation::overTitle || !shot) {
        // Without a shot the floating text still shows, over the grey ground.
        m_boundary = QImage();
        rebuildLayout();
        emit boundaryReady();
        return;
    }
    ++m_loads;
    Tasks::shared().run([loader = m_loader, item = *shot](std::stop_token) { return loader(item); }, this,
                        [this, generation](QImage picture) {
                            if (generation != m_generation)
                                return;
                            m_boundary = std::move(picture);
                            rebuildLayout();
                            update();
                            emit boundaryReady();
                        });
}

void IntroPreview::rebuildLayout()
{
    if (m_style.introPresentation != IntroPresentation::overTitle) {
        m_layout.reset();
        return;
    }
    m_layout = IntroCard::floatingLayout(m_spec, m_boundary, m_style.introBackdrop, canvas());
}

CardPreview::Shown IntroPreview::frameAt(double clockSeconds)
{
    const double length = IntroCard::loopLength(m_style.cardDuration);
    const double local = IntroCard::loopTime(clockSeconds, length);
    Shown shown;
    shown.spec = m_spec;
    shown.cardDuration = length;
    if (m_style.introPresentation == IntroPresentation::overTitle) {
        // Until the first layout exists the frame stays empty, while the spec and length are still
        // returned.
        if (m_layout)
            shown.frame = IntroCard::floatingFrame(*m_layout, m_boundary, local, canvas());
        return shown;
    }
    if (!m_card)
        m_card = std::make_unique<BrandedCards::FrameSource>(m_spec, QSizeF(canvas()));
    shown.frame = m_card->frame(local);
    return shown;
}
