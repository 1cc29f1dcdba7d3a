#pragma once

class GridEditing;
class ListingEditor;
class MediaGridView;

// The sheets a listing's media grid opens that other features draw: the camera-move editor from
// a still's menu. Each sheet works on the listing the editor shows when it opens, found again
// by id at every write. Main thread.
namespace GridSheets {

void install(ListingEditor& editor, MediaGridView& grid, GridEditing& editing);

}  // namespace GridSheets
