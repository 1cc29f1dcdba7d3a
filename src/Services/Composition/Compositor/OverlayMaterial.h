#pragma once

#include "Models/Presets/CaptionStyle.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/Job/DisclosureProminence.h"
#include "Services/Composition/Job/RenderedTextSpan.h"

#include <QList>
#include <QString>

#include <optional>

// What a composed film draws over its moving picture besides the clips' own caption images:
// the disclosure seal or disclaimer caption, the spoken caption phrases and the floating intro.
struct OverlayMaterial {
    std::optional<QString> disclaimerText;  // absent or blank: no seal and no caption
    // The film shows generated or AI-animated media: the disclaimer comes with the animated "AI"
    // seal. Otherwise it is drawn as the plain corner caption, which makes no claim of AI.
    bool showsAIMedia = false;
    DisclosureProminence disclosureProminence = DisclosureProminence::standard;
    bool disclosureStatic = false;  // a seal without animation
    CaptionStyle captionStyle = CaptionStyle::lowerThird;
    QList<RenderedTextSpan> spokenSpans;
    std::optional<BrandedCards::FloatingIntro> introOverlay;
};
