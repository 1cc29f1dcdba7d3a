#include "Services/Composition/Cards/DisclosureBadge.h"

namespace DisclosureBadge {

// The seal's look is drawn elsewhere; until then composed films carry no seal layers.
QList<Layer> makeLayers(const QString&, QSize, double, DisclosureProminence, bool)
{
    return {};
}

}  // namespace DisclosureBadge
