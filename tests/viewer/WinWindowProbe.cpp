// SPDX-License-Identifier: MIT
// The Windows counterpart of XWindowProbe, run under wine beside the
// program: waits for a visible top-level window of the given title (UTF-8),
// prints its client size as WIDTHxHEIGHT and asks it to close, as its close
// button does (WM_CLOSE). Exit status 0 when the window was found, 1 when it
// did not appear within 20 seconds, 2 on a wrong call.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK LookAtWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t text[512];
    const int length = GetWindowTextW(window, text, 512);
    if (length < 0 || search->title != std::wstring(text, static_cast<std::size_t>(length))) return TRUE;
    search->found = window;
    return FALSE;
}

std::wstring Wide(const char* utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TITLE\n", argv[0]);
        return 2;
    }
    Search search;
    search.title = Wide(argv[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (EnumWindows(LookAtWindow, reinterpret_cast<LPARAM>(&search)), search.found == nullptr) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "no window '%s' appeared\n", argv[1]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The window shows before its layout settles: wait until its size has
    // held for half a second.
    RECT client{};
    RECT last{};
    int steady = 0;
    while (steady < 5 && std::chrono::steady_clock::now() < deadline) {
        GetClientRect(search.found, &client);
        steady = EqualRect(&client, &last) ? steady + 1 : 0;
        last = client;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::printf("%ldx%ld\n", client.right - client.left, client.bottom - client.top);
    std::fflush(stdout);
    PostMessageW(search.found, WM_CLOSE, 0, 0);
    return 0;
}
