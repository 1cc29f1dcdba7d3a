#pragma once

#include "Models/Listing/BRollMove.h"
#include "Models/Listing/ColorLabel.h"

#include <QString>

#include <array>

class GridBulkEdits;
class GridListing;
class GridSurface;
class QKeyEvent;
struct GridInputs;
struct Project;

// One key press as the grid sees it: the key, the modifiers held (Ctrl stands for the Command
// key, Alt for Option) and the text it types.
struct GridKeyPress {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;

    static GridKeyPress from(const QKeyEvent& event);
};

// The media grid worked from the keyboard: a cursor walks the tiles, and one key per decision
// includes, excludes, labels, tags a zone or, where stills become AI walkthrough clips, sets a
// still's b-roll move and hero pair, stepping on to the next tile. A press the grid does not
// handle is answered false and travels on to the window's menus.
class GridKeyMap {
public:
    // Keys 6 to 9.
    static constexpr std::array<ColorLabel, 4> labelKeys = {ColorLabel::red, ColorLabel::yellow, ColorLabel::green,
                                                            ColorLabel::blue};
    // Keys 1 to 8.
    static constexpr std::array<BRollMove, 8> moveKeys = {BRollMove::pushIn,    BRollMove::pullBack,
                                                          BRollMove::tiltUp,    BRollMove::craneUp,
                                                          BRollMove::tiltDown,  BRollMove::orbitLeft,
                                                          BRollMove::orbitRight, BRollMove::craneDown};

    GridKeyMap(GridListing& listing, GridSurface& surface, GridBulkEdits& edits);

    // Whether the walkthrough keys (1–8, 0, p, u) apply: in the Clip Factory, and in a curated
    // 16:9 or vertical lane that renders as an AI walkthrough.
    static bool aiTagging(const GridInputs& inputs, const Project& project);

    bool handle(const GridKeyPress& press);

private:
    bool handleTagKey(QChar key);
    bool handleWalkthroughKey(QChar key, const QUuid& tile);

    GridListing& m_listing;
    GridSurface& m_surface;
    GridBulkEdits& m_edits;
};
