/*
 * Both steps have empty bodies, so calling them changes nothing.
 */
#include "Models/ProjectStore.h"

void ProjectStore::cleanUpBrandAssets()
{
}

void ProjectStore::resumeIncompleteCopies()
{
}
