#include "Bench.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "BenchChanges.h"
#include "BenchDabs.h"
#include "BenchFill.h"
#include "BenchMake.h"
#include "BenchScenes.h"
#include "BenchSpa.h"
#include "BenchSprites.h"
#include "base/FileUtils.h"
#include "base/UserDefault.h"

namespace {

// Each benchmark makes its own view and scenes; run them one per process so one
// cannot leave the Director in a state that skews the next.
bool runInChild(const char* which, const CommandLine& cl) {
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        std::string self = "/proc/self/exe";
        if (cl.dataDir.empty()) {
            execl(self.c_str(), "lumora", "--bench", which, static_cast<char*>(nullptr));
        } else {
            execl(self.c_str(), "lumora", "--bench", which, "--data-dir", cl.dataDir.c_str(),
                  static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int runBenchmarks(const CommandLine& cl) {
    bool ok = true;
    if (cl.bench == "all") {
        for (const char* which : {"sprites", "dabs", "fill", "scenes", "changes"})
            ok = runInChild(which, cl) && ok;
    } else if (cl.bench == "sprites") {
        ok = runSpritesBenchmark();
    } else if (cl.bench == "dabs") {
        ok = runDabsBenchmark();
    } else if (cl.bench == "fill") {
        ok = runFillBenchmark();
    } else if (cl.bench == "changes") {
        ok = runChangesBenchmark();
    } else {
        ok = runScenesBenchmark();
        ok = runMakeBenchmark() && ok;
        // Those two launch in folders of their own and remove them; the spa's runs in this run's.
        if (!cl.dataDir.empty()) {
            engine::FileUtils::getInstance()->setWritablePath(cl.dataDir);
            engine::UserDefault::getInstance()->reload();
        }
        ok = runSpaBenchmark(cl.dataDir) && ok;
    }
    if (!ok) std::fprintf(stderr, "lumora: a benchmark failed\n");
    return ok ? 0 : 1;
}
