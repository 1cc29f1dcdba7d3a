/*
 * Turns commands posted on the bus into work on the editor behind `target`. `handle` first asks
 * for the listing and drops the command if it has gone, then matches the name. Rendering the
 * current cut, adding media and exporting are direct calls on the target. The commands for sheets
 * raise a flag in the editor's state, and the sheet itself is opened by whoever follows that
 * state.
 */
#include "Features/ProjectEditor/EditorCommands.h"

#include "Features/Shell/AppCommands.h"
#include "Features/Shell/CommandBus.h"
#include "Features/Shared/EditorState.h"
#include "Features/ProjectEditor/RenderStart.h"
#include "Models/Listing/Project.h"

namespace {

const QString autoPreview = QStringLiteral("auto");

std::optional<QString> text(const QVariant& payload)
{
    // The type is checked because QVariant would turn a number into text too: 3 would come back as
    // "3".
    if (payload.typeId() != QMetaType::QString)
        return std::nullopt;
    return payload.toString();
}

// Whether the preview starts by itself, and the lane the payload names, if any.
std::pair<bool, std::optional<RenderFormatLane>> previewRequest(const QVariant& payload)
{
    const std::optional<QString> raw = text(payload);
    if (!raw)
        return {false, std::nullopt};
    if (*raw == autoPreview)
        return {true, std::nullopt};
    // For "auto:" and a lane's stored text, `mid` skips the five characters of the prefix. An
    // unknown lane falls through to the last return: the sheet still opens, without starting by
    // itself.
    const QString prefix = autoPreview + u':';
    if (raw->startsWith(prefix))
        if (const std::optional<RenderFormatLane> lane = enumFromStored<RenderFormatLane>(raw->mid(prefix.size())))
            return {true, lane};
    return {false, std::nullopt};
}

}  // namespace

QString EditorCommands::autoPreviewPayload(RenderFormatLane lane)
{
    return CommandName::autoPreviewPayload(lane);
}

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
        // Without the budget question; for the lane the film strip names, else the lane last chosen.
        if (hasMedia)
            m_target.editState([request = previewRequest(payload)](EditorState& state) {
                // Written even when false, so that a true left by an earlier request does not
                // start this preview.
                state.autoPreviewOnOpen = request.first;
                if (request.second)
                    state.renderLane = *request.second;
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
        // A copy, so that the change does not read the listing through the target's pointer while
        // the state is being edited.
        const Project current = *listing;
        m_target.editState([&](EditorState& state) { RenderStart::openRequested(state, current, payload); });
    }
}
