#pragma once

#include "Features/Shell/AppCommands.h"

class QAction;
class QMenuBar;

// The menu bar built from the key table. Main thread.
namespace AppCommands {

// The application's own items beside the listing commands; the menus hold them.
struct MenuActions {
    QAction* settings = nullptr;
    QAction* quit = nullptr;
    QAction* askAgentVeyla = nullptr;  // opens the open listing's assistant; off outside a listing
    QAction* checkForUpdates = nullptr;
    QAction* reportProblem = nullptr;
    QAction* about = nullptr;
};

// Fills the menu bar: File (the listing items, Settings…, Quit), Listing, Render, Help (Agent
// Veyla, updates, the problem report, the About box). Each
// listing item posts its command on CommandBus::shared() and does nothing else; Settings… and
// Quit are left to the caller to connect.
MenuActions install(QMenuBar& bar);

}  // namespace AppCommands
