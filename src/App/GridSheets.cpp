/*
 * Connects the media grid to the sheets that open over it. install() gives the editing menu its
 * two openers and listens for the grid's detail request.
 */
#include "App/GridSheets.h"

#include "Features/CameraMotion/CameraMotionSheet.h"
#include "Features/ClipPreview/ClipPreviewSheet.h"
#include "Features/MediaDetail/PhotoDetailView.h"
#include "Features/MediaGrid/Editing/GridEditing.h"
#include "Features/MediaGrid/MediaGridView.h"
#include "Features/Shared/ListingEditor.h"
#include "Models/Listing/Project.h"

namespace GridSheets {

namespace {

template <class Sheet>
std::function<void(const QUuid&)> opener(ListingEditor& editor, MediaGridView& grid)
{
    // The editor and grid are held by reference, so both must outlive this callable. The listing
    // is asked for at each call, so the one shown then is used, and with none nothing opens.
    return [&editor, &grid](const QUuid& id) {
        const Project* listing = editor.listing();
        if (!listing)
            return;
        auto* sheet = new Sheet(StoredListing(editor.store(), listing->id), id, &grid);
        // open() returns at once, so no caller is left to delete the sheet: it deletes itself on
        // closing.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    };
}

}  // namespace

void install(ListingEditor& editor, MediaGridView& grid, GridEditing& editing)
{
    GridEditing::Sheets sheets;
    sheets.reframe = opener<CameraMotionSheet>(editor, grid);
    sheets.preview = opener<ClipPreviewSheet>(editor, grid);
    editing.setSheets(std::move(sheets));
    // A double click on a tile, or Space on the cursor's.
    QObject::connect(&grid, &MediaGridView::detailRequested, &grid, [&editor, &grid](const QUuid& id) {
        const Project* listing = editor.listing();
        if (!listing)
            return;
        auto* viewer = new PhotoDetailView(*listing, id, &grid);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->open();
    });
}

}  // namespace GridSheets
