/*
 * Keeps an open editor's grid tab, inspector tab and editing format in step, and passes the
 * lasting choices to and from Defaults. Tab changes made here go through selectGridTab, which
 * restoreLastGridTab and prepareAll also call. The tab order is read once at construction,
 * rearranged in memory while a drag runs, and written back on the drop.
 */
#include "Features/Shared/EditorState.h"

#include "Models/Listing/Project.h"
#include "Platform/AccessSession.h"
#include "Platform/Defaults.h"

#include <algorithm>

// movableTabs is declared before m_defaults and so is initialised first; the load takes the
// parameter because the member pointer is not set yet.
EditorState::EditorState(Defaults& defaults)
    : movableTabs(loadTabOrder(defaults))
    , m_defaults(&defaults)
{
}

QString EditorState::lastGridTabRaw() const
{
    return m_defaults->stringValue(EditorDefaultsKey::lastGridTab).value_or(enumStored(GridTab::common));
}

bool EditorState::trayExpanded() const { return m_defaults->boolValue(EditorDefaultsKey::trayExpanded).value_or(true); }

void EditorState::setTrayExpanded(bool expanded) { m_defaults->setBool(EditorDefaultsKey::trayExpanded, expanded); }

QList<GridTab> EditorState::loadTabOrder(const Defaults& defaults)
{
    QList<GridTab> order;
    for (const QString& text : defaults.stringListValue(EditorDefaultsKey::gridTabOrder).value_or(QStringList()))
        if (const std::optional<GridTab> tab = enumFromStored<GridTab>(text); tab && *tab != GridTab::common)
            order.append(*tab);
    // This must come before the loop below, which would otherwise append the missing tab behind
    // the stored ones.
    if (!order.contains(GridTab::factory))
        order.prepend(GridTab::factory);
    for (GridTab tab : enumAllCases<GridTab>())
        if (GridTabs::movable(tab) && !order.contains(tab))
            order.append(tab);
    return order;
}

void EditorState::saveTabOrder() const
{
    QStringList texts;
    for (GridTab tab : movableTabs)
        texts.append(enumStored(tab));
    m_defaults->setStringList(EditorDefaultsKey::gridTabOrder, texts);
}

QList<GridTab> EditorState::barTabs() const { return QList<GridTab>{GridTab::common} + movableTabs; }

void EditorState::selectGridTab(GridTab tab)
{
    // Returning here also leaves the inspector tab and editing format alone and writes nothing to
    // the defaults.
    if (tab == gridTab)
        return;
    gridTab = tab;
    // A tab without a lane format keeps the format edited last.
    if (const std::optional<RenderFormat> format = GridTabs::laneFormat(tab))
        editingFormat = *format;
    const QList<InspectorTab> offered = GridTabs::inspectorTabs(tab);
    // The inspector's tab survives the change if the new grid tab offers it too; otherwise the
    // first offered one is taken, so the offered list must not be empty.
    if (!offered.contains(inspectorTab))
        inspectorTab = offered.first();
    m_defaults->setString(EditorDefaultsKey::lastGridTab, enumStored(tab));
}

void EditorState::restoreLastGridTab()
{
    if (const std::optional<GridTab> tab = enumFromStored<GridTab>(lastGridTabRaw()))
        selectGridTab(*tab);
}

bool EditorState::beginTabDrag(GridTab tab)
{
    if (!GridTabs::movable(tab))
        return false;
    draggedTab = tab;
    return true;
}

void EditorState::tabDragEntered(GridTab hovered)
{
    if (!draggedTab || *draggedTab == hovered)
        return;
    // The common tab is never loaded into movableTabs, so hovering it gives -1 and moves nothing.
    // With A, B, C in order, dragging A over C gives B, C, A, and dragging C over A gives C, A, B.
    const qsizetype from = movableTabs.indexOf(*draggedTab);
    const qsizetype to = movableTabs.indexOf(hovered);
    if (from < 0 || to < 0)
        return;
    // Taking the hovered tab's place: after it when coming from the left, before it from the right.
    movableTabs.move(from, to);
}

void EditorState::tabDropped()
{
    draggedTab.reset();
    saveTabOrder();
}

std::optional<int> EditorState::laneNudgeCount(const Project& project, RenderFormat format) const
{
    if (nudgeDismissed.contains(project.id))
        return std::nullopt;
    const QList<ProjectPhoto> cut = project.media(format);
    const int stills = int(std::ranges::count(cut, MediaKind::still, &ProjectPhoto::kind));
    if (stills == 0)
        return std::nullopt;
    return stills;
}

QString EditorState::laneNudgeText(int stills)
{
    return QStringLiteral("%1 still%2 in this cut aren't clips yet").arg(stills).arg(stills == 1 ? "" : "s");
}

void EditorState::prepareAll()
{
    // The grid tab goes first because selecting it may replace the inspector tab; setting the
    // inspector afterwards also covers the case where the factory tab is already shown and the
    // call returns early.
    selectGridTab(GridTab::factory);
    inspectorTab = InspectorTab::factory;
}

std::optional<TrimWindowTarget> EditorState::takeTrimRequest(const QUuid& listingID)
{
    if (!editClipsPhotoID)
        return std::nullopt;
    // Copied before the reset, which destroys the stored value.
    const QUuid photoID = *editClipsPhotoID;
    editClipsPhotoID.reset();
    return TrimWindowTarget{listingID, photoID, enumStored(editingFormat)};
}
