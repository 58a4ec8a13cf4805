// SPDX-License-Identifier: MIT
#include "e2e/HeldFile.h"

#ifdef _WIN32
#include <windows.h>

#include <string>

#include "support/TestSupport.h"

namespace tharn::test {

namespace {

// Reads from the pipe until a line end or its end.
std::string FirstLine(HANDLE pipe) {
    std::string line;
    char c = 0;
    DWORD got = 0;
    while (::ReadFile(pipe, &c, 1, &got, nullptr) && got == 1 && c != '\n') line += c;
    return line;
}

}  // namespace

// Runs hold_file between two pipes: it reports on its standard output, and its standard input
// stays open for as long as it should hold the file. If a pipe or the process can't be created,
// the object is left not held, so a test has to ask IsHeld().
HeldFile::HeldFile(const std::filesystem::path& path) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE in_read = nullptr, in_write = nullptr, out_read = nullptr, out_write = nullptr;
    if (!::CreatePipe(&in_read, &in_write, &inherited, 0)) return;
    if (!::CreatePipe(&out_read, &out_write, &inherited, 0)) {
        ::CloseHandle(in_read);
        ::CloseHandle(in_write);
        return;
    }
    // Only the child's ends are inherited.
    ::SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    const std::wstring program = std::filesystem::u8path(ProgramPath("hold_file")).wstring();
    // Both words are quoted so that a path with spaces stays one argument. CreateProcessW may
    // write into the command line, hence the mutable string.
    std::wstring command_line = L"\"" + program + L"\" \"" + path.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_read;
    startup.hStdOutput = out_write;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    ::CloseHandle(in_read);
    ::CloseHandle(out_write);
    if (started) {
        ::CloseHandle(process.hThread);
        process_ = process.hProcess;
        input_ = in_write;
        // Blocks until hold_file writes a line or ends. The parent's copy of out_write is closed
        // by now, so a child that dies without a word ends the pipe and held_ stays false.
        held_ = FirstLine(out_read) == "held";
    } else {
        ::CloseHandle(in_write);
    }
    ::CloseHandle(out_read);
}

HeldFile::~HeldFile() { Release(); }

void HeldFile::Release() {
    // Closing the last write end gives hold_file the end of its input, its cue to finish. This has
    // to precede the wait below, which has no time limit.
    if (input_ != nullptr) ::CloseHandle(static_cast<HANDLE>(input_));
    input_ = nullptr;
    if (process_ != nullptr) {
        ::WaitForSingleObject(static_cast<HANDLE>(process_), INFINITE);
        ::CloseHandle(static_cast<HANDLE>(process_));
    }
    // With both handles null again, a second Release, such as the destructor's after an explicit
    // one, does nothing.
    process_ = nullptr;
    held_ = false;
}

}  // namespace tharn::test

#else

namespace tharn::test {

HeldFile::HeldFile(const std::filesystem::path&) {}
HeldFile::~HeldFile() = default;
void HeldFile::Release() {}

}  // namespace tharn::test

#endif
