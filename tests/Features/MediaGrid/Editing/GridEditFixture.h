#pragma once

#include "Features/Shell/UndoManager.h"
#include "Features/MediaGrid/Editing/GridBulkEdits.h"
#include "Features/MediaGrid/Editing/GridListing.h"
#include "Features/MediaGrid/Editing/GridSurface.h"
#include "Store/ProjectStore.h"
#include "support/LaneFixtures.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QStringList>

#include <algorithm>
#include <memory>

// The item of a lettered listing.
inline QUuid at(char letter)
{
    return LaneFixtures::id(letter);
}

// The inputs of a grid in each mode; the Inventory's are the defaults.
inline GridInputs curating(RenderFormat format)
{
    GridInputs inputs;
    inputs.curatingFormat = format;
    return inputs;
}
inline GridInputs clipFactory()
{
    GridInputs inputs;
    inputs.isFactory = true;
    return inputs;
}
inline GridInputs footageRoom(RenderFormat format)
{
    GridInputs inputs;
    inputs.buildRoomFormat = format;
    return inputs;
}

// A grid over a plain listing: it lists what it is told (the master order unless set), keeps a
// selection and a cursor as the grid does, and records what it was asked to show.
class FakeGridSurface : public GridSurface {
public:
    explicit FakeGridSurface(std::function<QList<QUuid>()> listed) : m_listed(std::move(listed)) {}

    GridInputs editInputs;
    bool virtualOrder = false;
    bool armed = false;
    std::optional<QList<QUuid>> shown;  // the visible tiles; all listed ones when unset
    QSet<QUuid> selected;
    std::optional<int> cursor;
    std::optional<int> anchor;
    int columns = 4;
    int detailsOpened = 0;
    QStringList zonesApplied;  // "K:ab"
    QList<QUuid> trimsOpened;

    GridInputs inputs() const override { return editInputs; }
    bool displayIsVirtual() const override { return virtualOrder; }
    QList<QUuid> displayedIDs() const override { return m_listed(); }
    QList<QUuid> visibleIDs() const override { return shown.value_or(m_listed()); }
    QSet<QUuid> selection() const override { return selected; }
    void setSelection(const QSet<QUuid>& ids) override { selected = ids; }
    std::optional<int> cursorIndex() const override { return cursor; }
    void clearSelection() override
    {
        selected.clear();
        cursor.reset();
        anchor.reset();
    }
    void moveCursor(int by, bool extend) override
    {
        const QList<QUuid> listed = m_listed();
        if (listed.isEmpty())
            return;
        const int next = std::clamp<int>(cursor.value_or(anchor.value_or(0)) + by, 0, int(listed.size()) - 1);
        cursor = next;
        if (!extend || !anchor || *anchor >= listed.size())
            anchor = next;
        selected.clear();
        const QList<QUuid> visible = visibleIDs();
        for (int i = std::min(*anchor, next); i <= std::max(*anchor, next); ++i)
            if (visible.contains(listed[i]))
                selected.insert(listed[i]);
    }
    void openCursorDetail() override { ++detailsOpened; }
    int columnCount() const override { return columns; }
    void applyManualZone(const QString& letter, const QList<QUuid>& ids) override
    {
        QList<QUuid> sorted = ids;
        std::ranges::sort(sorted, [](const QUuid& a, const QUuid& b) { return LaneFixtures::letters({a}) < LaneFixtures::letters({b}); });
        zonesApplied.append(letter + u':' + QString::fromStdString(LaneFixtures::letters(sorted)));
    }
    void openTrim(const QUuid& id) override { trimsOpened.append(id); }
    bool tagCaptureArmed() const override { return armed; }
    void setTagCaptureArmed(bool on) override { armed = on; }

private:
    std::function<QList<QUuid>()> m_listed;
};

// One listing of lettered items in a store, the grid's road to it over the window's history, and
// a fake grid that lists the master order.
class GridEditFixture : public ::testing::Test {
protected:
    explicit GridEditFixture(const char* kinds = "sssss")
    {
        Project project = LaneFixtures::listing(kinds);
        project.id = id;
        store.setProjects({project});
    }

    const Project& stored() const { return *listing.listing(); }
    void edit(const std::function<void(Project&)>& change) { listing.write(change); }
    std::string master() const { return LaneFixtures::letters(stored().photos); }
    void select(const char* letters)
    {
        const QList<QUuid> ids = LaneFixtures::ids(letters);
        surface.selected = QSet<QUuid>(ids.cbegin(), ids.cend());
    }

    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    QUuid id = QUuid::createUuid();
    UndoManager undo;
    // The grid's binding as the editor gives it: reads and writes the store's listing.
    MediaGridBinding binding()
    {
        return {&store,
                [this]() -> const Project* {
                    const auto found = std::ranges::find(store.projects(), id, &Project::id);
                    return found != store.projects().end() ? &*found : nullptr;
                },
                [this](const std::function<void(Project&)>& change) {
                    QList<Project> projects = store.projects();
                    const auto found = std::ranges::find(projects, id, &Project::id);
                    if (found == projects.end())
                        return false;
                    change(*found);
                    store.setProjects(projects);
                    return true;
                },
                &undo};
    }
    GridListing listing{binding(), undo};
    FakeGridSurface surface{[this] {
        QList<QUuid> ids;
        if (const Project* project = listing.listing())
            for (const ProjectPhoto& item : project->photos)
                ids.append(item.id);
        return ids;
    }};
    GridBulkEdits edits{listing, surface};
};
