// SPDX-License-Identifier: MIT
// The platform layer on POSIX systems (Linux first). The only file of the
// project that includes the system's headers.
#include "common/Platform.h"

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pthread.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace tharn::platform {

namespace {

// Handle keeps its value in a wider platform-neutral type; on this platform that value is the file
// descriptor.
int Descriptor(const Handle& handle) { return static_cast<int>(handle.Native()); }
// A null folder becomes AT_FDCWD, so the calls ending in "at" then resolve a relative name against
// the current folder.
int Descriptor(Folder folder) { return folder == nullptr ? AT_FDCWD : Descriptor(*folder); }

FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::kRegular;
    if (S_ISDIR(mode)) return FileKind::kDirectory;
    if (S_ISLNK(mode)) return FileKind::kSymbolicLink;
    if (S_ISFIFO(mode)) return FileKind::kFifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::kDevice;
    // Sockets, among others, end up here.
    return FileKind::kOther;
}

FileStatus StatusFrom(const struct stat& system) {
    FileStatus status;
    status.kind = KindOf(system.st_mode);
    // An inode number is unique only within one device, so both numbers are needed to tell whether
    // two paths lead to the same file.
    status.identity = FileIdentity{static_cast<std::uint64_t>(system.st_dev), static_cast<std::uint64_t>(system.st_ino)};
    // st_size is signed; a negative value cast directly would become a huge unsigned size, so it
    // is reported as 0.
    status.size = system.st_size > 0 ? static_cast<std::uint64_t>(system.st_size) : 0;
    // The mask drops the file type bits and keeps the set-id and sticky bits: a mode of 0100644
    // gives 0644.
    status.permissions = static_cast<std::uint32_t>(system.st_mode & 07777);
    return status;
}

// The error number of the call just failed.
int LastError() { return errno != 0 ? errno : EIO; }

// Opened with O_NONBLOCK so that a FIFO or a device cannot make the open
// wait; a file that passes is switched back to ordinary blocking reads.
int ClearNonBlocking(int descriptor) {
    // The other flags are read first because F_SETFL replaces the whole set.
    int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0) return LastError();
    return 0;
}

// Tells a refused link apart from other failures of a no-follow open.
int NoFollowFailure(int error, Folder folder, const std::string& name) {
    // A no-follow open of a link can fail with either of these errors. ENOTDIR also stands for a
    // plain file where a folder was wanted, so the entry itself is examined below, and the first
    // error is kept if it is no link.
    if (error != ELOOP && error != ENOTDIR) return error;
    struct stat system {};
    if (::fstatat(Descriptor(folder), name.c_str(), &system, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(system.st_mode))
        return kLinkInTheWay;
    return error;
}

}  // namespace

std::string ErrorText(int error) {
    // The project's own refusal codes, such as kLinkInTheWay, travel in the same int as errno
    // values, so they are looked up before the system is asked.
    if (const char* refusal = RefusalText(error)) return refusal;
    return std::strerror(error);
}

// An error from this close is lost; a caller that must know whether closing succeeded calls
// Close() first.
Handle::~Handle() {
    if (IsOpen()) ::close(Descriptor(*this));
}

Handle& Handle::operator=(Handle&& other) noexcept {
    // Without this check, assigning a handle to itself would close the descriptor it is meant to
    // keep.
    if (this != &other) {
        if (IsOpen()) ::close(Descriptor(*this));
        native_ = other.native_;
        // Ownership moves: the source is marked closed so that its destructor does not close the
        // same descriptor a second time.
        other.native_ = kClosed;
    }
    return *this;
}

int Handle::Close() {
    if (!IsOpen()) return 0;
    int descriptor = Descriptor(*this);
    // Marked closed before the call, so that even after a failure neither the destructor nor a
    // second Close() touches the number, which the system may already have given to another file.
    native_ = kClosed;
    // After EINTR the descriptor is gone on Linux; nothing is left to retry.
    if (::close(descriptor) != 0 && errno != EINTR) return LastError();
    return 0;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    // With argc at 0 the range argv + 1 to argv + argc would run backwards. With argc at 3 the
    // result holds two strings, the program's name being left out.
    if (argc < 1) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareConsole() {}

// By default SIGXFSZ ends the process when a write passes the file size limit. Once it is ignored,
// the write fails with EFBIG and takes the ordinary error path.
void KeepRunningPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by InterruptHandler without a null check, so it has to be set before any handler is
// installed.
void (*interrupt_callback)(int) = nullptr;

void InterruptHandler(int signal) {
    const int saved_errno = errno;  // the interrupted code may be reading it
    interrupt_callback(signal);
    errno = saved_errno;
}

}  // namespace

