#pragma once

#include <string>

// The frame sizes the screen adaptation fills. Past 4096 pixels a side (over twice the
// frame the hd pictures are drawn for) the pictures blur, and every full-screen capture
// and canvas would pass 64 MB; a frame costs seconds.
inline constexpr int kMinFrameSide = 64;
inline constexpr int kMaxFrameSide = 4096;

// What the desktop host was asked to do.
struct CommandLine {
    int width = 640;
    int height = 960;
    bool sizeGiven = false;
    bool headless = false;
    bool demo = false;
    bool help = false;
    std::string script;
    std::string trace;
    std::string outDir;
    std::string dataDir;
    std::string picturesDir;
    std::string assetsDir;
    std::string
        bench;  // empty: no benchmark; else "sprites", "dabs", "fill", "scenes", "changes", "launch" or "all"
    int benchDabs = 200;  // dabs a frame of the dab benchmark
    bool verbose = false;
    int princess = 1;     // the princess the demo chooses, 1 to 4
    long soakEvents = 0;  // 0: no soak; else the number of random inputs to play
    unsigned soakSeed = 1;
    int firstFrameFd = -1;  // -1: play on; else launch, show one frame, report on this descriptor, quit
};

// Returns false and sets `error` on an unknown option or a bad value.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
const char* usageText();
