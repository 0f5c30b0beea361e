#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../engine/TempDir.h"

// Runs the real game binary and reads what it left behind.
namespace e2e {

// The tests' temporary folder, its path without the "/" at the end: the runs are
// given it as a root that "/data", "/pictures" and so on are added to.
class TempDir : public ::TempDir {
public:
    std::string path() const {
        const std::string& withSlash = ::TempDir::path();
        return withSlash.empty() ? withSlash : withSlash.substr(0, withSlash.size() - 1);
    }
};

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs LUMORA_BIN with `args` (each passed as one argument), headless and silent.
RunResult runLumora(const std::vector<std::string>& args);

void writeFile(const std::string& path, const std::string& text);
std::string readFile(const std::string& path);

// The trace's lines, parsed; lines that do not parse are skipped.
std::vector<nlohmann::json> readTrace(const std::string& path);
// Lines whose "event" is `event`.
std::vector<nlohmann::json> eventsOf(const std::vector<nlohmann::json>& trace, const std::string& event);

// Width and height from a PNG file's header; {0, 0} when it is not a PNG.
std::pair<int, int> pngSize(const std::string& path);

}  // namespace e2e
