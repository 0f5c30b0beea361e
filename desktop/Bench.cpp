/*
 * Runs the benchmark the command line names in this process and turns its result into an exit
 * status, 0 for success and 1 for failure. The name "all" instead starts this program again for
 * one benchmark after another, and a child comes back through the same function with a single
 * name. A name that matches no branch runs the scenes, make and spa benchmarks in turn.
 */
#include "Bench.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchChanges.h"
#include "BenchDabs.h"
#include "BenchFill.h"
#include "BenchFrames.h"
#include "BenchLaunch.h"
#include "BenchMake.h"
#include "BenchMemory.h"
#include "BenchScenes.h"
#include "BenchSpa.h"
#include "BenchSprites.h"

namespace {

// Each benchmark makes its own view and scenes; run them one per process so one
// cannot leave the Director in a state that skews the next.
bool runInChild(const char* which, const CommandLine& cl) {
    // Text still buffered here would otherwise come out after the child's lines when stdout is a
    // file or a pipe.
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        std::vector<std::string> args = {"lumora", "--bench", which};
        if (!cl.dataDir.empty()) args.insert(args.end(), {"--data-dir", cl.dataDir});
        if (which == std::string("dabs")) args.insert(args.end(), {"--dabs", std::to_string(cl.benchDabs)});
        if (cl.sizeGiven)
            args.insert(args.end(), {"--size", std::to_string(cl.width) + "x" + std::to_string(cl.height)});
        // These pointers lead into the strings of `args`, so `args` must stay unchanged until
        // execv.
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        // execv returns only on failure; _exit then ends the child without the parent's exit
        // handlers, and 127 reads as a failure below.
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int runBenchmarks(const CommandLine& cl) {
    if (cl.sizeGiven) setBenchWindowSize(cl.width, cl.height);
    const bool drawsTheGame =
        cl.bench != "all" && cl.bench != "sprites" && cl.bench != "dabs" && cl.bench != "fill";
    if (drawsTheGame) {
        // A landscape window holds a portrait column, as in play: the figures are for that.
        std::printf("RESULT name=screen window=%dx%d frame=%dx%d\n", benchWindowWide(), benchWindowHigh(),
                    benchScreenWide(), benchScreenHigh());
    }
    bool ok = true;
    if (cl.bench == "all") {
        // The child's run stands left of `&&`, so an earlier failure does not skip the later
        // benchmarks.
        for (const char* which : {"sprites", "dabs", "fill", "scenes", "changes", "launch", "memory"})
            ok = runInChild(which, cl) && ok;
    } else if (cl.bench == "sprites") {
        ok = runSpritesBenchmark();
    } else if (cl.bench == "dabs") {
        ok = runDabsBenchmark(cl.benchDabs);
    } else if (cl.bench == "fill") {
        ok = runFillBenchmark();
    } else if (cl.bench == "changes") {
        ok = runChangesBenchmark();
    } else if (cl.bench == "launch") {
        ok = runLaunchBenchmark();
    } else if (cl.bench == "memory") {
        ok = runMemoryBenchmark();
    } else {
        ok = runScenesBenchmark();
        ok = runMakeBenchmark() && ok;
        ok = runSpaBenchmark() && ok;
    }
    if (!ok) std::fprintf(stderr, "lumora: a benchmark failed\n");
    return ok ? 0 : 1;
}
