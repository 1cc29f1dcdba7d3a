/*
 * Turns a render request into changes of the editor state: a lane, and a flag asking for the sheet
 * or the budget warning.
 */
#include "Features/ProjectEditor/RenderStart.h"

#include "Features/Shared/BudgetGate.h"
#include "Features/Shared/EditorState.h"
#include "Models/Listing/Project.h"

namespace RenderStart {

void start(EditorState& state, const Project& listing, RenderFormatLane lane, std::optional<double> budget, double spent)
{
    // Set before the decision, so the lane is kept on the warning path too.
    state.renderLane = lane;
    switch (BudgetGate::decide(listing, budget, spent)) {
    case BudgetGate::Outcome::openSheet: state.showRenderSheet = true; break;
    case BudgetGate::Outcome::warn: state.showBudgetWarning = true; break;
    }
}

bool openRequested(EditorState& state, const Project& listing, const QVariant& listingID)
{
    // The type is tested first because toUuid() also converts other types, such as strings.
    if (listingID.typeId() != QMetaType::QUuid || listingID.toUuid() != listing.id)
        return false;
    // With both formats present horizontal wins; vertical is also the fallback for an empty
    // selection.
    state.renderLane = listing.renderFormats.contains(RenderFormat::horizontal16x9) ? RenderFormatLane::horizontal
                                                                                    : RenderFormatLane::vertical;
    state.showRenderSheet = true;
    return true;
}

}  // namespace RenderStart
