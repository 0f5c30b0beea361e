#pragma once

#include <map>
#include <string>
#include <vector>

#include "LumoraProcess.h"

// The player's own folders for a run that is not play: the XDG folders and TMPDIR inside a
// test folder, holding what a player who has not played yet has (one photo), and an out
// folder with files of its own. After the run, check() reports anything the run changed
// there or left behind.
namespace e2e {

class PlayerFolders {
public:
    PlayerFolders();
    // The --out folder, which already holds two files of the player's.
    std::string out() const { return _dir.file("out"); }
    std::string file(const std::string& name) const { return _dir.file(name); }
    // "NAME=value" entries that point the run at these folders, headless and silent.
    std::vector<std::string> environment() const;
    // What the run changed among the player's files, or "" when it left them alone.
    std::string check() const;

private:
    TempDir _dir;
    std::map<std::string, std::string> _data, _pictures;
};

}  // namespace e2e
