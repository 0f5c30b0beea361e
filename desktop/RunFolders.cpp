/*
 * Settles where a run writes before it starts: folders already named are kept, and gaps are filled
 * from the demo's output folder or from one temporary folder. That folder's path is remembered,
 * and its removal is tied to this object's lifetime, so the object must outlive all use of the
 * paths.
 */
#include "RunFolders.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace {

const char* kDefaultDemoOut = "out/demo";

}  // namespace

RunFolders::~RunFolders() {
    if (_made.empty()) return;
    // With an error code, a failed removal is logged instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_made, ec);
    if (ec)
        engine::logWarning("FILES: cannot remove the run's folder %s: %s", _made.c_str(),
                           ec.message().c_str());
}

bool RunFolders::prepare(CommandLine& cl) {
    if (cl.demo) {
        if (cl.outDir.empty()) cl.outDir = kDefaultDemoOut;
        std::error_code ec;
        std::filesystem::create_directories(cl.outDir, ec);
        if (ec) {
            std::fprintf(stderr, "lumora: cannot make the folder %s: %s\n", cl.outDir.c_str(),
                         ec.message().c_str());
            return false;
        }
        // Set before the temporary folder is considered, so demo photos survive the run.
        if (cl.picturesDir.empty()) cl.picturesDir = cl.outDir;
    }
    if (!_made.empty() || (!cl.dataDir.empty() && !cl.picturesDir.empty())) return true;

    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : temp) / "lumora-run-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
    if (!::mkdtemp(pattern.data())) {
        std::perror(("lumora: cannot make a folder for this run: " + pattern).c_str());
        return false;
    }
    _made = pattern;
    if (cl.dataDir.empty()) cl.dataDir = _made + "/data";
    if (cl.picturesDir.empty()) cl.picturesDir = _made + "/pictures";
    engine::logInfo("FILES: this run writes into a folder of its own, %s, removed when it ends",
                    _made.c_str());
    return true;
}
