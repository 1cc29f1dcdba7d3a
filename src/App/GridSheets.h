#pragma once

class GridEditing;
class ListingEditor;
class MediaGridView;

// The sheets a listing's media grid opens that other features draw: the camera-move editor and
// the local motion preview from a still's menu, and the media detail viewer on a double click.
// Each sheet works on the listing the editor shows when it opens, found again
// by id at every write. Main thread.
namespace GridSheets {

void install(ListingEditor& editor, MediaGridView& grid, GridEditing& editing);

}  // namespace GridSheets
