#pragma once

#include "Features/ProjectEditor/EditorCommands.h"
#include "Features/ProjectEditor/EditorSheets.h"
#include "Services/Library/ListingLibrary.h"
#include "Support/SpendLedger.h"

#include <QObject>
#include <QPointer>

class CommandBus;
class MediaAdder;
class ProjectEditorView;
class ProjectStore;
class StillsExporter;

// The editor's operations around its views: adding media and exporting stills, the road into
// the render sheet behind the budget question, the menu commands, the sheets, alerts, overlay and
// toast, and what happens when a listing opens (access to its folders, reading its shot tags).
// It lives as long as the editor it serves. The library and the ledger come from the window
// once it has them: without the library adding media does nothing, without the ledger no budget
// is known.
class EditorActions : public QObject, public EditorCommandTarget {
    Q_OBJECT
public:
    EditorActions(ProjectEditorView& editor, ProjectStore& store, CommandBus& bus);
    ~EditorActions() override;

    // The library's services for this listing; given once, it reads the listing's shot tags when
    // this device never looked at its photos.
    void setLibrary(ListingLibrary* library);
    void setLedger(SpendLedger* ledger);
    SpendLedger* ledger() const { return m_ledger; }

    // What the application opens for the editor once it has it.
    void setOpeners(EditorSheets::Openers openers) { m_sheets->setOpeners(std::move(openers)); }
    // Whether a render runs anywhere; none: nothing ever does.
    void setRenderingProbe(std::function<bool()> probe) { m_rendering = std::move(probe); }

    ListingLibrary* library() const { return m_library; }
    EditorSheets* sheets() const { return m_sheets; }
    MediaAdder* mediaAdder() const { return m_adder; }
    StillsExporter* stillsExporter() const { return m_exporter; }

    // EditorCommandTarget
    const Project* listing() const override;
    const EditorState& state() const override;
    void editState(const std::function<void(EditorState&)>& change) override;
    bool write(const std::function<void(Project&)>& change) override;
    bool isRendering() const override;
    void startRenderFlow(RenderFormatLane lane) override;
    void addMedia() override;
    void exportPhotos() override;

private:
    // Access to every folder the listing draws from, renewed before the one it replaces lets go.
    void renewFolderAccess();
    void showResult(const QString& message);

    ProjectEditorView& m_editor;
    QPointer<ListingLibrary> m_library;
    QPointer<SpendLedger> m_ledger;
    std::function<bool()> m_rendering;
    MediaAdder* m_adder = nullptr;
    StillsExporter* m_exporter;
    EditorSheets* m_sheets;
    EditorCommands* m_commands;
};
