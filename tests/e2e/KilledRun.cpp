// SPDX-License-Identifier: MIT
// POSIX only: kills runs with SIGKILL through fork
#include "e2e/KilledRun.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/TestSupport.h"

namespace tharn::test {

// Forks a child that becomes the program, sleeps for the delay in the parent, then kills the child
// if it is still running.
bool RunAndKill(const std::string& name, const std::vector<std::string>& arguments,
                const std::filesystem::path& working_directory, std::chrono::microseconds delay) {
    const std::string program = ProgramPath(name);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // _exit leaves out the exit handlers and buffered output that the child inherited from the
        // test process.
        if (::chdir(working_directory.c_str()) != 0) ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    std::this_thread::sleep_for(delay);
    int status = 0;
    // WNOHANG makes this a single look without waiting. If it finds the child ended, it has also
    // reaped it, so no second wait may follow.
    const bool ended = ::waitpid(child, &status, WNOHANG) == child;
    if (ended) return false;
    ::kill(child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The program can still end by itself between the look and the kill, and then the status shows
    // no SIGKILL.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace tharn::test
