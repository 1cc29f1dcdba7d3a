#include "Services/Composition/ClipRenderQueues.h"

namespace ClipRenderQueues {

void cancelAndRemove(const QUuid&)
{
}

}  // namespace ClipRenderQueues
