#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Platform/EnumTable.h"

#include <QString>

struct Project;

// The folder tabs of the editor's inspector. The stored text equals the case name; the label is
// what the tab is called on screen.
enum class InspectorTab { listing, branding, thumbnail, factory, style, music, voiceover, captions, hits };

template <>
struct EnumTraits<InspectorTab> {
    static constexpr EnumEntry<InspectorTab> entries[] = {
        {InspectorTab::listing, "listing", "Property"},
        {InspectorTab::branding, "branding", "Branding"},
        {InspectorTab::thumbnail, "thumbnail", "Thumbnail"},
        {InspectorTab::factory, "factory", "Factory"},
        {InspectorTab::style, "style", "Style"},
        {InspectorTab::music, "music", "Music"},
        {InspectorTab::voiceover, "voiceover", "Voice"},
        {InspectorTab::captions, "captions", "Captions"},
        {InspectorTab::hits, "hits", "Hits"},
    };
};

namespace InspectorTabs {

// The symbol image's name, as the drawn glyphs know it.
QString symbol(InspectorTab tab);

// Whether the tab's panel already holds settings of the user's for this listing and editing
// format: the folder tab's dot.
bool configured(InspectorTab tab, const Project& project, RenderFormat editingFormat);

// The name of the panel the inspector shows for the tab: the Style tab of the Ririv format shows
// the Ririv and Ping sections, every other format the one style panel.
QString panelName(InspectorTab tab, RenderFormat editingFormat);

// What the folder tab is announced as: its label, with ", configured" when it shows the dot.
QString accessibleName(InspectorTab tab, bool configured);

}  // namespace InspectorTabs
