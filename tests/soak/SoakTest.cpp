// Random input against the sanitized game: no crash, no sanitizer report, no broken
// precondition, resident memory flat after warm-up, and every scene reached.
//   soak_tests [--events N] [--seed S] [--per-run N] [--bin LUMORA]   (or LUMORA_SOAK_EVENTS=N)
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "HostileDatabase.h"
#include "LumoraProcess.h"
#include "SoakLog.h"

namespace {

struct Settings {
    // CI's length: each scene entered dozens of times, over a hundred background trips,
    // some 5000 redraw checks and 32 samples of resident memory. --events (or
    // LUMORA_SOAK_EVENTS) plays longer.
    long events = 8000;
    // Events a launch plays at the most (--per-run N), so that a launch finding
    // the database, settings and photos an earlier one left runs under the sanitizers too.
    // A launch the game ends itself, at its exit question, is followed by another as well.
    long perRun = 5000;
    unsigned seed = 1;
    std::string binary = LUMORA_SANITIZED_BIN;
};
Settings gSettings;

// Tiny frames: the soak is about the game's logic, and pixels are what the software
// rasterizer spends its time on (the canvases and captures keep their design size).
// Aspect ratios of phones and tablets, so screen adaptation moves every button; now and
// then a larger frame.
const char* const kFrameSizes[] = {"64x96", "64x114", "72x96", "64x128", "160x240"};
constexpr int kFrameSizeCount = 5;

// Every scene: the weighting must lead the soak into each of them.
const char* const kExpectedScenes[] = {"Loading", "Home",  "Select",    "Spa",
                                       "Make",    "Dress", "ShowModel", "AlbumScene"};

// scanThreadLocals false: the leak check leaves thread-local storage out of its scan and
// takes the suppressions for what only that storage points to (see runSoak).
std::vector<std::string> sanitizerEnvironment(bool scanThreadLocals) {
    const std::string lsan =
        scanThreadLocals
            ? "LSAN_OPTIONS=print_suppressions=0:suppressions=" + std::string(LUMORA_SOURCE_DIR) +
                  "/tests/soak/lsan.supp"
            : "LSAN_OPTIONS=print_suppressions=0:use_tls=0:suppressions=" + std::string(LUMORA_SOURCE_DIR) +
                  "/tests/soak/lsan-no-tls.supp";
    return {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
            // Frames this small draw faster on the main thread than handed to helpers.
            "LP_NUM_THREADS=0",
            // No shader cache thread (and nothing written to the user's cache): the leak
            // check then stops the main thread alone, see Soak::run.
            "MESA_SHADER_CACHE_DISABLE=true",
            // A small quarantine keeps resident memory meaningful; use-after-free of
            // anything freed in the last few frames is still caught.
            "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:quarantine_size_mb=16:malloc_context_size=20",
            "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1", lsan};
}

struct SoakRun {
    std::vector<std::string> args;
    e2e::ChildResult result;
    soak::SoakLog log;
};

// The leak checker scans the stopped process from a tracer thread of its own, and that
// tracer can fault (signal 11) inside the sanitizer after the game ended cleanly: it reads
// a dynamic thread-local block from a table entry that holds garbage (logged as
// "DTLS 13 at 0x000000000ebe-0x001800001fc0"). Whether it does depends on the memory
// layout of the run, so some runs fault every time. Such a run is played again as it was,
// then once more with thread-local storage left out of the scan; any other failure stands.
bool leakCheckerFaulted(const SoakRun& run) {
    const std::string& o = run.result.output;
    return run.log.finished && run.log.faults.empty() &&
           o.find("Tracer caught signal") != std::string::npos &&
           o.find("LeakSanitizer has encountered a fatal error") != std::string::npos;
}

SoakRun runSoak(const e2e::TempDir& dir, long events, unsigned seed, const char* size) {
    SoakRun run;
    run.args = {"--assets",   LUMORA_ASSETS,          "--size",         size,
                "--soak",     std::to_string(events), "--seed",         std::to_string(seed),
                "--data-dir", dir.file("data"),       "--pictures-dir", dir.file("pictures")};
    e2e::ChildOptions options;
    options.args = run.args;
    // A hang is a fault too; a soak event takes a few milliseconds.
    options.timeoutSeconds = static_cast<int>(120 + events / 10);
    for (int attempt = 1;; ++attempt) {
        options.env = sanitizerEnvironment(attempt < 3);
        run.result = e2e::runChild(gSettings.binary, options);
        run.log = soak::readSoakLog(run.result.output);
        if (attempt == 3 || !leakCheckerFaulted(run)) return run;
        std::printf("soak: the leak checker itself faulted after a clean run; playing it again\n");
    }
}

std::string reproduce(const SoakRun& run) {
    std::string line = gSettings.binary;
    for (const std::string& a : run.args) line += " " + a;
    return line;
}

// Everything that says the run went wrong, or "" when it went right.
std::string problems(const SoakRun& run, bool assertionsAllowed) {
    std::string out;
    if (run.result.timedOut) out += "the run hung and was killed\n";
    if (run.result.exitCode != 0) out += "exit status " + std::to_string(run.result.exitCode) + "\n";
    if (!run.log.finished) out += "no \"SOAK: done\" line\n";
    for (const std::string& fault : run.log.faults) {
        if (assertionsAllowed && fault.rfind("[assert]", 0) == 0) continue;
        out += fault;
    }
    if (!out.empty() && run.log.faults.empty()) {
        const std::string& o = run.result.output;
        out += "last output:\n" + o.substr(o.size() > 3000 ? o.size() - 3000 : 0);
    }
    return out;
}

// Samples as a soak takes them: each scene has its own working set, so the level jumps
// with the scene a sample caught, and now and then a scene peaks for a moment (a photo
// being taken); only a rise of the whole level is growth.
TEST(SoakLog, MemoryGrowthIsARiseOfTheLevelNotASceneWithMoreToHold) {
    auto samples = [](long leakPerSample, long spike) {
        const long sceneLevels[] = {291000, 306000, 298000, 310000, 296000};
        std::vector<soak::RssSample> out;
        for (long i = 0; i < 60; ++i) out.push_back({i * 250, sceneLevels[(i * 3) % 5] + i * leakPerSample});
        out[55].kilobytes += spike;
        return out;
    };
    struct Case {
        long leakPerSample, spike;
        long atLeast, below;
    } cases[] = {{0, 0, 0, 1}, {0, 40000, 0, 1}, {1000, 0, 17000, 21000}, {3000, 40000, 52000, 58000}};
    for (const Case& c : cases) {
        long growth = soak::rssGrowthKilobytes(samples(c.leakPerSample, c.spike));
        EXPECT_GE(growth, c.atLeast) << c.leakPerSample << " kB a sample, a peak of " << c.spike;
        EXPECT_LT(growth, c.below) << c.leakPerSample << " kB a sample, a peak of " << c.spike;
    }
    EXPECT_EQ(soak::rssGrowthKilobytes({{0, 100}, {1, 900000}}), 0) << "too few samples to tell";
}

TEST(SoakLog, OnlyTheLeakCheckersOwnFaultAfterACleanRunIsPlayedAgain) {
    const std::string done = "SOAK: done events=300 frames=2117 ended=0\n";
    const std::string tracer =
        "Tracer caught signal 11: addr=0xf48 pc=0x7f43f7ee80f0 sp=0x7f43e63d8d10\n"
        "==23095==LeakSanitizer has encountered a fatal error.\n";
    const std::string leak = "==1==ERROR: LeakSanitizer: detected memory leaks\n";
    struct Case {
        std::string output;
        bool again;
    } cases[] = {{done + tracer, true},
                 {done + leak + tracer, false},
                 {tracer, false},
                 {done + "==23095==LeakSanitizer has encountered a fatal error.\n", false}};
    for (const Case& c : cases) {
        SoakRun run;
        run.result.exitCode = 1;
        run.result.output = c.output;
        run.log = soak::readSoakLog(c.output);
        EXPECT_EQ(leakCheckerFaulted(run), c.again) << c.output;
    }
}

TEST(Soak, RandomInputAcrossEverySceneLeavesNoFaultAndFlatMemory) {
    e2e::TempDir dir;
    const long perRun = gSettings.perRun > 0 ? gSettings.perRun : gSettings.events;
    long played = 0;
    std::map<std::string, int> scenes;
    int runs = 0;
    while (played < gSettings.events) {
        long events = std::min(perRun, gSettings.events - played);
        unsigned seed = gSettings.seed * 1000u + static_cast<unsigned>(runs);
        SoakRun run = runSoak(dir, events, seed, kFrameSizes[runs % kFrameSizeCount]);
        ++runs;
        std::string trouble = problems(run, false);
        ASSERT_EQ(trouble, "") << "after " << played << " events; reproduce with\n  " << reproduce(run);
        long growth = soak::rssGrowthKilobytes(run.log.rss);
        EXPECT_LT(growth, 24 * 1024) << "resident memory rose " << growth / 1024 << " MB after warm-up; "
                                     << reproduce(run);
        // The game may end itself (its exit question); a run that played nothing would loop.
        ASSERT_GT(run.log.events, 0) << reproduce(run);
        played += run.log.events;
        for (const auto& [name, count] : run.log.scenes) scenes[name] += count;
        std::printf("soak: run %d (seed %u, %s): %ld events, %ld frames, rss %ld -> %ld kB%s\n", runs, seed,
                    kFrameSizes[(runs - 1) % kFrameSizeCount], run.log.events, run.log.frames,
                    run.log.rss.empty() ? 0L : run.log.rss.front().kilobytes,
                    run.log.rss.empty() ? 0L : run.log.rss.back().kilobytes,
                    run.log.endedByGame ? ", ended by the game" : "");
        // Later launches find the files of earlier ones; the exported photos pile up
        // only as far as one run takes them.
        std::filesystem::remove_all(dir.file("pictures"));
    }
    std::string shown;
    for (const auto& [name, count] : scenes) shown += " " + name + "=" + std::to_string(count);
    std::printf("soak: %ld events in %d runs; scenes shown:%s\n", played, runs, shown.c_str());
    for (const char* name : kExpectedScenes) EXPECT_GT(scenes[name], 0) << name << " never shown;" << shown;
}

class HostileDatabaseSoak : public ::testing::TestWithParam<e2e::HostileDatabase> {};

TEST_P(HostileDatabaseSoak, GameSurvivesRandomInputOverDamagedContent) {
    e2e::TempDir dir;
    std::string error;
    ASSERT_TRUE(e2e::makeHostileDatabase(std::string(LUMORA_ASSETS) + "/dress.db", dir.file("data/dress.db"),
                                         GetParam(), error))
        << error;
    SoakRun run = runSoak(dir, 300, gSettings.seed, kFrameSizes[0]);
    // Broken preconditions are reported through the assertion log by design; only
    // crashes, hangs and sanitizer reports count here.
    EXPECT_EQ(problems(run, true), "") << reproduce(run);
}

INSTANTIATE_TEST_SUITE_P(, HostileDatabaseSoak, ::testing::ValuesIn(e2e::hostileDatabases()),
                         [](const auto& info) { return std::string(info.param.name); });

long numberArgument(const char* text, const char* what) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 1) {
        std::fprintf(stderr, "soak_tests: %s wants a positive number, got %s\n", what, text);
        std::exit(2);
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (const char* env = std::getenv("LUMORA_SOAK_EVENTS"))
        gSettings.events = numberArgument(env, "LUMORA_SOAK_EVENTS");
    for (int i = 1; i < argc; ++i) {
        bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--events") && hasValue) {
            gSettings.events = numberArgument(argv[++i], "--events");
        } else if (!std::strcmp(argv[i], "--per-run") && hasValue) {
            gSettings.perRun = numberArgument(argv[++i], "--per-run");
        } else if (!std::strcmp(argv[i], "--bin") && hasValue) {
            gSettings.binary = argv[++i];
        } else if (!std::strcmp(argv[i], "--seed") && hasValue) {
            gSettings.seed = static_cast<unsigned>(numberArgument(argv[++i], "--seed"));
        } else {
            std::fprintf(stderr, "soak_tests: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
