#pragma once

#include <string>

#include "CommandLine.h"

// The folders of a run that is not play (the demo, a soak, the benchmarks), so it never
// touches the player's settings, album or photos: where the command line names no data
// or pictures folder, a new temporary folder stands in, removed with everything in it
// when this object goes. The demo's photos go to its --out folder instead.
class RunFolders {
public:
    RunFolders() = default;
    ~RunFolders();
    RunFolders(const RunFolders&) = delete;
    RunFolders& operator=(const RunFolders&) = delete;

    // Fills in `cl.dataDir` and `cl.picturesDir` where they are empty (and the demo's
    // `cl.outDir`). False, with a message, when a folder cannot be made.
    bool prepare(CommandLine& cl);

private:
    std::string _made;  // the temporary folder this object created, if any
};
