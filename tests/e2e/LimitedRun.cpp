// SPDX-License-Identifier: MIT
// POSIX only: runs programs under rlimits through fork
#include "e2e/LimitedRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tharn::test {

namespace {

// Does a single read, so it is called after poll has reported the descriptor. An interrupted read
// leaves open as it was, to be tried again; end of file or another error clears it.
void DrainInto(int descriptor, std::string& sink, bool& open) {
    char chunk[65536];
    ssize_t got = ::read(descriptor, chunk, sizeof chunk);
    if (got > 0) sink.append(chunk, static_cast<std::size_t>(got));
    else if (got == 0 || errno != EINTR) open = false;
}

// Runs in the forked child and leaves only through execv or _exit. The status tells which step
// failed: 125 the size limit, 126 the working directory, 127 the start of the program.
[[noreturn]] void StartChild(const std::string& program, std::vector<char*>& argv, int out, int err,
                             const std::filesystem::path& working_directory, const ChildLimits& limits) {
    int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (limits.file_size) {
        // An ignored signal stays ignored across exec; the default is set
        // outright, whatever this test program inherited.
        std::signal(SIGXFSZ, limits.ignore_file_size_signal ? SIG_IGN : SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit changes. The hard one keeps the value just read, and a soft limit
        // above it makes setrlimit fail.
        limit.rlim_cur = static_cast<rlim_t>(*limits.file_size);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
    }
    if (::chdir(working_directory.c_str()) != 0) ::_exit(126);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

}  // namespace

// Collects both outputs in one poll loop, since a child blocked on one full pipe while the parent
// waited on the other would never finish. The child is reaped after both pipes have ended.
RunResult RunLimited(const std::string& name, const std::vector<std::string>& arguments,
                     const std::filesystem::path& working_directory, const ChildLimits& limits) {
    int out_pipe[2], err_pipe[2];
    if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
    std::string program = ProgramPath(name);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        StartChild(program, argv, out_pipe[1], err_pipe[1], working_directory, limits);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.kill_after_seconds);
    bool killed = false;
    RunResult result;
    bool out_open = true, err_open = true;
    while (out_open || err_open) {
        // The cast drops fractions of a millisecond, so with 0.4 ms left the count is 0 and the
        // child is killed at once.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!killed && left.count() <= 0) {
            ::kill(child, SIGKILL);
            // The loop goes on after the kill, so what the program wrote before it is still
            // collected. The flag keeps the kill from being repeated and lets poll wait without a
            // timeout.
            killed = true;
        }
        pollfd watched[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
        int ready = ::poll(watched, 2, killed ? -1 : static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // POLLHUP counts too: a closed pipe may report only that, and it takes a read returning 0
        // to clear out_open.
        if (out_open && (watched[0].revents & (POLLIN | POLLHUP | POLLERR))) DrainInto(out_pipe[0], result.out, out_open);
        if (err_open && (watched[1].revents & (POLLIN | POLLHUP | POLLERR))) DrainInto(err_pipe[0], result.err, err_open);
    }
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A run killed at the deadline gives 128 + 9 = 137, which equals kKilledForWaiting.
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace tharn::test
