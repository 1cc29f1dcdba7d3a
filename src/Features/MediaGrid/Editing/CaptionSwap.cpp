/*
 * Exchanges the overlay text and subtitle of two photos in place, choosing the caption pair by the
 * lane's format.
 */
#include "Features/MediaGrid/Editing/CaptionSwap.h"

#include "Models/Listing/Project.h"

#include <algorithm>
#include <utility>

namespace CaptionSwap {

bool swap(Project& project, RenderFormat curatingFormat, const QUuid& a, const QUuid& b)
{
    if (a == b)
        return false;
    const auto first = std::ranges::find(project.photos, a, &ProjectPhoto::id);
    const auto second = std::ranges::find(project.photos, b, &ProjectPhoto::id);
    // Both lookups must succeed before the first write, so an unknown id leaves the project
    // untouched.
    if (first == project.photos.end() || second == project.photos.end())
        return false;
    // Every format other than 16:9 shares the vertical pair.
    if (curatingFormat == RenderFormat::horizontal16x9) {
        std::swap(first->horizontalOverlayText, second->horizontalOverlayText);
        std::swap(first->horizontalOverlaySubtitle, second->horizontalOverlaySubtitle);
    } else {
        std::swap(first->verticalOverlayText, second->verticalOverlayText);
        std::swap(first->verticalOverlaySubtitle, second->verticalOverlaySubtitle);
    }
    return true;
}

}  // namespace CaptionSwap
