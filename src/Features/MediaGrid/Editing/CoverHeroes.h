#pragma once

#include <QList>

#include <optional>

struct Project;
struct ProjectPhoto;

// The listing's cover heroes: at most three pictures the cover renderer builds its covers from.
// A still is a hero by its path, a video by one frame of its trim window.
namespace CoverHeroes {

inline constexpr int maximum = 3;

// The item's place among the heroes: the first still hero of its path for a still, the first
// frame hero of its path for a video. Outside pictures mark no item.
std::optional<int> index(const Project& project, const ProjectPhoto& item);

// Where a video's hero frame is taken, in seconds into its file: 0.7 s into a trim without a
// length, else 35% into the trim but at least 0.3 s in, and never past the trim's end.
double frameTime(const ProjectPhoto& video);

// Takes a hero out, or adds the item as the last hero while there are fewer than three;
// answers whether the heroes changed. A listing without cover settings gains the defaults.
bool toggle(Project& project, const ProjectPhoto& item);

// Takes out the heroes that marked one of the removed items and mark no item still in the
// listing, so a cover never shows a picture the user deleted from it. Outside pictures stay.
void forgetRemoved(Project& project, const QList<ProjectPhoto>& removed);

}  // namespace CoverHeroes