// The callback runs inside a signal handler, so it may use only async-signal-safe calls.
void CatchInterrupts(void (*on_interrupt)(int signal)) {
    interrupt_callback = on_interrupt;
    struct sigaction action {};
    action.sa_handler = InterruptHandler;
    // A deferred interrupt returns to calls that were waiting: they go on.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // All the interrupt signals are blocked while the handler runs, so a SIGTERM arriving during
    // SIGINT waits instead of nesting a second callback.
    for (int signal : kInterruptSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : kInterruptSignals) {
        struct sigaction before {};
        // A signal the parent process chose to ignore stays ignored, as with SIGHUP under nohup.
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

// Changes the mask of the calling thread only. A signal sent to the process can still be delivered
// to another thread that does not block it; if none takes it, it stays pending until unblocked.
// Threads started while it is held inherit the mask.
void HoldInterruptsOnThisThread(bool held) {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kInterruptSignals) sigaddset(&set, signal);
    ::pthread_sigmask(held ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

// Takes a plain C string and allocates nothing, and unlink is async-signal-safe, so it can be
// called from a signal handler.
void RemoveFileNow(const char* path) { ::unlink(path); }

// Takes the raw descriptor value instead of a Handle; ftruncate too is async-signal-safe.
void CutFileNow(std::intptr_t native, std::uint64_t size) {
    // Nothing to tell a failure to: the process is ending.
    const int failed = ::ftruncate(static_cast<int>(native), static_cast<off_t>(size));
    static_cast<void>(failed);
}

// Restores the default action and raises the signal again, so that the parent sees a process ended
// by that signal and not an ordinary exit. Should the process survive that, _exit ends it without
// running destructors or exit handlers, with status 130 for SIGINT (128 + 2).
void EndByInterrupt(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    // Raised while the handler still blocks it, it ends the process as soon
    // as it is unblocked.
    ::raise(signal);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::_exit(128 + signal);
}

const char* ConsoleLineEnd() { return "\n"; }

bool IsHelpRequest([[maybe_unused]] const std::string& argument) { return false; }

bool ExpandsFilePatterns() { return false; }

std::string FolderArgument(const std::string& typed) { return typed; }

int CheckNamedOutput([[maybe_unused]] const std::string& path) { return 0; }

char NativeSeparator() { return '/'; }

// A backslash is an ordinary character in a POSIX file name and does not separate.
bool IsSeparator(char c) { return c == '/'; }

// Works on the text alone: the path need not exist and links are not followed, so ".." drops the
// segment written before it, even where that segment is a link. ResolvedPath is the one that asks
// the file system. From "/home", "a/./b/../c/" becomes "/home/a/c/".
int AbsolutePath(const std::string& path, std::string& absolute_path) {
    std::string absolute = path;
    if (path.empty() || path[0] != '/') {
        std::string current;
        if (int error = CurrentFolder(current)) return error;
        absolute = current + "/" + path;
    }

    std::vector<std::string> segments;
    std::size_t start = 0;
    // The bound includes the size itself: after a trailing slash start equals the size, the last
    // segment is empty, and the loop leaves through the break.
    while (start <= absolute.size()) {
        std::size_t slash = absolute.find('/', start);
        std::size_t stop = slash == std::string::npos ? absolute.size() : slash;
        std::string segment = absolute.substr(start, stop - start);
        if (segment == "..") {
            // At the root ".." has nothing to drop, so "/../a" gives "/a".
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(std::move(segment));
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }

    std::string result;
    for (const std::string& segment : segments) result += "/" + segment;
    // The root leaves no segments and still needs its slash; otherwise a slash at the end of the
    // input is kept.
    if (result.empty() || absolute.back() == '/') result += '/';
    absolute_path = std::move(result);
    return 0;
}

int CheckOutputName([[maybe_unused]] const std::string& name) { return 0; }

namespace {

// Opens a regular file with the access mode given. It is opened without
// waiting, so that a FIFO, a device or a socket is refused before anything
// waits on it; a folder is named as such.
int OpenRegular(const std::string& path, int access, Handle& file, FileStatus& status) {
    int descriptor = ::open(path.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) return LastError();
    // Owned from here on, so each early return below closes the descriptor. The error value is
    // computed before that close runs.
    Handle opened(descriptor);
    struct stat system {};
    // The open descriptor is examined, not the path, so the checks hold for the very file that
    // will be used even if the path is replaced meanwhile.
    if (::fstat(descriptor, &system) != 0) return LastError();
    if (S_ISDIR(system.st_mode)) return EISDIR;
    if (!S_ISREG(system.st_mode)) return kNotARegularFile;
    if (int error = ClearNonBlocking(descriptor)) return error;
    status = StatusFrom(system);
    // Handed over only after every check, so on failure the caller's handle is left as it was.
    file = std::move(opened);
    return 0;
}

}  // namespace

int OpenForReading(const std::string& path, Handle& file, FileStatus& status) {
    return OpenRegular(path, O_RDONLY, file, status);
}

std::string GameLockFile(const std::string& hash_path) { return hash_path; }

// Read access is enough, since flock does not depend on the mode the file was opened with.
int OpenForLocking(const std::string& path, Handle& file, FileStatus& status) {
    return OpenRegular(path, O_RDONLY, file, status);
}

int TryLockExclusive(const Handle& file) {
    // flock, not fcntl: a lock of fcntl belongs to the process and goes at the
    // close of any of its handles of the file (a read of the hash file would
    // drop it); flock's belongs to the open handle alone.
    for (;;) {
        if (::flock(Descriptor(file), LOCK_EX | LOCK_NB) == 0) return 0;
        // EWOULDBLOCK is the one answer for a lock held elsewhere, also on systems where EAGAIN
        // has a different value.
        if (errno != EINTR) return errno == EAGAIN ? EWOULDBLOCK : LastError();
    }
}

// Makes one successful read at most, which may return less than capacity. Success with done at 0
// means end of file, unless capacity was 0. The handle's own file position is neither used nor
// moved.
int ReadAt(const Handle& file, std::uint64_t offset, void* destination, std::size_t capacity, std::size_t& done) {
    done = 0;
    // off_t is signed; a larger offset would turn negative in the cast.
    if (offset > static_cast<std::uint64_t>(INT64_MAX)) return EINVAL;
    for (;;) {
        ssize_t got = ::pread(Descriptor(file), destination, capacity, static_cast<off_t>(offset));
        if (got >= 0) {
            done = static_cast<std::size_t>(got);
            return 0;
        }
        if (errno != EINTR) return LastError();
    }
}

int StatusOfOpen(const Handle& file, FileStatus& status) {
    struct stat system {};
    if (::fstat(Descriptor(file), &system) != 0) return LastError();
    status = StatusFrom(system);
    return 0;
}

int StatusOfPath(const std::string& path, LinkPolicy links, FileStatus& status) {
    struct stat system {};
    // With kFollow a link whose target is missing fails with ENOENT; otherwise the link itself is
    // described.
    int result = links == LinkPolicy::kFollow ? ::stat(path.c_str(), &system) : ::lstat(path.c_str(), &system);
    if (result != 0) return LastError();
    status = StatusFrom(system);
    return 0;
}

int StatusIn(Folder folder, const std::string& name, FileStatus& status) {
    struct stat system {};
    if (::fstatat(Descriptor(folder), name.c_str(), &system, AT_SYMLINK_NOFOLLOW) != 0) return LastError();
    status = StatusFrom(system);
    return 0;
}

int OpenFolderIn(Folder folder, const std::string& name, Handle& opened) {
    // O_NOFOLLOW guards only the last component of the name; links in earlier components would
    // still be followed.
    int descriptor = ::openat(Descriptor(folder), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return NoFollowFailure(LastError(), folder, name);
    opened = Handle(descriptor);
    return 0;
}

int MakeFolderIn(Folder folder, const std::string& name) {
    // The process's umask takes bits off 0777: with 022 the folder gets 0755.
    return ::mkdirat(Descriptor(folder), name.c_str(), 0777) == 0 ? 0 : LastError();
}

int RemoveIn(Folder folder, const std::string& name) {
    // Flags of 0 mean that files and links are removed, while a folder is refused.
    return ::unlinkat(Descriptor(folder), name.c_str(), 0) == 0 ? 0 : LastError();
}

int RemovePath(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : LastError(); }

int RenamePath(const std::string& from, const std::string& to) {
    // An existing target is replaced in one step; a move to another file system fails with EXDEV.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : LastError();
}

// Names come in whatever order the file system gives them; a caller that needs a fixed order has
// to sort.
int ListFolder(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    DIR* handle = ::opendir(path.empty() ? "." : path.c_str());
    if (handle == nullptr) return LastError();
    while (const dirent* entry = ::readdir(handle)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) names.emplace_back(name);
    }
    ::closedir(handle);
    return 0;
}

int CurrentFolder(std::string& path) {
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            path = buffer.data();
            return 0;
        }
        if (errno != ERANGE) return LastError();
        // ERANGE means the path did not fit, so the buffer doubles, from 4096 to 8192 and so on,
        // until it does.
        buffer.resize(buffer.size() * 2);
    }
}

int ResolvedPath(const std::string& path, std::string& resolved) {
    // Given a null buffer, realpath allocates the result itself, hence the free below. The path
    // must exist.
    char* result = ::realpath(path.c_str(), nullptr);
    if (result == nullptr) return LastError();
    resolved = result;
    std::free(result);
    return 0;
}

int CheckWritable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0 ? 0 : LastError(); }

int CreateExclusiveIn(Folder folder, const std::string& name, Handle& file) {
    int descriptor =
        ::openat(Descriptor(folder), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) return LastError();
    file = Handle(descriptor);
    return 0;
}

int ReplaceWithNewIn(Folder folder, const std::string& name, [[maybe_unused]] const std::string& temporary_name,
                     Handle& file) {
    // The old entry must exist: ENOENT from the removal is returned like any other failure, and
    // nothing is created.
    if (int removed = RemoveIn(folder, name)) return removed;
    return CreateExclusiveIn(folder, name, file);
}

int OpenDeviceForWriting(const std::string& path, Handle& file) {
    // Non-blocking for the open only: a FIFO put in the device's place fails
    // (no reader) instead of waiting, and is then refused below.
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) return LastError();
    Handle opened(descriptor);
    struct stat system {};
    // As in OpenRegular, the check is made on what was opened and not on the path.
    if (::fstat(descriptor, &system) != 0) return LastError();
    if (!S_ISCHR(system.st_mode) && !S_ISBLK(system.st_mode)) return kNotARegularFile;
    if (int error = ClearNonBlocking(descriptor)) return error;
    file = std::move(opened);
    return 0;
}

