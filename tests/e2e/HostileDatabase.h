#pragma once

#include <string>
#include <vector>

// Copies of the packaged "dress.db" damaged the ways a hand-edited or broken install
// can damage it, for runs of the real game that must survive them.
namespace e2e {

struct HostileDatabase {
    const char* name;  // what is wrong, short enough for a test name
    std::vector<const char*> statements;
};

// Every kind of damage the game is run against.
const std::vector<HostileDatabase>& hostileDatabases();

// Copies `packaged` to `destination` and runs the statements on the copy. False, with
// `error` set, when the copy cannot be made or a statement fails.
bool makeHostileDatabase(const std::string& packaged, const std::string& destination,
                         const HostileDatabase& damage, std::string& error);

}  // namespace e2e
