#pragma once

#include "Models/Listing/RenderFormat.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class CommandBus;
class EditorState;
struct Project;

// What the menu commands need of the editor on screen.
class EditorCommandTarget {
public:
    virtual ~EditorCommandTarget() = default;

    // The listing as it stands; null once it is gone.
    virtual const Project* listing() const = 0;
    virtual const EditorState& state() const = 0;
    virtual void editState(const std::function<void(EditorState&)>& change) = 0;
    // Changes the listing; false when it is gone.
    virtual bool write(const std::function<void(Project&)>& change) = 0;
    // A render is under way somewhere in the application.
    virtual bool isRendering() const = 0;
    virtual void startRenderFlow(RenderFormatLane lane) = 0;
    virtual void addMedia() = 0;
    virtual void exportPhotos() = 0;
};

// Carries the menu's commands to the editor while it is on screen: the tab keys, rendering the
// current cut, the draft preview, pre-flight, the clip factory's engine room, adding media and
// exporting photos, and the library's request for the render sheet. A command that does not
// apply (an empty listing, a render under way, a text that names no tab) is passed over quietly.
class EditorCommands : public QObject {
    Q_OBJECT
public:
    EditorCommands(CommandBus& bus, EditorCommandTarget& target, QObject* parent = nullptr);

    // What a film strip posts with the preview command so that the sheet opens for its own lane
    // and starts a draft by itself: "auto:" and the lane's stored text. A bare "auto" keeps the
    // lane last chosen.
    static QString autoPreviewPayload(RenderFormatLane lane);

    void handle(const QString& name, const QVariant& payload);

private:
    EditorCommandTarget& m_target;
};
