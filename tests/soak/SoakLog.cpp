/*
 * Turns the text printed by a soak run into figures a test can judge. readSoakLog() sorts each
 * line into the final totals, a memory sample, scene counts or the start of a fault report, and
 * ignores the rest. rssGrowthKilobytes() then works on the collected samples, which must be in the
 * order they were printed.
 */
#include "SoakLog.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace soak {

namespace {

// Counts the marker line itself, so a report holds up to 39 lines after it.
constexpr int kReportLines = 40;

// Markers are searched anywhere in the line, since sanitizers put a process id or a source
// position before them.
bool startsFault(const std::string& line) {
    static const char* const markers[] = {"ERROR: AddressSanitizer",
                                          "ERROR: LeakSanitizer",
                                          "runtime error:",
                                          "[assert]",
                                          "SUMMARY: UndefinedBehaviorSanitizer",
                                          "SOAK: redraw differs"};
    for (const char* marker : markers) {
        if (line.find(marker) != std::string::npos) return true;
    }
    return false;
}

// Expects a line with the "SOAK: scenes" prefix, which the caller has checked. "Home=3 Make=1"
// adds 3 and 1; counts are added, so a repeated line sums up, and words without "=" are skipped.
void readScenes(const std::string& line, std::map<std::string, int>& scenes) {
    std::istringstream in(line.substr(std::string("SOAK: scenes").size()));
    std::string entry;
    while (in >> entry) {
        size_t eq = entry.find('=');
        if (eq == std::string::npos) continue;
        scenes[entry.substr(0, eq)] += std::atoi(entry.c_str() + eq + 1);
    }
}

}  // namespace

SoakLog readSoakLog(const std::string& output) {
    SoakLog log;
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        long events = 0, frames = 0, rss = 0;
        int ended = 0;
        // The %127s below leaves the last byte for the terminating zero.
        char scene[128];
        if (std::sscanf(line.c_str(), "SOAK: done events=%ld frames=%ld ended=%d", &events, &frames,
                        &ended) == 3) {
            log.finished = true;
            log.events = events;
            log.frames = frames;
            log.endedByGame = ended != 0;
        } else if (std::sscanf(line.c_str(), "SOAK: events=%ld frames=%ld scene=%127s rss_kb=%ld", &events,
                               &frames, scene, &rss) == 4) {
            log.rss.push_back({events, rss});
        } else if (line.rfind("SOAK: scenes", 0) == 0) {
            readScenes(line, log.scenes);
        } else if (startsFault(line)) {
            std::string report;
            // The outer loop does not skip the copied lines, so a second marker among them starts
            // an overlapping report of its own.
            for (size_t j = i; j < lines.size() && j < i + kReportLines; ++j) report += lines[j] + "\n";
            log.faults.push_back(report);
        }
    }
    return log;
}

long rssGrowthKilobytes(const std::vector<RssSample>& samples) {
    const size_t n = samples.size();
    if (n < 8) return 0;
    // With the minimum of 8 samples this gives 3 and 5, so the windows hold 2 and 3 samples and
    // neither median reads an empty list.
    const size_t settled = n * 4 / 10, tail = n * 7 / 10;
    auto median = [&](size_t from, size_t to) {
        std::vector<long> levels;
        for (size_t i = from; i < to; ++i) levels.push_back(samples[i].kilobytes);
        // Only the middle element needs its sorted place. For an even count this is the upper of
        // the two middle values.
        std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
        return levels[levels.size() / 2];
    };
    // A level that falls counts as no growth.
    return std::max(0L, median(tail, n) - median(settled, tail));
}

}  // namespace soak
