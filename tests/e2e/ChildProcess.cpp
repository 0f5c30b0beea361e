/*
 * Forks a child with its output on a pipe, drains that pipe until it closes or the time runs out,
 * then reaps the child and turns its status into an exit code. Failing to make the pipe or to fork
 * returns the default result with -1, while a failed exec ends the child with 127.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace e2e {

ChildResult runChild(const std::string& program, const ChildOptions& options) {
    ChildResult result;
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), options.args.begin(), options.args.end());
    // These pointers lead into argStore's strings, so it must not grow after this loop.
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    envStore.insert(envStore.end(), options.env.begin(), options.env.end());
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec drops both original ends in the new program; the dup2 copies on stdout and
    // stderr lack the flag and stay open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return result;
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return result;
    }
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) ::dup2(null, STDIN_FILENO);
        if (options.fileSizeLimitBytes >= 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            // An ignored signal and a resource limit both survive execve, so they are set here, in
            // the child alone.
            rlimit limit{static_cast<rlim_t>(options.fileSizeLimitBytes),
                         static_cast<rlim_t>(options.fileSizeLimitBytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(options.timeoutSeconds);
    char chunk[65536];
    while (true) {
        pollfd waiting{pipeFds[0], POLLIN, 0};
        // Waking every 100 ms lets the deadline be checked while the child is silent.
        int ready = ::poll(&waiting, 1, 100);
        if (ready > 0) {
            ssize_t n = ::read(pipeFds[0], chunk, sizeof(chunk));
            if (n > 0) {
                result.output.append(chunk, static_cast<size_t>(n));
                continue;
            }
            if (n == 0) break;  // every writer is gone
        }
        if (options.timeoutSeconds > 0 && Clock::now() > deadline) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed at the deadline by SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace e2e
