#pragma once

#include "Models/Listing/ColorLabel.h"
#include "Models/Listing/MotionEngine.h"
#include "Models/Listing/RenderFormat.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

class GridListing;
class GridSurface;
struct Project;

// What the selection bar, the grid's keys and its menus do to the selected items. Only a delete
// leaves an undo step ("Delete Photos"); every other edit is written straight into the listing,
// and an earlier step's undo puts it back with the whole listing.
class GridBulkEdits {
public:
    static inline const QString deleteStep = QStringLiteral("Delete Photos");

    GridBulkEdits(GridListing& listing, GridSurface& surface);

    // Out of the curated lane, out of every film (Clip Factory) or out of the room's film; the
    // Inventory deletes instead. The selection empties.
    void bulkRemove();
    // The selected items leave the listing (files on disk stay); the selection empties. Answers
    // whether anything was removed: only then is there a step to undo.
    bool bulkDelete();
    // A footage room's Delete: the selected videos leave the room's film; the selection stays.
    void removeFromRoomFilm();
    // A footage room's Return: the ids are appended to the room's film, those in it already
    // staying where they are.
    void addToRoomFilm(const QList<QUuid>& ids);

    void setLabel(std::optional<ColorLabel> label, const QList<QUuid>& ids);
    void toggleLabel(const QUuid& id, ColorLabel label);
    void breakPairOnto(const QUuid& id, RenderFormat format);
    // The item's own engine, or the lane's again with none.
    void setEngine(const QUuid& id, std::optional<MotionEngine> engine);

    // The same edits on a listing value, for the callers above and for tests.
    static void setLabel(Project& project, std::optional<ColorLabel> label, const QList<QUuid>& ids);
    static void toggleLabel(Project& project, const QUuid& id, ColorLabel label);
    // A still that is a pair's second still becomes its own shot again: the lead's link goes.
    static void breakPairOnto(Project& project, const QUuid& id, RenderFormat format, bool factory);
    static void setEngine(Project& project, const QUuid& id, std::optional<MotionEngine> engine);
    // The items leave the listing, and the cover heroes that showed them go with them; answers
    // how many items went.
    static qsizetype deleteItems(Project& project, const QSet<QUuid>& ids);

private:
    std::optional<RenderFormat> roomFilm() const;

    GridListing& m_listing;
    GridSurface& m_surface;
};
