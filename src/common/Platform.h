// SPDX-License-Identifier: MIT
// The platform layer: every call the project makes into the operating system
// (files, folders, names, picture memory) goes through these functions. One
// implementation file per system sits beside this header (PlatformPosix.cpp,
// PlatformWindows.cpp), and the build picks one. Names cross the layer as
// UTF-8 text. The functions report failures as error numbers (0: done): the
// numbers of <cerrno> (ENOENT, EISDIR, EEXIST ...; a system with codes of its
// own maps them onto these) or one of the project's below. SystemReason turns
// either into the text that messages show. None of them throws.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tharn::platform {

// Refusals of the project's own, outside the range of the system's numbers.
inline constexpr int kNotARegularFile = -1001;  // an input that is a FIFO, a device or a folder
inline constexpr int kInputOfThisRun = -1002;   // an output that would replace a file the run reads
inline constexpr int kLinkInTheWay = -1003;     // a symbolic link where a safe walk needs a folder or a file
inline constexpr int kCopyUnsupported = -1004;  // the system cannot copy between these two files itself
inline constexpr int kOutsideTheFolder = -1005;  // a relative path that climbs out of its folder or starts at the root
inline constexpr int kNameNotAllowed = -1006;    // a name the system cannot keep as it is (Windows: "NUL", "a:b", "x.")
inline constexpr int kWrittenInThisRun = -1007;  // an output that would replace another output of this run
inline constexpr int kInUse = -1020;             // a file another program holds open without sharing it (Windows)

// The text of an error number in the system's words ("No such file or
// directory"), or of one of the project's refusals above.
std::string ErrorText(int error);

// The text of one of the project's refusals above, the same on every
// system; null for any other number.
const char* RefusalText(int error);

// What a file is on its volume: two names with the same identity are links
// to one file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

enum class FileKind { kRegular, kDirectory, kSymbolicLink, kFifo, kDevice, kOther };

struct FileStatus {
    FileKind kind = FileKind::kOther;
    FileIdentity identity;
    std::uint64_t size = 0;
    std::uint32_t permissions = 0;  // the permission bits of the mode
};

enum class LinkPolicy { kFollow, kNoFollow };

// An open file or folder of the system, closed quietly when the object goes.
class Handle {
public:
    Handle() = default;
    explicit Handle(std::intptr_t native) : native_(native) {}
    ~Handle();
    Handle(Handle&& other) noexcept : native_(other.native_) { other.native_ = kClosed; }
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool IsOpen() const { return native_ != kClosed; }
    std::intptr_t Native() const { return native_; }
    // Closes the handle; the error number of a failed close, else 0.
    int Close();

private:
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t native_ = kClosed;
};

// Folders that the *In functions work relative to: a handle opened by
// OpenFolderIn, or nullptr for the current folder.
using Folder = const Handle*;

// --- The program and its console -------------------------------------------

// The program's arguments after its name, as UTF-8. On Windows they are read
// as UTF-16 from the system when argv is the process's own (so names outside
// the ANSI code page arrive whole); any other argv is taken as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Sets standard output and error up to pass bytes through unchanged (binary,
// UTF-8 on a Windows console, whose code page is given back at exit).
// Called once as a program starts.
void PrepareConsole();

// Makes a write past the process's file size limit fail with EFBIG (the
// checked failure of that write, its temporaries removed on the way out)
// instead of the signal that would end the program on the spot (SIGXFSZ on
// POSIX; nothing to do on Windows). Called once as a program starts.
void KeepRunningPastFileSizeLimit();

// --- Interrupts ----------------------------------------------------------------

// Calls on_interrupt with the signal's number when the user interrupts the
// program: SIGINT, SIGTERM and SIGHUP on POSIX (a signal that was ignored as
// the program started stays ignored, as for a run in the background);
// Ctrl-C, Ctrl-Break and the console's closing on Windows (as SIGINT,
// SIGBREAK and SIGTERM). On POSIX on_interrupt runs as a signal handler, on
// whatever thread the signal reaches, with these signals blocked: it may do
// only what a signal handler may (the *Now functions below, lock-free
// atomics). When it returns, the program goes on. Called once as a program
// starts.
void CatchInterrupts(void (*on_interrupt)(int signal));
// Holds the interrupts back from this thread (they reach another thread, or
// wait until they are let through again), or lets them through: for the
// short steps that on_interrupt must never cut into on the thread that runs
// them. Nothing to do on Windows, whose on_interrupt has a thread of its own.
void HoldInterruptsOnThisThread(bool held);
// Removes the file at path. Safe in on_interrupt: no allocation, no lock.
// (On Windows a file that is still open for writing stays.)
void RemoveFileNow(const char* path);
// Cuts the open file to size bytes; safe in on_interrupt.
void CutFileNow(std::intptr_t native, std::uint64_t size);
// Ends the process as the interrupt would have ended it without
// on_interrupt: by the signal's default action on POSIX (a shell sees the
// status 128 + its number), by ExitProcess with the status of Ctrl-C on
// Windows. Safe in on_interrupt.
[[noreturn]] void EndByInterrupt(int signal);

