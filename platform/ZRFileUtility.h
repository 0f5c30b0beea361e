#pragma once

#include <string>

// File helpers for the photo export. Static members only.
class ZRFileUtility {
public:
    // The host's shared-storage root (ZRSystemFunction::getSdCardPath), without a
    // trailing "/"; empty when the host has none.
    static std::string getStoragePath();

    // Creates the one folder `path` (its parent must exist), readable and writable by
    // everyone the process's file-mode mask allows. True when it was created or is
    // already a folder; false (logged) otherwise, including when a file of that name
    // is in the way.
    static bool createDirectory(const std::string& path);

    ZRFileUtility() = delete;
};
