/*
 * Builds the inspector's widgets for one editor. Four functions return a new panel that works from
 * the editor it is given. The two preview functions make a card widget and keep it current with a
 * small closure, which rereads the listing, format and lane style on each `refreshed` signal.
 */
#include "Features/Inspector/Style/StylePanels.h"

#include "Features/Inspector/Audio/MusicPanel.h"
#include "Features/Inspector/Audio/VoicePanel.h"
#include "Features/Inspector/Previews/IntroPreview.h"
#include "Features/Inspector/Previews/OutroCard.h"
#include "Features/Inspector/Previews/OutroPreview.h"
#include "Features/Inspector/Style/LaneBinding.h"
#include "Features/Inspector/Style/RirivPanel.h"
#include "Features/Inspector/Style/StylePanel.h"
#include "Features/Shared/ListingEditor.h"
#include "Services/Branding/BrandResolver.h"

namespace StylePanels {

QWidget* style(ListingEditor& editor) { return new StylePanel(editor); }
QWidget* ririvAndPing(ListingEditor& editor) { return new RirivPanel(editor); }
QWidget* music(ListingEditor& editor) { return new MusicPanel(editor); }
QWidget* voice(ListingEditor& editor) { return new VoicePanel(editor); }

QWidget* introPreview(ListingEditor& editor)
{
    auto* preview = new IntroPreview;
    auto follow = [preview, &editor] {
        const Project* project = editor.listing();
        // Without a listing the preview keeps its last inputs.
        if (!project)
            return;
        const RenderFormat format = editor.state().editingFormat;
        preview->setInputs(*project, BrandResolver(editor.store()).brandTheme(*project), format,
                           LaneBinding::style(*project, format));
    };
    // With the preview as context object, Qt drops the connection when the preview is destroyed,
    // so the captured pointer is not used afterwards.
    QObject::connect(&editor, &ListingEditor::refreshed, preview, follow);
    // The signal reports later refreshes only; this call fills the card before it is first shown.
    follow();
    return preview;
}

QWidget* outroPreview(ListingEditor& editor)
{
    auto* preview = new OutroPreview;
    auto follow = [preview, &editor] {
        const Project* project = editor.listing();
        if (!project)
            return;
        const RenderFormat format = editor.state().editingFormat;
        preview->setInputs(OutroCard::fromStore(*project, editor.store(), format, LaneBinding::style(*project, format)));
    };
    QObject::connect(&editor, &ListingEditor::refreshed, preview, follow);
    follow();
    return preview;
}

}  // namespace StylePanels
