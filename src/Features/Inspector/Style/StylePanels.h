#pragma once

class ListingEditor;
class QWidget;

// The inspector's style, music and voice panels, and the card previews the property and branding
// panels place. Each is made for one editor and follows the listing and the editor's state by
// itself (see `InspectorPanels`).
namespace StylePanels {

// The Cinema and Reel style panel of the lane being edited.
QWidget* style(ListingEditor& editor);
// The Ririv style sections followed by the Ping sections, in one form.
QWidget* ririvAndPing(ListingEditor& editor);
QWidget* music(ListingEditor& editor);
QWidget* voice(ListingEditor& editor);

// The live intro card of the listing, for the property panel.
QWidget* introPreview(ListingEditor& editor);
// The live closing agent card of the listing, for the branding panel.
QWidget* outroPreview(ListingEditor& editor);

}  // namespace StylePanels
