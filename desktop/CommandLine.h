#pragma once

#include <string>

// What the desktop host was asked to do.
struct CommandLine {
    int width = 640;
    int height = 960;
    bool headless = false;
    bool demo = false;
    bool help = false;
    std::string script;
    std::string trace;
    std::string outDir;
    std::string dataDir;
    std::string picturesDir;
    std::string assetsDir;
    std::string bench;  // empty: no benchmark; else "sprites", "dabs", "scenes" or "all"
    bool verbose = false;
    int princess = 1;     // the princess the demo chooses, 1 to 4
    long soakEvents = 0;  // 0: no soak; else the number of random inputs to play
    unsigned soakSeed = 1;
};

// Returns false and sets `error` on an unknown option or a bad value.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
const char* usageText();