// What ends a line the programs write on standard output or error: "\n" on
// POSIX, "\r\n" on Windows.
const char* ConsoleLineEnd();

// Whether an argument is the system's own way to ask for a program's help:
// "/?" on Windows (no file can have that name there), none on POSIX.
bool IsHelpRequest(const std::string& argument);

// Whether a program expands the wildcards of its file arguments itself:
// Windows' prompt hands "*.tt" over as typed, where a POSIX shell has
// expanded it already.
bool ExpandsFilePatterns();

// A folder argument as the user meant it. On Windows a folder typed with a
// separator before its closing quote ("C:\Games\Tharn Wick\") reaches the
// program ending in a quote instead (the runtime reads \" as a quote), and
// no name there can hold a quote: that last quote becomes the separator it
// was typed as. Unchanged on POSIX.
std::string FolderArgument(const std::string& typed);

// --- Path syntax ---------------------------------------------------------------

// Whether the character separates folders in a path: '/' on POSIX; '/' and
// '\' on Windows.
bool IsSeparator(char c);

// The separator the system's own programs write between folders, which
// messages show: '/' on POSIX, '\' on Windows.
char NativeSeparator();

// The absolute form of a path by its text alone, as the system's own
// full-path function forms it: taken from the current folder when relative,
// "." and ".." resolved without following links, a trailing separator kept.
int AbsolutePath(const std::string& path, std::string& absolute);

// Whether name may be created as one component of an output path on this
// system exactly as written: 0, or kNameNotAllowed for a name the system
// would change, take as a device or read as a path of its own (on Windows:
// "\", ":", the other forbidden characters, a reserved device name, a
// trailing dot or space). POSIX takes every name but "" "." and "..", which
// the callers handle themselves.
int CheckOutputName(const std::string& name);

// 0 when a path the user names as an output can be written under that very
// name, else kNameNotAllowed: on Windows a last component that names a
// device ("COM1.bmp", "lpt1"; NUL, the empty device, stays allowed as
// /dev/null is on POSIX) or ends in a dot or a space, which the system
// drops ("out.png " would become "out.png"). Always 0 on POSIX.
int CheckNamedOutput(const std::string& path);

// --- Reading -----------------------------------------------------------------

// Opens a regular file for reading. Anything else (a FIFO, a device, a
// folder) is refused with kNotARegularFile before it could make the caller
// wait. Fills status on success.
int OpenForReading(const std::string& path, Handle& file, FileStatus& status);
// Reads up to capacity bytes at offset; done is 0 at the end of the file.
int ReadAt(const Handle& file, std::uint64_t offset, void* destination, std::size_t capacity, std::size_t& done);
int StatusOfOpen(const Handle& file, FileStatus& status);

// --- Names and folders -------------------------------------------------------

int StatusOfPath(const std::string& path, LinkPolicy links, FileStatus& status);
// The status of the entry itself (a link is not followed).
int StatusIn(Folder folder, const std::string& name, FileStatus& status);
// Opens the folder name in folder; a symbolic link there is refused with
// kLinkInTheWay, never followed.
int OpenFolderIn(Folder folder, const std::string& name, Handle& opened);
// Creates the folder name in folder (permissions 0777 less the umask).
int MakeFolderIn(Folder folder, const std::string& name);
// Removes the file (or link) name in folder; a folder there is not removed.
int RemoveIn(Folder folder, const std::string& name);
int RemovePath(const std::string& path);
// Moves from over to, replacing what to names (a file, a link, a FIFO). On
// Windows kInUse when another program holds to open, which keeps it there.
int RenamePath(const std::string& from, const std::string& to);
// The names in a folder except "." and "..", in the system's order.
int ListFolder(const std::string& path, std::vector<std::string>& names);
int CurrentFolder(std::string& path);
// The path with every symbolic link resolved.
int ResolvedPath(const std::string& path, std::string& resolved);
// 0 when this process may write the existing file at path.
int CheckWritable(const std::string& path);

