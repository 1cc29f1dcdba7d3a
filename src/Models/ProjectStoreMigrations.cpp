/*
 * All four migration steps have empty bodies and change nothing.
 */
#include "Models/ProjectStore.h"

void ProjectStore::migrateHorizontalBeatSync()
{
}

void ProjectStore::migratePairAdjacency()
{
}

void ProjectStore::migrateCutListsAll()
{
}

void ProjectStore::migrateBrandingSplit()
{
}
