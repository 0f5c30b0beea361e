#include "Bench.h"

#include <cstdio>

#include "BenchDabs.h"
#include "BenchMake.h"
#include "BenchScenes.h"
#include "BenchSpa.h"
#include "BenchSprites.h"

int runBenchmarks(const CommandLine& cl) {
    bool all = cl.bench == "all";
    bool ok = true;
    if (all || cl.bench == "sprites") ok = runSpritesBenchmark() && ok;
    if (all || cl.bench == "dabs") ok = runDabsBenchmark() && ok;
    if (all || cl.bench == "scenes") ok = runScenesBenchmark() && ok;
    if (all || cl.bench == "scenes") ok = runMakeBenchmark() && ok;
    if (all || cl.bench == "scenes") ok = runSpaBenchmark(cl.dataDir) && ok;
    if (!ok) std::fprintf(stderr, "lumora: a benchmark failed\n");
    return ok ? 0 : 1;
}
