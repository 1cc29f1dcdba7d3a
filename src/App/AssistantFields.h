#pragma once

class MainWindow;
class ProjectEditorView;
class ProjectStore;

// Puts the assistant's field into a listing editor's toolbar, with the window's cached key
// presence, the language model and speech service at the addresses from the settings, and
// "Connect" opening the settings window. Main thread.
namespace AssistantFields {

void install(ProjectEditorView& editor, MainWindow& window, ProjectStore& store);

}  // namespace AssistantFields
