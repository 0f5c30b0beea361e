#pragma once

#include <string>
#include <vector>

// Runs a program to its end and collects its output (stdout and stderr together,
// through a pipe), for test drivers that need what a shell pipe cannot give: their own
// environment, a file-size limit and a guard against hangs.
namespace e2e {

struct ChildOptions {
    std::vector<std::string> args;  // argv[1..]
    std::vector<std::string> env;   // "NAME=value" entries added to the parent's
    long fileSizeLimitBytes = -1;   // RLIMIT_FSIZE for the child; -1 leaves it alone
    int timeoutSeconds = 0;         // 0: wait for ever; else killed after this long
};

struct ChildResult {
    int exitCode = -1;  // the exit status, or 128 + the signal that ended it
    bool timedOut = false;
    std::string output;
};

// Starts `program` and waits for it. With a file-size limit the child ignores
// SIGXFSZ, so an over-long write fails with EFBIG as on a full disk instead of
// killing the process; the output pipe is not a file and is not limited. exitCode
// stays -1 when the program cannot be started.
ChildResult runChild(const std::string& program, const ChildOptions& options);

}  // namespace e2e
