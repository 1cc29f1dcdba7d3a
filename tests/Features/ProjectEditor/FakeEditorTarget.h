/*
 * Stands in for an editor behind the EditorCommandTarget interface: changes go straight into
 * public members, and the render, add and export requests are merely recorded for a test to read.
 */
#pragma once

#include "Features/ProjectEditor/EditorCommands.h"
#include "Features/Shared/EditorState.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"

#include <QList>

#include <memory>
#include <optional>

// An editor as the commands and the sheets see it: a listing and its state, and a record of the
// operations asked of it.
class FakeEditorTarget : public EditorCommandTarget {
public:
    // Null once a test resets the project, which is how it plays an editor without a listing.
    const Project* listing() const override { return project ? &*project : nullptr; }
    const EditorState& state() const override { return editor; }
    // The callback runs last, so it sees the changed state and the raised count. Writes to the
    // listing are not counted here.
    void editState(const std::function<void(EditorState&)>& change) override
    {
        change(editor);
        ++edits;
        if (onEdit)
            onEdit();
    }
    // Without a listing the change is not run and the caller is told so.
    bool write(const std::function<void(Project&)>& change) override
    {
        if (!project)
            return false;
        change(*project);
        return true;
    }
    bool isRendering() const override { return rendering; }
    void startRenderFlow(RenderFormatLane lane) override { renderLanes.append(lane); }
    void addMedia() override { ++addMediaCalls; }
    void exportPhotos() override { ++exportCalls; }

    // Must stay above the editor state, which is built from it.
    std::shared_ptr<Defaults> defaults = Defaults::inMemory();
    EditorState editor{*defaults};
    std::optional<Project> project = Project::make(QStringLiteral("Harbor View"), QStringLiteral("4 Quay St"));
    bool rendering = false;
    int edits = 0;
    std::function<void()> onEdit;
    QList<RenderFormatLane> renderLanes;
    int addMediaCalls = 0;
    int exportCalls = 0;
};
