#pragma once

#include "Models/Listing/RenderFormat.h"

#include <functional>

class ListingEditor;
class QWidget;

// What other parts of the application do behind the inspector's AI buttons and which panels
// they lend it. The application fills these once; a button whose action is not given does
// nothing, and a panel that is not given is left out.
struct InspectorActions {
    std::function<void(ListingEditor&)> motionWithAI;
    std::function<void(ListingEditor&)> smartPickRiriv;
    std::function<void(ListingEditor&)> aiCutAll;
    // The music generation panel for the lane; it stores a new track in the lane's field itself
    // and then calls `generated`.
    std::function<QWidget*(ListingEditor&, RenderFormat, std::function<void()> generated)> musicGenerator;
    // The narration editor of the lane's voice-over.
    std::function<QWidget*(ListingEditor&, RenderFormat)> voiceoverPanel;
    // Whether the keyring holds an Anthropic key item; it may wait for the keyring, so it is
    // asked on a worker.
    std::function<bool()> anthropicKeyExists;

    static InspectorActions& shared();
};