// Repeats until all is written, as one write may take only a part. After a failure done still
// tells how many bytes went out before it.
int WriteAll(const Handle& file, const void* data, std::size_t count, std::size_t& done) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    done = 0;
    while (done < count) {
        ssize_t written = ::write(Descriptor(file), bytes + done, count - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// Writes the pieces in order as if they were one buffer, with done counting bytes across all of
// them. The pair next and into marks where to resume after a short write.
int WriteAllGathered(const Handle& file, const WritePiece* pieces, std::size_t count, std::size_t& done) {
    // One writev accepts at most IOV_MAX vectors; the cap of 1024 also bounds the array on the
    // stack. Longer lists go out in several rounds.
    constexpr std::size_t kMostVectors = IOV_MAX < 1024 ? IOV_MAX : 1024;
    iovec vectors[kMostVectors];
    done = 0;
    std::size_t next = 0;  // the first piece not yet written whole
    std::size_t into = 0;  // how much of it is written
    while (next < count) {
        std::size_t used = 0;
        std::size_t batch = 0;
        for (std::size_t k = next; k < count && used < kMostVectors; ++k, ++used) {
            // Only the first piece of a round can be partly written already.
            const std::size_t skip = k == next ? into : 0;
            vectors[used].iov_base = const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(pieces[k].data) + skip);
            vectors[used].iov_len = pieces[k].size - skip;
            batch += vectors[used].iov_len;
        }
        ssize_t written = ::writev(Descriptor(file), vectors, static_cast<int>(used));
        if (written < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        // Zero bytes are an error only if there was something to write; a round made up of empty
        // pieces rightly returns 0, and the loop below steps past them.
        if (written == 0 && batch > 0) return EIO;
        done += static_cast<std::size_t>(written);
        auto left = static_cast<std::size_t>(written);
        // With pieces of 10, 0 and 20 bytes and 15 written, the first uses up 10, the empty one is
        // passed with 5 left, and the third is not finished. So next is 2 and into becomes 5, and
        // the following round sends its remaining 15 bytes.
        while (next < count && left >= pieces[next].size - into) {
            left -= pieces[next].size - into;
            into = 0;
            ++next;
        }
        into += left;
    }
    return 0;
}

// Makes one copy inside the kernel, which may cover less than count; done at 0 for a nonzero count
// means the source has no more to give. The caller advances offset itself.
int CopyRange(const Handle& from, std::uint64_t offset, const Handle& to, std::size_t count, std::size_t& done) {
    done = 0;
    if (offset > static_cast<std::uint64_t>(INT64_MAX)) return EINVAL;
    auto position = static_cast<off_t>(offset);
    for (;;) {
        // The source is read at position, leaving its handle's own offset alone. The null for the
        // target means writing at that handle's current offset, which moves forward.
        ssize_t copied = ::copy_file_range(Descriptor(from), &position, Descriptor(to), nullptr, count, 0);
        if (copied >= 0) {
            done = static_cast<std::size_t>(copied);
            return 0;
        }
        if (errno == EINTR) continue;
        // These errors are reported as one separate code, so that a caller can tell a copy the
        // system does not offer for these files from a failure such as a full disk.
        if (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP || errno == ETXTBSY)
            return kCopyUnsupported;
        return LastError();
    }
}

int SyncFile(const Handle& file) { return ::fsync(Descriptor(file)) == 0 ? 0 : LastError(); }

int SetPermissions(const Handle& file, std::uint32_t permissions) {
    // Unlike the mode given at creation, these bits are not reduced by the umask.
    return ::fchmod(Descriptor(file), static_cast<mode_t>(permissions)) == 0 ? 0 : LastError();
}

int OpenForAppending(const std::string& path, Handle& file, FileStatus& status) {
    Handle opened;
    if (int error = OpenRegular(path, O_WRONLY, opened, status)) return error;
    // The position is set to the end once; without O_APPEND, later writes do not follow growth
    // caused by others.
    if (::lseek(Descriptor(opened), 0, SEEK_END) < 0) return LastError();
    file = std::move(opened);
    return 0;
}

int OpenForUpdating(const std::string& path, Handle& file, FileStatus& status) {
    return OpenRegular(path, O_RDWR, file, status);
}

int WriteAllAt(const Handle& file, std::uint64_t offset, const void* data, std::size_t count, std::size_t& done) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    done = 0;
    // The count is subtracted from the limit because offset + count could wrap around. With offset
    // at INT64_MAX - 10, a count of 10 passes and 11 is refused.
    if (offset > static_cast<std::uint64_t>(INT64_MAX) - count) return EINVAL;
    while (done < count) {
        ssize_t written = ::pwrite(Descriptor(file), bytes + done, count - done, static_cast<off_t>(offset + done));
        if (written < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        // A zero return would make no progress and repeat forever, so it ends the loop as an
        // error.
        if (written == 0) return EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// A size beyond the present end extends the file, and the added part reads as zeros.
int TruncateFile(const Handle& file, std::uint64_t size) {
    if (size > static_cast<std::uint64_t>(INT64_MAX)) return EINVAL;
    for (;;) {
        if (::ftruncate(Descriptor(file), static_cast<off_t>(size)) == 0) return 0;
        if (errno != EINTR) return LastError();
    }
}

// Syncing a file does not by itself make its name durable; after a creation, rename or removal the
// folder must be synced too.
int SyncFolder(const std::string& path) {
    int descriptor = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return LastError();
    Handle folder(descriptor);
    return ::fsync(descriptor) == 0 ? 0 : LastError();
}

int OpenFolderPath(const std::string& path, Handle& opened) {
    int descriptor = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return LastError();
    opened = Handle(descriptor);
    return 0;
}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

std::size_t PageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

void* MapMemory(std::size_t bytes) {
    void* mapping = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure with MAP_FAILED, which is not null, so it is translated for callers
    // that test for null. The memory starts zeroed and goes back through UnmapMemory with the same
    // byte count.
    return mapping == MAP_FAILED ? nullptr : mapping;
}

void UnmapMemory(void* data, std::size_t bytes) { ::munmap(data, bytes); }

// Only a hint: the result is ignored, and where the system lacks the option nothing happens.
void AdviseHugePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    ::madvise(data, bytes, MADV_HUGEPAGE);
#endif
}

}  // namespace tharn::platform
