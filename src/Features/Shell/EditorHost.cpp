/*
 * Holds the id of one listing and looks that listing up in the store afresh for each read or
 * write. Opening another listing, closing, and removal from the store all clear the slot and
 * update the id before the signal goes out, so a listener already sees the new state.
 */
#include "Features/Shell/EditorHost.h"

#include "Features/Shell/ViewSlot.h"
#include "Store/ProjectStore.h"

#include <QVBoxLayout>

#include <algorithm>

EditorHost::EditorHost(ProjectStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_editorSlot(ViewSlot::make(QStringLiteral("listingEditorSlot"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editorSlot);
    // An empty m_listingId equals no id, so a closed host ignores removals.
    connect(&m_store, &ProjectStore::projectRemoved, this, [this](const QUuid& id) {
        if (m_listingId == id)
            close();
    });
}

const Project* EditorHost::listing() const
{
    if (!m_listingId)
        return nullptr;
    const QList<Project>& listings = m_store.projects();
    const auto found = std::ranges::find(listings, *m_listingId, &Project::id);
    return found == listings.end() ? nullptr : &*found;
}

bool EditorHost::write(const QUuid& id, const std::function<void(Project&)>& change)
{
    if (m_listingId != id)
        return false;
    // The change is made on a copy of the list, which then goes back to the store through
    // setProjects() as a whole.
    QList<Project> listings = m_store.projects();
    const auto found = std::ranges::find(listings, id, &Project::id);
    if (found == listings.end())
        return false;
    change(*found);
    found->id = id;
    m_store.setProjects(std::move(listings));
    return true;
}

void EditorHost::open(const QUuid& id)
{
    // Reopening the held listing keeps its editor and sends no signal.
    if (m_listingId == id)
        return;
    ViewSlot::clear(*m_editorSlot);
    m_listingId = id;
    emit opened(id);
}

void EditorHost::close()
{
    if (!m_listingId)
        return;
    ViewSlot::clear(*m_editorSlot);
    m_listingId.reset();
    emit closed();
}

