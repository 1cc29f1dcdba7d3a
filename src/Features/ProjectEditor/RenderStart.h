#pragma once

#include "Models/Listing/RenderFormat.h"

#include <QUuid>
#include <QVariant>

#include <functional>
#include <optional>

class EditorState;
struct Project;

// The road from the editor into the render sheet. The sheet itself is the application's: it is
// reached through an opener that the application sets once it has one; until then the road ends
// at the request.
namespace RenderStart {

// Opens the render sheet over the listing for a lane, starting a draft by itself when asked;
// `overBudgetAllowed`: the user has just answered the budget alert with "Render anyway", so the
// sheet's render is not asked about the budget again. `closed` is called once the sheet has gone.
using SheetOpener = std::function<void(const QUuid& listingID, RenderFormatLane lane, bool autoPreview,
                                       bool overBudgetAllowed, std::function<void()> closed)>;

// The render items of the toolbar and "Render Current Cut…", after text editing has ended: the
// lane is kept for the sheet, and the sheet is asked for at once unless the listing's films make
// AI clips and this month's spending has reached the budget, which asks first.
void start(EditorState& state, const Project& listing, RenderFormatLane lane, std::optional<double> budget, double spent);

// The library's "Render Now": a request carrying this listing's id opens the sheet for the
// widescreen lane when the listing renders widescreen, else for the vertical lane, without the
// budget question. Answers whether the request was this listing's.
bool openRequested(EditorState& state, const Project& listing, const QVariant& listingID);

}  // namespace RenderStart
