// SPDX-License-Identifier: MIT
// hold_file PATH: holds an existing file open as another program (an editor,
// a viewer, a virus scanner) would while a test runs one of ours: for reading
// and writing, sharing reading, writing and deletion with everyone else. It
// writes "held" and a line end once the file is open, keeps it open until
// its standard input ends, and exits 0; 1 when the file cannot be opened.
// Windows only: the sharing modes are Windows' own.
#include <windows.h>

#include <shellapi.h>

int main() {
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr || count != 2) return 2;
    HANDLE held = ::CreateFileW(words[1], GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ::LocalFree(words);
    if (held == INVALID_HANDLE_VALUE) return 1;
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    ::WriteFile(out, "held\n", 5, &written, nullptr);
    const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    char ignored[64];
    DWORD got = 0;
    while (::ReadFile(in, ignored, sizeof ignored, &got, nullptr) && got > 0) {
    }
    ::CloseHandle(held);
    return 0;
}
