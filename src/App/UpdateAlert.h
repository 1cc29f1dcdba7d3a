#pragma once

#include "App/Updater.h"

// Tells the user how a check for updates ended, in a window that does not block the
// application. A cancelled check says nothing.
namespace UpdateAlert {

void show(const Updater::Outcome& outcome);

}  // namespace UpdateAlert
