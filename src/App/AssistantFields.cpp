/*
 * Assembles the services an assistant field needs and places the field in the editor's toolbar.
 * Editor and window are reached through guarded pointers, so callbacks that outlast them find null
 * instead of a dangling address.
 */
#include "App/AssistantFields.h"

#include "App/MainWindow.h"
#include "Features/AgentVeyla/AgentVeylaField.h"
#include "Features/AgentVeyla/MediaReplyPlayer.h"
#include "Features/ProjectEditor/EditorToolbar.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Platform/Tasks.h"
#include "Services/Assistant/KeyPresence.h"
#include "Store/ProjectStore.h"

#include <QLayout>
#include <QPointer>

namespace {

// One cache of the keyring's answers per window, shared by every editor's field.
KeyPresence& presenceOf(MainWindow& window)
{
    const QString name = QStringLiteral("assistantKeyPresence");
    // The window's children serve as the registry: the first editor creates the cache and
    // refreshes it, later ones find it by name and reuse it without another refresh. As a child,
    // it goes with the window.
    if (auto* found = window.findChild<KeyPresence*>(name, Qt::FindDirectChildrenOnly))
        return *found;
    auto* presence = new KeyPresence(AssistantKeys::keychain(), Tasks::shared(), &window);
    presence->setObjectName(name);
    presence->refresh();
    return *presence;
}

}  // namespace

namespace AssistantFields {

void install(ProjectEditorView& editor, MainWindow& window, ProjectStore& store)
{
    Defaults& defaults = store.defaults();
    AgentVeylaField::Services services{
        store,
        [view = QPointer<ProjectEditorView>(&editor)] { return view ? view->ledger() : nullptr; },
        presenceOf(window),
        Tasks::shared(),
        [&defaults] {
            // Address and image limit are asked for at each call rather than fixed at install. The
            // lambda keeps a reference to the store's defaults, so the store must outlive the
            // field.
            return ClaudeConnection{ClaudeConnection::configuredBase(defaults), {}, {},
                                    ClaudeConnection::configuredMaxImages(defaults)};
        },
        AgentVeylaVoice::elevenLabs(defaults, store.clock()),
        std::make_shared<MediaReplyPlayer>(),
        [w = QPointer<MainWindow>(&window)] {
            if (w)
                emit w->settingsRequested();
        },
    };
    auto* field = new AgentVeylaField(std::move(services), [view = QPointer<ProjectEditorView>(&editor)] {
        return view ? view->listing() : nullptr;
    });
    // The slot must already have a layout. Adding the field, which was made without a parent,
    // gives it to the slot's widget.
    editor.toolbar()->assistantSlot()->layout()->addWidget(field);
}

}  // namespace AssistantFields
