#include "Features/ProjectEditor/EditorCommands.h"

#include "App/AppCommands.h"
#include "App/CommandBus.h"
#include "Features/ProjectEditor/EditorState.h"
#include "Features/ProjectEditor/RenderStart.h"
#include "Models/Listing/Project.h"

namespace {

std::optional<QString> text(const QVariant& payload)
{
    if (payload.typeId() != QMetaType::QString)
        return std::nullopt;
    return payload.toString();
}

}  // namespace

EditorCommands::EditorCommands(CommandBus& bus, EditorCommandTarget& target, QObject* parent)
    : QObject(parent)
    , m_target(target)
{
    connect(&bus, &CommandBus::posted, this, &EditorCommands::handle);
}

void EditorCommands::handle(const QString& name, const QVariant& payload)
{
    using namespace CommandName;
    const Project* listing = m_target.listing();
    if (!listing)
        return;
    const bool hasMedia = !listing->photos.isEmpty();

    if (name == selectTab) {
        const std::optional<QString> raw = text(payload);
        if (const std::optional<GridTab> tab = raw ? enumFromStored<GridTab>(*raw) : std::nullopt)
            m_target.editState([tab](EditorState& state) { state.selectGridTab(*tab); });
    } else if (name == renderCurrent) {
        if (hasMedia && !m_target.isRendering())
            m_target.startRenderFlow(laneOf(m_target.state().editingFormat));
    } else if (name == previewDraft) {
        // The sheet opens for the lane last chosen, without the budget question.
        if (hasMedia)
            m_target.editState([auto_ = text(payload) == QStringLiteral("auto")](EditorState& state) {
                state.autoPreviewOnOpen = auto_;
                state.showRenderSheet = true;
            });
    } else if (name == preflight) {
        m_target.editState([](EditorState& state) { state.showPreflightSheet = true; });
    } else if (name == clipStudio) {
        m_target.editState([](EditorState& state) { state.showClipStudio = true; });
    } else if (name == addMedia) {
        m_target.addMedia();
    } else if (name == exportPhotos) {
        m_target.exportPhotos();
    } else if (name == openRenderSheet) {
        const Project current = *listing;
        m_target.editState([&](EditorState& state) { RenderStart::openRequested(state, current, payload); });
    }
}
