/*
 * Times whole launches by forking and executing the running program again, with a pipe over which
 * the new process reports its first frame. reportFirstFrame() writes one line of three figures and
 * launchOnce() parses it, so the two formats must change together. The parent's clock runs from
 * before the fork until the line arrives, the reported one from main(); their difference is the
 * time spent before main(). runLaunchBenchmark() gathers the runs and turns the running totals
 * into separate phases.
 */
#include "BenchLaunch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "BenchFrames.h"
#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"

namespace {

constexpr int kRuns = 15;

struct Launch {
    double firstFrameMs = 0.0;                        // from before the process was made
    double viewMs = 0.0, appMs = 0.0, frameMs = 0.0;  // from the start of its main()
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One launch with the data folder `folder` and the photos folder `pictures`, timed until
// its first frame is reported; the process is then waited for.
bool launchOnce(const std::string& folder, const std::string& pictures, Launch& out) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    // Sends buffered output out before the new process can print its own.
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (pid == 0) {
        // Only the read end is closed here; the write end stays open across execv, and its number
        // is passed as an argument.
        close(ends[0]);
        std::vector<std::string> args = {
            "lumora",
            "--first-frame-fd",
            std::to_string(ends[1]),
            "--size",
            std::to_string(benchWindowWide()) + "x" + std::to_string(benchWindowHigh()),
            "--data-dir",
            folder,
            "--pictures-dir",
            pictures};
        // These pointers lead into the strings of `args`, which must not grow or change from here
        // on. execv needs the closing null.
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        // Reached only if execv fails. _exit skips the exit handlers inherited from the parent,
        // and the non-zero status makes launchOnce() return false.
        _exit(127);
    }
    // Without this the parent would itself hold a write end, and read() would never see the end of
    // the pipe if the child died silently.
    close(ends[1]);
    std::string line;
    char buffer[256];
    ssize_t got = 0;
    // A line may arrive in pieces, so they are joined until a newline, the end of the pipe or an
    // error.
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0) {
        line.append(buffer, static_cast<size_t>(got));
        if (line.find('\n') != std::string::npos) break;
    }
    // Taken before waitpid, so the child's shutdown is not counted.
    out.firstFrameMs = millisecondsSince(start);
    close(ends[0]);
    int status = 0;
    const bool exited = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return exited && std::sscanf(line.c_str(), "view_ms=%lf app_ms=%lf frame_ms=%lf", &out.viewMs, &out.appMs,
                                 &out.frameMs) == 3;
}

}  // namespace

double LaunchMarks::now() const {
    return millisecondsSince(mainStarted);
}

int reportFirstFrame(int fd, LaunchMarks& marks) {
    // The frame runs before marks.now() is read below, so frame_ms includes it.
    engine::Director::getInstance()->mainLoop();
    char line[128];
    const int n = std::snprintf(line, sizeof line, "view_ms=%.2f app_ms=%.2f frame_ms=%.2f\n", marks.viewMs,
                                marks.appMs, marks.now());
    const bool written = write(fd, line, static_cast<size_t>(n)) == n;
    close(fd);
    return written ? 0 : 1;
}

bool runLaunchBenchmark() {
    BenchDataFolder data(true);
    if (!data.ready()) return false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath(), pictures = files->getPicturesPath();
    // The first launch copies the database; the player meets it once.
    Launch first;
    bool ok = launchOnce(folder, pictures, first);
    std::vector<double> total, beforeMain, view, app, frame;
    for (int run = 0; ok && run < kRuns; ++run) {
        Launch launch;
        ok = launchOnce(folder, pictures, launch);
        total.push_back(launch.firstFrameMs);
        // The reported marks are running totals, so phases come from subtraction. With a first
        // frame at 180 ms and marks of 40, 110 and 150, this gives 30 before main, then 40 for the
        // view, 70 for the app and 40 for the frame.
        beforeMain.push_back(launch.firstFrameMs - launch.frameMs);
        view.push_back(launch.viewMs);
        app.push_back(launch.appMs - launch.viewMs);
        frame.push_back(launch.frameMs - launch.appMs);
    }
    if (!ok) {
        std::fprintf(stderr, "bench: a launch did not report its first frame\n");
        return false;
    }
    std::printf(
        "RESULT name=launch first_frame_ms_min=%.2f first_frame_ms_median=%.2f first_frame_ms_max=%.2f "
        "before_main_ms=%.2f view_ms=%.2f app_ms=%.2f frame_ms=%.2f first_launch_ms=%.2f runs=%d\n",
        percentile(total, 0.0), percentile(total, 0.5), percentile(total, 1.0), percentile(beforeMain, 0.5),
        percentile(view, 0.5), percentile(app, 0.5), percentile(frame, 0.5), first.firstFrameMs, kRuns);
    std::fflush(stdout);
    return true;
}
