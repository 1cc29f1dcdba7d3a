#pragma once

#include <QLockFile>

#include <memory>

// Whether the application is running on this account: the running application holds a lock
// file in its folder, which command-line diagnostics that work on the same store look at. A lock
// left by a process that has ended counts for nothing.
namespace RunningInstance {

// Held by the application for as long as it runs; none when the lock cannot be had.
std::unique_ptr<QLockFile> claim();

// Whether another process holds the application's lock. Makes nothing.
bool heldElsewhere();

}  // namespace RunningInstance
