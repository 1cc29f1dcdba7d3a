/*
 * Supplies the inspector's folder tabs with their symbols, spoken names and panel names, and
 * decides from the listing whether a tab has something set. That decision only reads the project
 * and depends on the editing format for style, music, voiceover and captions. The horizontal
 * format has its own voiceover and overlay texts, while the other formats share the vertical ones.
 */
#include "Features/Shared/InspectorTab.h"

#include "Models/Listing/Project.h"

#include <algorithm>

namespace InspectorTabs {

namespace {

// Missing texts count as empty; spaces are not trimmed, so a lone space counts.
bool filled(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// Ririv is not horizontal, so it reads the same voiceover as the vertical format.
const VoiceoverConfig& voiceoverOf(const Project& project, RenderFormat format)
{
    return format == RenderFormat::horizontal16x9 ? project.horizontalVoiceover : project.verticalVoiceover;
}

}  // namespace

QString symbol(InspectorTab tab)
{
    switch (tab) {
    case InspectorTab::listing: return QStringLiteral("house");
    case InspectorTab::branding: return QStringLiteral("paintpalette");
    case InspectorTab::thumbnail: return QStringLiteral("photo");
    case InspectorTab::factory: return QStringLiteral("film.stack");
    case InspectorTab::style: return QStringLiteral("wand.and.stars");
    case InspectorTab::music: return QStringLiteral("music.note");
    case InspectorTab::voiceover: return QStringLiteral("mic");
    case InspectorTab::captions: return QStringLiteral("captions.bubble");
    case InspectorTab::hits: return QStringLiteral("bolt");
    }
    return {};
}

bool configured(InspectorTab tab, const Project& project, RenderFormat editingFormat)
{
    switch (tab) {
    case InspectorTab::listing:
        // One filled field of the five is enough. The list holds pointers so that the strings are
        // not copied just to be tested.
        return std::ranges::any_of(std::initializer_list<const QString*>{&project.beds, &project.baths, &project.sqft,
                                                                          &project.price, &project.tagline},
                                   [](const QString* text) { return !text->isEmpty(); });
    case InspectorTab::branding: return project.agentProfileID.has_value() || project.brokerageProfileID.has_value();
    // Compares with the format's default instead of remembering edits, so a style set back to its
    // default counts as not configured again.
    case InspectorTab::style: return !(project.style(editingFormat) == FormatStyle::defaultFor(editingFormat));
    // Only the presence of a path is tested here, not whether it holds text, unlike the voiceover
    // track below.
    case InspectorTab::music: return project.musicTrackPath(editingFormat).has_value();
    case InspectorTab::voiceover: {
        const VoiceoverConfig& voiceover = voiceoverOf(project, editingFormat);
        // Either a recorded track or a written script counts, so the dot appears before any audio
        // exists.
        return filled(voiceover.trackPath) || !voiceover.script.isEmpty();
    }
    case InspectorTab::captions: {
        const bool horizontal = editingFormat == RenderFormat::horizontal16x9;
        // A single photo with overlay text for this orientation is enough; a listing without
        // photos gives false.
        return std::ranges::any_of(project.photos, [horizontal](const ProjectPhoto& item) {
            return filled(horizontal ? item.horizontalOverlayText : item.verticalOverlayText);
        });
    }
    // These three have no test of their own and report false whatever the listing holds.
    case InspectorTab::thumbnail:
    case InspectorTab::factory:
    case InspectorTab::hits: return false;
    }
    return false;
}

QString panelName(InspectorTab tab, RenderFormat editingFormat)
{
    switch (tab) {
    case InspectorTab::listing: return QStringLiteral("Property panel");
    case InspectorTab::branding: return QStringLiteral("Branding panel");
    case InspectorTab::thumbnail: return QStringLiteral("Thumbnail panel");
    case InspectorTab::factory: return QStringLiteral("Clip Factory panel");
    case InspectorTab::style:
        return editingFormat == RenderFormat::ririv9x16 ? QStringLiteral("Ririv and Ping style panel")
                                                        : QStringLiteral("Style panel");
    case InspectorTab::music: return QStringLiteral("Music panel");
    case InspectorTab::voiceover: return QStringLiteral("Voice panel");
    case InspectorTab::captions: return QStringLiteral("Captions panel");
    case InspectorTab::hits: return QStringLiteral("Beat hits panel");
    }
    // Reached only by a value outside the enum, since the cases above each return.
    return {};
}

// The parameter hides the function of the same name inside this body, so the caller works out the
// state first and passes it in.
QString accessibleName(InspectorTab tab, bool configured)
{
    const QString label = enumLabel(tab);
    return configured ? label + QStringLiteral(", configured") : label;
}

}  // namespace InspectorTabs
