/*
 * The path healing step has an empty body and does nothing.
 */
#include "Models/ProjectStore.h"

void ProjectStore::healContainerPaths()
{
}
