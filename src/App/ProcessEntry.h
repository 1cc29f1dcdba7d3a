#pragma once

// Reads the command line before any window exists and decides what the process does.
namespace ProcessEntry {

int run(int argc, char** argv);

}  // namespace ProcessEntry
