// SPDX-License-Identifier: MIT
// The test support's system part on Windows: a fresh folder under the
// temporary folder, and a program run through CreateProcessW with its
// outputs read through pipes on threads of their own.
#include <windows.h>

#include <random>
#include <stdexcept>
#include <thread>

#include "support/TestSupport.h"

namespace tharn::test {

namespace fs = std::filesystem;

// Gives the tests fresh folders and runs programs with captured output. RunProgram builds one
// quoted command line, starts the child on three pipes, drains both outputs on threads while it
// feeds the input, and collects the exit status once both readers have finished. The parent must
// close its copies of the child's pipe ends before reading, or the readers would never see the
// end.
TempDir::TempDir() {
    std::random_device seed;
    std::mt19937_64 generator(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("tharn-test-" + std::to_string(generator() % 1000000000u));
        std::error_code error;
        // For a folder that already exists this returns false, so one left by another run is not
        // taken over and the next number is tried.
        if (fs::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

bool RunsAsRoot() { return false; }

std::string ProgramPath(const std::string& name) { return std::string(THARN_BIN_DIR) + "/" + name + ".exe"; }

namespace {

std::wstring Wide(const std::string& text) { return fs::u8path(text).wstring(); }

// One argument quoted as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& argument) {
    // Backslashes alone need no quoting, since they are special only in front of a quote mark.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // A quote needs every backslash before it doubled and one more for itself: with one
        // backslash in front, 1 * 2 + 1 = 3 are written. Before other characters the backslashes
        // stay as they are.
        if (c == L'"') quoted.append(backslashes * 2 + 1, L'\\');
        else quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Trailing backslashes are doubled because the closing quote follows; otherwise the last would
    // escape it.
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

void ReadAll(HANDLE pipe, std::string& sink) {
    char chunk[65536];
    DWORD got = 0;
    while (::ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) sink.append(chunk, got);
}

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

Pipe MakePipe(bool child_reads) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Pipe pipe;
    if (!::CreatePipe(&pipe.read, &pipe.write, &inherited, 0)) throw std::runtime_error("CreatePipe failed");
    // Only the child's end is inherited.
    ::SetHandleInformation(child_reads ? pipe.write : pipe.read, HANDLE_FLAG_INHERIT, 0);
    return pipe;
}

}  // namespace

RunResult RunProgram(const std::string& name, const std::vector<std::string>& arguments,
                     const fs::path& working_directory, std::string_view stdin_data) {
    const std::wstring program = Wide(ProgramPath(name));
    std::wstring command_line = Quoted(program);
    for (const std::string& argument : arguments) command_line += L" " + Quoted(Wide(argument));

    Pipe in = MakePipe(true), out = MakePipe(false), err = MakePipe(false);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.read;
    startup.hStdOutput = out.write;
    startup.hStdError = err.write;
    PROCESS_INFORMATION process{};
    const std::wstring folder = working_directory.wstring();
    // CreateProcessW may write into the command line, so it gets a mutable buffer. Handle
    // inheritance must be on for the child to receive its pipe ends.
    const BOOL started = ::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          folder.c_str(), &startup, &process);
    ::CloseHandle(in.read);
    ::CloseHandle(out.write);
    ::CloseHandle(err.write);
    if (!started) {
        ::CloseHandle(in.write);
        ::CloseHandle(out.read);
        ::CloseHandle(err.read);
        throw std::runtime_error("cannot start " + name);
    }

    RunResult result;
    // Reading both outputs at once keeps the child from blocking on a full pipe. std::ref is
    // needed because std::thread copies its arguments; each thread fills its own string.
    std::thread out_reader(ReadAll, out.read, std::ref(result.raw_out));
    std::thread err_reader(ReadAll, err.read, std::ref(result.raw_err));
    // Small inputs only: written whole, then closed so the child sees the end.
    DWORD written = 0;
    if (!stdin_data.empty()) ::WriteFile(in.write, stdin_data.data(), static_cast<DWORD>(stdin_data.size()), &written, nullptr);
    ::CloseHandle(in.write);
    // Both strings are complete only after the joins.
    out_reader.join();
    err_reader.join();
    ::CloseHandle(out.read);
    ::CloseHandle(err.read);

    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    result.exit_status = static_cast<int>(status);
    // The raw bytes stay available beside the text with plain line ends.
    result.out = PlainLineEnds(result.raw_out);
    result.err = PlainLineEnds(result.raw_err);
    return result;
}

}  // namespace tharn::test
