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

SignalledRun RunAndSignal(const std::string& name, const std::vector<std::string>& arguments,
                          const std::filesystem::path& working_directory, std::chrono::microseconds delay, int signal) {
    const std::string program = ProgramPath(name);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, which must not be changed or destroyed before
    // execv has used them.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // A test run in the background may have been started with SIGINT
        // ignored, which the program would keep.
        ::signal(signal, SIG_DFL);
        if (::chdir(working_directory.c_str()) != 0) ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    std::this_thread::sleep_for(delay);
    SignalledRun run;
    int status = 0;
    // WNOHANG returns 0 while the child still runs. If it has ended, this call reaps it and fills
    // status, so no signal is sent and no second wait is needed. Until it is reaped its process id
    // can't be reused, so the kill reaches this child.
    if (::waitpid(child, &status, WNOHANG) != child) {
        ::kill(child, signal);
        run.signal_sent = true;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // A child ended by SIGINT (2) gives 130; one that handles the signal and exits with 3 gives 3.
    run.exit_status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return run;
}

bool RunAndKill(const std::string& name, const std::vector<std::string>& arguments,
                const std::filesystem::path& working_directory, std::chrono::microseconds delay) {
    const SignalledRun run = RunAndSignal(name, arguments, working_directory, delay, SIGKILL);
    // A signal sent is not proof enough: the program may end by itself between the check and the
    // kill, and then its own status makes this false.
    return run.signal_sent && run.exit_status == 128 + SIGKILL;
}

}  // namespace tharn::test
