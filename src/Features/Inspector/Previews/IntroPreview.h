#pragma once

#include "Features/Shared/CardPreview.h"
#include "Models/Branding/BrandingTheme.h"
#include "Models/Listing/Project.h"
#include "Models/Presets/FormatStyle.h"
#include "Services/Composition/Cards/CardAnimation.h"

#include <functional>
#include <memory>
#include <optional>

// The intro card of the lane being edited, looping: the card itself, or its text floating over
// the shot at the intro's place. That shot's picture loads in the background when the shot or
// the presentation changes, and only then; other edits only lay the text out again. A picture
// that arrives after the view moved on is dropped.
class IntroPreview : public CardPreview {
    Q_OBJECT
public:
    using Loader = std::function<QImage(const ProjectPhoto& item)>;

    explicit IntroPreview(QWidget* parent = nullptr, CardClock::Source clock = CardClock::wall(), Loader loader = {});
    ~IntroPreview() override;

    void setInputs(const Project& project, const BrandingTheme& theme, RenderFormat format, const FormatStyle& style);

    const QImage& boundaryFrame() const { return m_boundary; }
    bool hasFloatingLayout() const { return m_layout.has_value(); }
    int pictureLoads() const { return m_loads; }

signals:
    // The boundary picture (or its absence) is in place and the layout follows it.
    void boundaryReady();

protected:
    Shown frameAt(double clockSeconds) override;
    void cameOnScreen() override;
    void leftScreen() override;

private:
    void follow(bool force);
    void loadBoundary();
    void rebuildLayout();

    Loader m_loader;
    Project m_project;
    BrandingTheme m_theme;
    RenderFormat m_format = RenderFormat::horizontal16x9;
    FormatStyle m_style;
    bool m_onScreen = false;
    QString m_boundaryKey;
    QString m_floatingToken;
    int m_generation = 0;
    int m_loads = 0;
    QImage m_boundary;
    std::optional<BrandedCards::FloatingIntro> m_layout;
    BrandedCards::Spec m_spec;
    std::unique_ptr<BrandedCards::FrameSource> m_card;
};
