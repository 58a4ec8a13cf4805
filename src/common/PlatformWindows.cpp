// SPDX-License-Identifier: MIT
// The platform layer on Windows. The only file of the project that includes
// the system's headers there. Names arrive as UTF-8 and cross the system's
// API as UTF-16 (the wide functions); a path too long for the classic limit
// is handed over in its "\\?\" form. A Handle holds a WindowsHandle: the
// system's handle and, for a folder of the safe walk, its full path, which
// the *In functions build on (Windows has no openat). A folder of the walk
// stays open without delete sharing, so it cannot be moved or replaced while
// files are made in it.
#include "common/Platform.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

// The runtime must not expand wildcards in the arguments itself: the
// converters match their pattern as the original platform's programs did.
extern "C" {
int _dowildcard = 0;
}

namespace tharn::platform {

namespace {

struct WindowsHandle {
    HANDLE system = INVALID_HANDLE_VALUE;
    std::wstring folder_path;  // a folder of the safe walk: its full path
};

WindowsHandle* Of(const Handle& handle) { return reinterpret_cast<WindowsHandle*>(handle.Native()); }
HANDLE SystemOf(const Handle& handle) { return Of(handle)->system; }

Handle MakeHandle(HANDLE system, std::wstring folder_path = {}) {
    auto* held = new WindowsHandle{system, std::move(folder_path)};
    return Handle(reinterpret_cast<std::intptr_t>(held));
}

// The system's error codes, as the <cerrno> numbers the callers know.
int ErrorNumberOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_BAD_PATHNAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED: return EACCES;
        // Not the user's rights: another program holds the file.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return kInUse;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
        case ERROR_INVALID_NAME: return EINVAL;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            return EPIPE;
        default: return EIO;
    }
}

int LastError() { return ErrorNumberOf(::GetLastError()); }

// UTF-8 to UTF-16. Bytes that are not UTF-8 come from the game's data (a
// stored name, an archive name of a hash file) and are read as its code
// page, Windows-1252, so that they name the file the game meant.
bool ToWide(const std::string& text, std::wstring& wide) {
    wide.clear();
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    UINT code_page = CP_UTF8;
    DWORD flags = MB_ERR_INVALID_CHARS;
    int length = ::MultiByteToWideChar(code_page, flags, text.data(), size, nullptr, 0);
    if (length <= 0) {
        code_page = 1252;
        flags = 0;
        length = ::MultiByteToWideChar(code_page, flags, text.data(), size, nullptr, 0);
    }
    if (length <= 0) return false;
    wide.resize(static_cast<std::size_t>(length));
    ::MultiByteToWideChar(code_page, flags, text.data(), size, wide.data(), length);
    return true;
}

std::string ToUtf8(const wchar_t* wide, std::size_t count) {
    if (count == 0) return {};
    int length = ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), text.data(), length, nullptr, nullptr);
    return text;
}

std::string ToUtf8(const std::wstring& wide) { return ToUtf8(wide.data(), wide.size()); }

// The full path of a wide path, by text alone (GetFullPathNameW).
bool FullWidePath(const std::wstring& path, std::wstring& full) {
    DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    for (int attempt = 0; needed > 0 && attempt < 3; ++attempt) {
        full.resize(needed);
        DWORD written = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
        if (written < needed) {
            full.resize(written);
            return true;
        }
        needed = written;
    }
    return false;
}

// Paths this long are handed over in the "\\?\" form, which the classic
// limit of 260 characters does not bind (a folder's path must leave room for
// an 8.3 name below it, hence the margin).
constexpr std::size_t kLongestClassicPath = MAX_PATH - 14;

bool IsVerbatim(const std::wstring& path) { return path.rfind(L"\\\\?\\", 0) == 0; }

