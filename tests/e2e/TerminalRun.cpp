// SPDX-License-Identifier: MIT
// POSIX only: opens a pseudo-terminal and forks
#include "e2e/TerminalRun.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace tharn::test {

namespace {

// Reads what is there on each of the two descriptors until both end (a
// pseudo-terminal's master reads EIO once no one holds its other side).
void ReadBoth(int out_pipe, int terminal, std::string& out, std::string& err) {
    pollfd watched[2] = {{out_pipe, POLLIN, 0}, {terminal, POLLIN, 0}};
    std::string* into[2] = {&out, &err};
    int open_ends = 2;
    while (open_ends > 0) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll failed");
        }
        for (int k = 0; k < 2; ++k) {
            if (watched[k].fd < 0 || watched[k].revents == 0) continue;
            char block[4096];
            const ssize_t got = ::read(watched[k].fd, block, sizeof block);
            if (got > 0) {
                into[k]->append(block, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                watched[k].fd = -1;
                --open_ends;
            }
        }
    }
}

}  // namespace

RunResult RunOnTerminal(const std::string& name, const std::vector<std::string>& arguments,
                        const std::filesystem::path& working_directory) {
    const std::string program = ProgramPath(name);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) throw std::runtime_error("no pseudo-terminal");
    // Opened here, before the fork, so that the terminal has its program's
    // side from the start: the master reads EIO once the last holder of
    // that side has gone, and no sooner.
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    termios settings{};
    if (terminal < 0 || ::tcgetattr(terminal, &settings) != 0) throw std::runtime_error("no pseudo-terminal");
    // The bytes as they are written: no "\n" turned into "\r\n".
    ::cfmakeraw(&settings);
    ::tcsetattr(terminal, TCSANOW, &settings);
    int out_pipe[2];
    if (::pipe(out_pipe) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        ::dup2(out_pipe[1], 1);
        ::dup2(terminal, 2);
        ::close(master);
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        ::close(terminal);
        if (::chdir(working_directory.c_str()) != 0) ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(terminal);
    ::close(out_pipe[1]);
    RunResult result;
    ReadBoth(out_pipe[0], master, result.out, result.err);
    ::close(out_pipe[0]);
    ::close(master);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.raw_out = result.out;
    return result;
}

}  // namespace tharn::test