// --- Writing -----------------------------------------------------------------

// Creates name in folder for writing, only when nothing of that name exists
// (a link there is not followed; EEXIST tells that something is in the way).
int CreateExclusiveIn(Folder folder, const std::string& name, Handle& file);
// Creates a new file for writing that takes the place of what stands at name
// in folder (a file, a FIFO: the caller has ruled out a folder and a link).
// On POSIX the old one is removed and the new one created exclusively. On
// Windows a file removed while another program holds it open keeps its name
// until that program closes it, and then vanishes: there the new file is
// created as temporary_name in the folder and moved over the old one, so a
// failure leaves the old file as it was (kInUse while another program holds
// it; EEXIST when temporary_name is taken).
int ReplaceWithNewIn(Folder folder, const std::string& name, const std::string& temporary_name, Handle& file);
// Opens an existing device for writing, as it is (a device has nothing to
// replace).
int OpenDeviceForWriting(const std::string& path, Handle& file);
// Writes all count bytes; done tells how many went out before a failure.
int WriteAll(const Handle& file, const void* data, std::size_t count, std::size_t& done);
// One block of a gathered write.
struct WritePiece {
    const void* data = nullptr;
    std::size_t size = 0;
};
// Writes the pieces one after another, all of them, in as few calls as the
// system allows; done tells how many bytes went out before a failure.
int WriteAllGathered(const Handle& file, const WritePiece* pieces, std::size_t count, std::size_t& done);
// Copies up to count bytes from offset in one file to the end of the other
// within the system; done may be short at the end of the source.
// kCopyUnsupported when the system cannot do it for these files.
int CopyRange(const Handle& from, std::uint64_t offset, const Handle& to, std::size_t count, std::size_t& done);
// Makes the file's data durable on its volume.
int SyncFile(const Handle& file);
int SetPermissions(const Handle& file, std::uint32_t permissions);
// Opens an existing regular file for writing at its end, without truncating
// it (an archive that grows in place); fills status. Anything but a regular
// file is refused with kNotARegularFile.
int OpenForAppending(const std::string& path, Handle& file, FileStatus& status);
// Opens an existing regular file for reading and writing in place (a file
// rewritten where no temporary can be made beside it); fills status.
// Anything but a regular file is refused with kNotARegularFile.
int OpenForUpdating(const std::string& path, Handle& file, FileStatus& status);
// Writes all count bytes at offset, whatever the file's position; done
// tells how many were written before a failure.
int WriteAllAt(const Handle& file, std::uint64_t offset, const void* data, std::size_t count, std::size_t& done);
// Cuts the file (or lengthens it with zero bytes) to size bytes.
int TruncateFile(const Handle& file, std::uint64_t size);
// Makes the entries of the folder at path (a rename in it) durable.
int SyncFolder(const std::string& path);
// Opens the folder at path for the *In functions; the user names it, so a
// link on the way is followed.
int OpenFolderPath(const std::string& path, Handle& opened);
// --- Locks ------------------------------------------------------------------

// The file whose lock stands for a game's (GameLock.h), given its existing
// hash file: on POSIX the hash file itself, as a lock there keeps no rename
// out; on Windows, where a file that is held open cannot be replaced by a
// rename, a file of the user's temporary folder named for the hash file's
// folder (its file ID, as links resolve) and name, made when it is first
// locked and left there.
std::string GameLockFile(const std::string& hash_path);
// Opens the regular file at path (a link on the way is followed) only to
// hold a lock on it; on Windows a missing one is made (GameLockFile). Fills
// status. Anything but a regular file is refused with kNotARegularFile.
int OpenForLocking(const std::string& path, Handle& file, FileStatus& status);
// Takes an exclusive advisory lock on the file without waiting: 0, or
// EWOULDBLOCK while another open handle, in this process or another, holds
// it. The lock goes when the handle is closed (or its process ends). Only
// other takers of the lock are kept out: reads and writes go on as before.
int TryLockExclusive(const Handle& file);

// Whether standard error is a terminal (progress lines go there only then).
bool StandardErrorIsTerminal();

// --- Picture memory ----------------------------------------------------------

std::size_t PageSize();
// Zero-filled memory straight from the system, or nullptr.
void* MapMemory(std::size_t bytes);
void UnmapMemory(void* data, std::size_t bytes);
// Asks for huge pages for the range; only advice, ignored where unknown.
void AdviseHugePages(void* data, std::size_t bytes);

}  // namespace tharn::platform