// The form of a wide path to give the system.
std::wstring SystemForm(const std::wstring& path) {
    if (path.size() < kLongestClassicPath || IsVerbatim(path)) return path;
    std::wstring full;
    if (!FullWidePath(path, full) || full.size() < kLongestClassicPath || IsVerbatim(full)) return path;
    if (full.rfind(L"\\\\.\\", 0) == 0) return full;  // a device
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// A UTF-8 path in the form to give the system; false when it cannot be
// turned into UTF-16.
bool SystemPath(const std::string& path, std::wstring& system) {
    std::wstring wide;
    if (!ToWide(path, wide)) return false;
    system = SystemForm(wide);
    return true;
}

// The path of name in folder: the folder's full path and the name, or the
// name alone for the current folder.
bool PathIn(Folder folder, const std::string& name, std::wstring& system) {
    std::wstring wide;
    if (!ToWide(name, wide)) return false;
    if (folder == nullptr || Of(*folder)->folder_path.empty()) {
        system = SystemForm(wide);
        return true;
    }
    system = SystemForm(Of(*folder)->folder_path + L"\\" + wide);
    return true;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int StatusOfSystemHandle(HANDLE handle, bool reparse_is_link, FileStatus& status) {
    status = FileStatus{};
    DWORD type = ::GetFileType(handle);
    if (type == FILE_TYPE_CHAR) {
        status.kind = FileKind::kDevice;
        return 0;
    }
    if (type == FILE_TYPE_PIPE) {
        status.kind = FileKind::kFifo;
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle, &information)) return LastError();
    const DWORD attributes = information.dwFileAttributes;
    if (reparse_is_link && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        status.kind = FileKind::kSymbolicLink;
    else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        status.kind = FileKind::kDirectory;
    else
        status.kind = FileKind::kRegular;
    status.identity = FileIdentity{information.dwVolumeSerialNumber,
                                   (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    status.size = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    status.permissions = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    return 0;
}

int StatusOfSystemPath(const std::wstring& path, LinkPolicy links, FileStatus& status) {
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (links == LinkPolicy::kNoFollow) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    int error = StatusOfSystemHandle(handle, links == LinkPolicy::kNoFollow, status);
    ::CloseHandle(handle);
    return error;
}

// Whether the entry open as handle, at path, is a reparse point (a
// symbolic link, a junction, a mount point). Asked both of the handle and of
// the name: some systems tell it through one of them only.
bool IsReparsePoint(HANDLE handle, const std::wstring& path) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return true;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool IsFolderPath(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsReservedDeviceName(const std::string& name) {
    // The part before the first dot, upper-cased, without trailing spaces:
    // "nul.txt" and "COM1 .x" name devices as well.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices)
        if (stem == device) return true;
    // COM1 to COM9 and LPT1 to LPT9, also with the superscript digits ¹ ² ³,
    // in UTF-8 or as the game's Windows-1252 bytes (which name the same
    // file: bytes that are no UTF-8 are read as that code page).
    if (stem.size() >= 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0)) {
        std::string digit = stem.substr(3);
        if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') return true;
        if (digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3") return true;
        if (digit == "\xB9" || digit == "\xB2" || digit == "\xB3") return true;
    }
    return false;
}

}  // namespace

std::string ErrorText(int error) {
    if (const char* refusal = RefusalText(error)) return refusal;
    switch (error) {
        // The words of the POSIX build, so that messages read the same on
        // both systems.
        case ENOENT: return "No such file or directory";
        case EACCES: return "Permission denied";
        case EEXIST: return "File exists";
        case ENOSPC: return "No space left on device";
        case ENOTDIR: return "Not a directory";
        case EISDIR: return "Is a directory";
        case ENOTEMPTY: return "Directory not empty";
        case ENOMEM: return "Cannot allocate memory";
        case EROFS: return "Read-only file system";
        case ENAMETOOLONG: return "File name too long";
        case EXDEV: return "Invalid cross-device link";
        case ELOOP: return "Too many levels of symbolic links";
        case EINVAL: return "Invalid argument";
        case EIO: return "Input/output error";
        case EPIPE: return "Broken pipe";
        case EBADF: return "Bad file descriptor";
        default: return std::strerror(error);
    }
}

Handle::~Handle() {
    if (!IsOpen()) return;
    WindowsHandle* held = Of(*this);
    if (held->system != INVALID_HANDLE_VALUE) ::CloseHandle(held->system);
    delete held;
}

Handle& Handle::operator=(Handle&& other) noexcept {
    if (this != &other) {
        Close();
        native_ = other.native_;
        other.native_ = kClosed;
    }
    return *this;
}

int Handle::Close() {
    if (!IsOpen()) return 0;
    WindowsHandle* held = Of(*this);
    native_ = kClosed;
    const bool closed = held->system == INVALID_HANDLE_VALUE || ::CloseHandle(held->system);
    const int error = closed ? 0 : LastError();
    delete held;
    return error;
}

namespace {

// Whether argv holds the process's own arguments. The runtime hands main a
// copy of them, so the words are compared, not the pointers.
bool AreTheProcessArguments(int argc, char** argv) {
    if (argc != __argc || __argv == nullptr) return false;
    for (int i = 0; i < argc; ++i)
        if (argv[i] == nullptr || __argv[i] == nullptr || std::strcmp(argv[i], __argv[i]) != 0) return false;
    return true;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    if (AreTheProcessArguments(argc, argv)) {
        int count = 0;
        if (LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
            for (int i = 1; i < count; ++i) arguments.push_back(ToUtf8(words[i], std::wcslen(words[i])));
            ::LocalFree(words);
            return arguments;
        }
    }
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

namespace {

// The console's code page before the program switched it to UTF-8: the
// console is the user's and outlives the program, so it gets it back.
UINT console_code_page_before = 0;

void RestoreConsoleCodePage() {
    if (console_code_page_before != 0) ::SetConsoleOutputCP(console_code_page_before);
}

}  // namespace

void PrepareConsole() {
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    const UINT before = ::GetConsoleOutputCP();
    if (before != 0 && before != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8) && console_code_page_before == 0) {
        console_code_page_before = before;
        std::atexit(RestoreConsoleCodePage);
    }
}

// Windows has no file size limit of a process: a write past the disk's
// room already fails with an error.
void KeepRunningPastFileSizeLimit() {}

namespace {

void (*interrupt_callback)(int) = nullptr;

// The numbers the C runtime gives these events as signals.
constexpr int kSignalInterrupt = 2;  // SIGINT
constexpr int kSignalBreak = 21;     // SIGBREAK
constexpr int kSignalTerminate = 15;  // SIGTERM

// Runs on a thread of its own that the system starts for the event, so,
// unlike a POSIX signal handler, it may allocate and take locks.
BOOL WINAPI ConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT: interrupt_callback(kSignalInterrupt); return TRUE;
        case CTRL_BREAK_EVENT: interrupt_callback(kSignalBreak); return TRUE;
        case CTRL_CLOSE_EVENT: interrupt_callback(kSignalTerminate); return TRUE;
        default: return FALSE;
    }
}

}  // namespace

void CatchInterrupts(void (*on_interrupt)(int signal)) {
    interrupt_callback = on_interrupt;
    ::SetConsoleCtrlHandler(ConsoleEvent, TRUE);
}

void HoldInterruptsOnThisThread(bool held) { static_cast<void>(held); }

void RemoveFileNow(const char* path) { RemovePath(path); }

void CutFileNow(std::intptr_t native, std::uint64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    ::SetFileInformationByHandle(reinterpret_cast<WindowsHandle*>(native)->system, FileEndOfFileInfo, &end, sizeof end);
}

void EndByInterrupt(int signal) {
    static_cast<void>(signal);
    ::ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

const char* ConsoleLineEnd() { return "\r\n"; }

bool IsHelpRequest(const std::string& argument) { return argument == "/?"; }

bool ExpandsFilePatterns() { return true; }

std::string FolderArgument(const std::string& typed) {
    if (typed.empty() || typed.back() != '"') return typed;
    return typed.substr(0, typed.size() - 1) + "\\";
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

char NativeSeparator() { return '\\'; }

int AbsolutePath(const std::string& path, std::string& absolute) {
    std::wstring wide;
    if (!ToWide(path, wide)) return EINVAL;
    // An empty path is the current folder, as on POSIX.
    if (wide.empty()) wide = L".\\";
    std::wstring full;
    if (!FullWidePath(wide, full)) return LastError();
    absolute = ToUtf8(full);
    return 0;
}

int CheckOutputName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return 0;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || std::strchr("<>:\"|?*\\/", c) != nullptr) return kNameNotAllowed;
    }
    // The system drops a trailing dot or space: "a." would become "a".
    if (name.back() == '.' || name.back() == ' ') return kNameNotAllowed;
    if (IsReservedDeviceName(name)) return kNameNotAllowed;
    return 0;
}

int CheckNamedOutput(const std::string& path) {
    std::size_t start = path.find_last_of("/\\");
    start = start == std::string::npos ? 0 : start + 1;
    if (start == 0 && path.size() >= 2 && path[1] == ':') start = 2;  // "C:name"
    const std::string name = path.substr(start);
    if (name.empty() || name == "." || name == "..") return 0;
    if (name.back() == '.' || name.back() == ' ') return kNameNotAllowed;
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    if (IsReservedDeviceName(name) && stem.size() == 3 && (stem[0] == 'N' || stem[0] == 'n') &&
        (stem[1] == 'U' || stem[1] == 'u') && (stem[2] == 'L' || stem[2] == 'l'))
        return 0;
    return IsReservedDeviceName(name) ? kNameNotAllowed : 0;
}

namespace {

// Opens a regular file with the access given; a folder is named as such,
// anything else that is no regular file is refused.
int OpenRegular(const std::string& path, DWORD access, Handle& file, FileStatus& status) {
    std::wstring system;
    if (!SystemPath(path, system)) return ENOENT;
    HANDLE handle = ::CreateFileW(system.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        int error = LastError();
        // A folder cannot be opened as a file; it is named as one.
        if (error == EACCES && IsFolderPath(system)) return EISDIR;
        return error;
    }
    Handle opened = MakeHandle(handle);
    FileStatus found;
    if (int error = StatusOfSystemHandle(handle, false, found)) return error;
    if (found.kind == FileKind::kDirectory) return EISDIR;
    if (found.kind != FileKind::kRegular) return kNotARegularFile;
    status = found;
    file = std::move(opened);
    return 0;
}

}  // namespace

int OpenForReading(const std::string& path, Handle& file, FileStatus& status) {
    return OpenRegular(path, GENERIC_READ, file, status);
}

std::string GameLockFile(const std::string& hash_path) {
    // Named for the folder the hash file resolves into (by its volume and
    // file ID, which a rename of the hash file leaves alone) and the hash
    // file's name in lower case, in the user's temporary folder: nothing is
    // added to the game's folder, and every name of one game finds one file.
    std::string resolved;
    if (ResolvedPath(hash_path, resolved) != 0) resolved = hash_path;
    const std::size_t separator = resolved.find_last_of("/\\");
    const std::string folder = separator == std::string::npos ? "." : resolved.substr(0, separator + 1);
    std::string name = separator == std::string::npos ? resolved : resolved.substr(separator + 1);
    FileStatus folder_status;
    std::wstring system_folder;
    if (SystemPath(folder, system_folder)) StatusOfSystemPath(system_folder, LinkPolicy::kFollow, folder_status);
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temporary);
    std::string lock = length > 0 && length <= MAX_PATH ? ToUtf8(temporary, length) : folder;
    char key[64];
    std::snprintf(key, sizeof key, "tharn-game-%llx-%llx-", static_cast<unsigned long long>(folder_status.identity.device),
                  static_cast<unsigned long long>(folder_status.identity.inode));
    lock += key;
    for (unsigned char c : name) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c);
        lock += hex;
    }
    return lock + ".lock";
}

