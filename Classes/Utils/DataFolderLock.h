#pragma once

#include <string>

// Tells a launch whether it is the only process of the game on its writable directory.
// Every process holds a lock on "lumora.lock" there for its whole life: a shared one
// while it plays, an exclusive one while it repairs or tidies the folder at launch, so
// no process ever replaces or sweeps files another one is using. Static members only.
class DataFolderLock {
public:
    // Takes the lock of `folder` (ending in "/"). True, with the lock held exclusively,
    // when no other process of the game uses the folder; false, with a shared lock (or
    // none, logged, when the folder cannot hold the lock file), otherwise.
    static bool acquireSole(const std::string& folder);
    // Turns the exclusive lock into a shared one, letting other processes start.
    static void share();

    DataFolderLock() = delete;
};
