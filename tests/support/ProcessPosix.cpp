// SPDX-License-Identifier: MIT
// The test support's system part on POSIX: a fresh folder by mkdtemp, and a
// program run through fork and exec with its outputs read through pipes.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestSupport.h"

namespace tharn::test {

namespace fs = std::filesystem;

// Makes the folder behind a TempDir and runs the project's programs for the tests. RunProgram ties
// three pipes to a forked child, writes the input, polls both outputs until each has ended, and
// only then collects the exit status. Both outputs are watched together because a child blocked on
// one full pipe would never finish the other. A failing pipe or fork throws, whereas a failure
// inside the child appears as exit status 126 for the folder or 127 for the program.
TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tharn-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

bool RunsAsRoot() { return ::geteuid() == 0; }

std::string ProgramPath(const std::string& name) { return std::string(THARN_BIN_DIR) + "/" + name; }

namespace {

// Makes a single read per call, after poll has reported the pipe, so neither output holds up the
// other. Zero bytes mean that the write end is closed. An interrupted read leaves open set and is
// tried again on the next round.
void DrainInto(int descriptor, std::string& sink, bool& open) {
    char chunk[65536];
    ssize_t got = ::read(descriptor, chunk, sizeof chunk);
    if (got > 0) sink.append(chunk, static_cast<std::size_t>(got));
    else if (got == 0 || errno != EINTR) open = false;
}

}  // namespace

RunResult RunProgram(const std::string& name, const std::vector<std::string>& arguments,
                     const fs::path& working_directory, std::string_view stdin_data) {
    int out_pipe[2], err_pipe[2], in_pipe[2];
    // Closed on exec, so that a program started from another thread meanwhile
    // does not hold these pipes open (and its reader waiting) until it ends.
    if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0 || ::pipe2(in_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::string program = ProgramPath(name);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::dup2(in_pipe[0], 0);
        ::dup2(out_pipe[1], 1);
        ::dup2(err_pipe[1], 2);
        for (int descriptor : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            ::close(descriptor);
        if (::chdir(working_directory.c_str()) != 0) ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    // Small inputs only: written before reading, closed so the child sees the end.
    if (!stdin_data.empty()) {
        ssize_t ignored = ::write(in_pipe[1], stdin_data.data(), stdin_data.size());
        (void)ignored;
    }
    ::close(in_pipe[1]);

    RunResult result;
    bool out_open = true, err_open = true;
    while (out_open || err_open) {
        pollfd watched[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (out_open && (watched[0].revents & (POLLIN | POLLHUP | POLLERR))) DrainInto(out_pipe[0], result.out, out_open);
        if (err_open && (watched[1].revents & (POLLIN | POLLHUP | POLLERR))) DrainInto(err_pipe[0], result.err, err_open);
    }
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.raw_out = result.out;
    result.raw_err = result.err;
    return result;
}

}  // namespace tharn::test