int OpenForLocking(const std::string& path, Handle& file, FileStatus& status) {
    std::wstring system;
    if (!SystemPath(path, system)) return ENOENT;
    HANDLE handle =
        ::CreateFileW(system.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    Handle opened = MakeHandle(handle);
    FileStatus found;
    if (int error = StatusOfSystemHandle(handle, false, found)) return error;
    if (found.kind != FileKind::kRegular) return kNotARegularFile;
    status = found;
    file = std::move(opened);
    return 0;
}

int TryLockExclusive(const Handle& file) {
    // The lock covers one byte far past any data: a lock of LockFileEx keeps
    // other handles from reading the bytes it covers, and the file's own
    // bytes must stay readable to everyone.
    constexpr DWORD kLockedByteHigh = 0x40000000;  // the byte at 2^62
    OVERLAPPED where{};
    where.Offset = 0;
    where.OffsetHigh = kLockedByteHigh;
    if (::LockFileEx(SystemOf(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) return 0;
    const DWORD code = ::GetLastError();
    return code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? EWOULDBLOCK : ErrorNumberOf(code);
}

int ReadAt(const Handle& file, std::uint64_t offset, void* destination, std::size_t capacity, std::size_t& done) {
    done = 0;
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD asked = capacity > (1u << 30) ? (1u << 30) : static_cast<DWORD>(capacity);
    DWORD got = 0;
    if (!::ReadFile(SystemOf(file), destination, asked, &got, &position)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
        return LastError();
    }
    done = got;
    return 0;
}

int StatusOfOpen(const Handle& file, FileStatus& status) { return StatusOfSystemHandle(SystemOf(file), false, status); }

int StatusOfPath(const std::string& path, LinkPolicy links, FileStatus& status) {
    std::wstring system;
    if (!SystemPath(path, system)) return ENOENT;
    return StatusOfSystemPath(system, links, status);
}

int StatusIn(Folder folder, const std::string& name, FileStatus& status) {
    std::wstring system;
    if (!PathIn(folder, name, system)) return ENOENT;
    return StatusOfSystemPath(system, LinkPolicy::kNoFollow, status);
}

namespace {

// Gives the caller a folder of the safe walk, with its full path (no
// separator at the end), against which the *In functions name their files.
int KeepOpenedFolder(const std::wstring& system, Handle& held, Handle& opened) {
    std::wstring full;
    if (!FullWidePath(system, full)) return LastError();
    if (!full.empty() && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
    Of(held)->folder_path = std::move(full);
    opened = std::move(held);
    return 0;
}

}  // namespace

int OpenFolderIn(Folder folder, const std::string& name, Handle& opened) {
    std::wstring system;
    if (!PathIn(folder, name, system)) return ENOENT;
    // Held without delete sharing: while it is open, nobody moves the folder
    // away or puts a link in its place.
    HANDLE handle = ::CreateFileW(system.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    Handle held = MakeHandle(handle);
    FileStatus status;
    if (int error = StatusOfSystemHandle(handle, true, status)) return error;
    if (status.kind == FileKind::kSymbolicLink || IsReparsePoint(handle, system)) return kLinkInTheWay;
    if (status.kind != FileKind::kDirectory) return ENOTDIR;
    return KeepOpenedFolder(system, held, opened);
}

int MakeFolderIn(Folder folder, const std::string& name) {
    std::wstring system;
    if (!PathIn(folder, name, system)) return EINVAL;
    return ::CreateDirectoryW(system.c_str(), nullptr) ? 0 : LastError();
}

int RemoveIn(Folder folder, const std::string& name) {
    std::wstring system;
    if (!PathIn(folder, name, system)) return ENOENT;
    return ::DeleteFileW(system.c_str()) ? 0 : LastError();
}

int RemovePath(const std::string& path) {
    std::wstring system;
    if (!SystemPath(path, system)) return ENOENT;
    return ::DeleteFileW(system.c_str()) ? 0 : LastError();
}

namespace {

// Whether another program holds the file at path open: an open that shares
// nothing then fails on a sharing violation. Asked after a move onto the
// file failed, which the system reports as a denied access either way.
bool IsHeldOpen(const std::wstring& path) {
    HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                  nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// Moves from over to in one step: to stays as it was unless the move is done.
int MoveOnto(const std::wstring& from, const std::wstring& to) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    const DWORD code = ::GetLastError();
    if (code == ERROR_ACCESS_DENIED && IsHeldOpen(to)) return kInUse;
    return ErrorNumberOf(code);
}

}  // namespace

int RenamePath(const std::string& from, const std::string& to) {
    std::wstring system_from, system_to;
    if (!SystemPath(from, system_from)) return ENOENT;
    if (!SystemPath(to, system_to)) return EINVAL;
    return MoveOnto(system_from, system_to);
}

int ListFolder(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    std::wstring folder;
    if (!ToWide(path.empty() ? std::string(".") : path, folder)) return ENOENT;
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    const std::wstring pattern = SystemForm(folder + L"*");
    WIN32_FIND_DATAW entry{};
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        DWORD code = ::GetLastError();
        return code == ERROR_FILE_NOT_FOUND ? 0 : ErrorNumberOf(code);
    }
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(ToUtf8(name));
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return 0;
}

int CurrentFolder(std::string& path) {
    DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return LastError();
    std::wstring folder(needed, L'\0');
    DWORD written = ::GetCurrentDirectoryW(needed, folder.data());
    if (written == 0 || written >= needed) return LastError();
    folder.resize(written);
    path = ToUtf8(folder);
    return 0;
}

int ResolvedPath(const std::string& path, std::string& resolved) {
    std::wstring system;
    if (!SystemPath(path, system)) return ENOENT;
    HANDLE handle = ::CreateFileW(system.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    std::wstring final_path(32768, L'\0');
    DWORD written = ::GetFinalPathNameByHandleW(handle, final_path.data(), static_cast<DWORD>(final_path.size()),
                                                FILE_NAME_NORMALIZED);
    int error = written == 0 || written >= final_path.size() ? LastError() : 0;
    ::CloseHandle(handle);
    if (error != 0) return error;
    final_path.resize(written);
    if (final_path.rfind(L"\\\\?\\UNC\\", 0) == 0)
        final_path = L"\\\\" + final_path.substr(8);
    else if (IsVerbatim(final_path))
        final_path = final_path.substr(4);
    resolved = ToUtf8(final_path);
    return 0;
}

int CheckWritable(const std::string& path) {
    std::wstring system;
    if (!SystemPath(path, system)) return ENOENT;
    DWORD attributes = ::GetFileAttributesW(system.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? EACCES : 0;
}

int CreateExclusiveIn(Folder folder, const std::string& name, Handle& file) {
    std::wstring system;
    if (!PathIn(folder, name, system)) return kNameNotAllowed;
    // CREATE_NEW fails on anything already there, a link included.
    HANDLE handle = ::CreateFileW(system.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    file = MakeHandle(handle);
    return 0;
}

int ReplaceWithNewIn(Folder folder, const std::string& name, const std::string& temporary_name, Handle& file) {
    std::wstring target, temporary;
    if (!PathIn(folder, name, target) || !PathIn(folder, temporary_name, temporary)) return kNameNotAllowed;
    // Open with deletion shared and allowed, so that the move below may
    // rename it while it is open here, and the handle remove it on a failure.
    HANDLE handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    Handle created = MakeHandle(handle);
    if (int error = MoveOnto(temporary, target)) {
        // The temporary goes as its handle closes.
        FILE_DISPOSITION_INFO removal{};
        removal.DeleteFile = TRUE;
        ::SetFileInformationByHandle(handle, FileDispositionInfo, &removal, sizeof removal);
        return error;
    }
    file = std::move(created);
    return 0;
}

int OpenDeviceForWriting(const std::string& path, Handle& file) {
    std::wstring system;
    if (!SystemPath(path, system)) return ENOENT;
    HANDLE handle = ::CreateFileW(system.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    Handle opened = MakeHandle(handle);
    if (::GetFileType(handle) != FILE_TYPE_CHAR) return kNotARegularFile;
    file = std::move(opened);
    return 0;
}

int WriteAll(const Handle& file, const void* data, std::size_t count, std::size_t& done) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    done = 0;
    while (done < count) {
        const std::size_t left = count - done;
        const DWORD step = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!::WriteFile(SystemOf(file), bytes + done, step, &written, nullptr)) return LastError();
        if (written == 0) return EIO;
        done += written;
    }
    return 0;
}

int WriteAllGathered(const Handle& file, const WritePiece* pieces, std::size_t count, std::size_t& done) {
    done = 0;
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t piece_done = 0;
        const int error = WriteAll(file, pieces[k].data, pieces[k].size, piece_done);
        done += piece_done;
        if (error != 0) return error;
    }
    return 0;
}

int CopyRange([[maybe_unused]] const Handle& from, [[maybe_unused]] std::uint64_t offset,
              [[maybe_unused]] const Handle& to, [[maybe_unused]] std::size_t count, std::size_t& done) {
    done = 0;
    return kCopyUnsupported;
}

int OpenForAppending(const std::string& path, Handle& file, FileStatus& status) {
    Handle opened;
    if (int error = OpenRegular(path, GENERIC_WRITE, opened, status)) return error;
    LARGE_INTEGER none{};
    if (!::SetFilePointerEx(SystemOf(opened), none, nullptr, FILE_END)) return LastError();
    file = std::move(opened);
    return 0;
}

int OpenForUpdating(const std::string& path, Handle& file, FileStatus& status) {
    return OpenRegular(path, GENERIC_READ | GENERIC_WRITE, file, status);
}

int WriteAllAt(const Handle& file, std::uint64_t offset, const void* data, std::size_t count, std::size_t& done) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    done = 0;
    while (done < count) {
        const std::uint64_t at = offset + done;
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        const std::size_t left = count - done;
        const DWORD step = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!::WriteFile(SystemOf(file), bytes + done, step, &written, &position)) return LastError();
        if (written == 0) return EIO;
        done += written;
    }
    return 0;
}

int TruncateFile(const Handle& file, std::uint64_t size) {
    if (size > static_cast<std::uint64_t>(INT64_MAX)) return EINVAL;
    // Sets the end without moving the file's position, as ftruncate does.
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(SystemOf(file), FileEndOfFileInfo, &end, sizeof end) ? 0 : LastError();
}

// A folder's entries cannot be flushed on their own here; the renames that
// must be durable are made with MOVEFILE_WRITE_THROUGH instead.
int SyncFolder([[maybe_unused]] const std::string& path) { return 0; }

int OpenFolderPath(const std::string& path, Handle& opened) {
    std::wstring system;
    if (!SystemPath(path.empty() ? std::string(".") : path, system)) return ENOENT;
    // The user names this folder, so a link on the way to it is followed.
    HANDLE handle = ::CreateFileW(system.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    Handle held = MakeHandle(handle);
    FileStatus status;
    if (int error = StatusOfSystemHandle(handle, false, status)) return error;
    if (status.kind != FileKind::kDirectory) return ENOTDIR;
    return KeepOpenedFolder(system, held, opened);
}

bool StandardErrorIsTerminal() {
    HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    return error != INVALID_HANDLE_VALUE && ::GetFileType(error) == FILE_TYPE_CHAR && ::GetConsoleMode(error, &mode);
}

int SyncFile(const Handle& file) { return ::FlushFileBuffers(SystemOf(file)) ? 0 : LastError(); }

int SetPermissions(const Handle& file, std::uint32_t permissions) {
    // Windows keeps one bit of them: read-only.
    FILE_BASIC_INFO information{};
    if (!::GetFileInformationByHandleEx(SystemOf(file), FileBasicInfo, &information, sizeof information))
        return LastError();
    const bool read_only = (permissions & 0200) == 0;
    if (read_only)
        information.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    else
        information.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (information.FileAttributes == 0) information.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle(SystemOf(file), FileBasicInfo, &information, sizeof information) ? 0
                                                                                                       : LastError();
}

std::size_t PageSize() {
    SYSTEM_INFO information{};
    ::GetSystemInfo(&information);
    return information.dwPageSize;
}

void* MapMemory(std::size_t bytes) {
    return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

// VirtualFree releases only a whole reservation, while the callers give back
// pieces of one (the spare ends of an aligned block): a piece is decommitted,
// and the reservation released once nothing of it is committed.
void UnmapMemory(void* data, std::size_t bytes) {
    MEMORY_BASIC_INFORMATION region{};
    if (::VirtualQuery(data, &region, sizeof region) == 0) return;
    void* base = region.AllocationBase;
    ::VirtualFree(data, bytes, MEM_DECOMMIT);
    auto* cursor = static_cast<std::uint8_t*>(base);
    for (;;) {
        if (::VirtualQuery(cursor, &region, sizeof region) == 0 || region.AllocationBase != base) break;
        if (region.State == MEM_COMMIT) return;
        cursor += region.RegionSize;
    }
    ::VirtualFree(base, 0, MEM_RELEASE);
}

void AdviseHugePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {}

}  // namespace tharn::platform
