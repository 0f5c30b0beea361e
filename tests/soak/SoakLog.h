#pragma once

#include <map>
#include <string>
#include <vector>

// What one `lumora --soak` run printed, read back from its output.
namespace soak {

struct RssSample {
    long events = 0;
    long kilobytes = 0;
};

struct SoakLog {
    bool finished = false;  // the "SOAK: done" line was printed
    bool endedByGame = false;
    long events = 0;
    long frames = 0;
    std::vector<RssSample> rss;
    std::map<std::string, int> scenes;  // scene name -> times shown
    // Sanitizer reports, engine assertions and other lines that mean a fault, each
    // with the lines that follow it (the report's stack).
    std::vector<std::string> faults;
};

SoakLog readSoakLog(const std::string& output);

// Resident memory after warm-up: how far the median of the last 30 % of the samples
// rises above the median of the 30 % before them (the first 40 % are warm-up); 0 with
// fewer than 8 samples. Each scene holds a different working set, so a sample's level
// says which scene it caught, and a scene's passing peak (a photo being taken) says
// nothing of growth: the middle of many samples moves only when the whole level does.
long rssGrowthKilobytes(const std::vector<RssSample>& samples);

}  // namespace soak
