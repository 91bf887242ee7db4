/*
 * Keeps the saved state of a count in a file that one process at a time may use. Open takes a lock
 * on a separate file beside the state and then reads the state; the lock is held until the
 * destructor, over all the saves between. Save writes a complete new file and renames it over the
 * old one, so a reader finds either the old state or the new. Read and InUse are for looking at a
 * state without holding its lock.
 */
#include "checkpoint_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// What a file that is not a regular one is, for the reason of a refusal.
std::string KindOf(mode_t AMode)
{
    if (S_ISDIR(AMode))
        return "a folder";
    if (S_ISLNK(AMode))
        return "a symbolic link";
    if (S_ISFIFO(AMode))
        return "a FIFO";
    if (S_ISSOCK(AMode))
        return "a socket";
    if (S_ISCHR(AMode) || S_ISBLK(AMode))
        return "a device";
    return "not a regular file";
}

// The mode for a link comes from lstat, or is passed as S_IFLNK when an open was refused with
// ELOOP.
std::string NotARegularFile(mode_t AMode)
{
    std::string reason = "it is " + KindOf(AMode) + ", not a regular file";
    if (S_ISLNK(AMode))
        reason += " (a save writes a new file and renames it over the name; name the file itself)";
    return reason;
}

}  // namespace

// The lock is a hidden file in the same folder: runs/state gives runs/.state.lock, and state gives
// .state.lock. It is not the state file itself, because a save replaces that file and a lock on it
// would stay with the old one.
std::string CheckpointLockName(const std::string& AName)
{
    const std::size_t slash = AName.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    return AName.substr(0, base) + "." + AName.substr(base) + ".lock";
}

TCheckpointFile::TCheckpointFile(std::string AName) : Name(std::move(AName)) {}

TCheckpointFile::~TCheckpointFile()
{
    // Without the lock there is nothing to remove: the file of that name may belong to another
    // count.
    if (LockFd < 0)
        return;
    // Removed while still held: a count that opened it meanwhile finds, once it
    // has the lock, that the name is no longer that file, and makes a new one.
    ::unlink(CheckpointLockName(Name).c_str());
    ::close(LockFd);
}

// Ready with AExists false means a fresh start. Once the lock is taken it stays held even if the
// state then proves unusable, until the object goes.
TCheckpointFile::TStatus TCheckpointFile::Open(std::size_t AMaxSize, const std::atomic<bool>* AStop,
                                               std::string& AText, bool& AExists, std::string& AProblem)
{
    AText.clear();
    struct stat info {};
    // lstat looks at the name itself, so a symbolic link is seen as a link and refused.
    AExists = ::lstat(Name.c_str(), &info) == 0;
    if (!AExists && errno != ENOENT) {
        AProblem = std::strerror(errno);
        return TStatus::Unusable;
    }
    if (AExists && !S_ISREG(info.st_mode)) {
        AProblem = NotARegularFile(info.st_mode);
        return TStatus::Unusable;
    }

    // Step 1. The lock; making its file also shows that the folder takes files.
    const std::string lockName = CheckpointLockName(Name);
    // Goes round again only when the lock was won on a file that no longer bears the name.
    for (;;) {
        const int fd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            AProblem = std::strerror(errno);
            return TStatus::Unwritable;
        }
        // Does not wait: a lock held elsewhere is reported at once.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Kept before close, which may change errno.
            const int error = errno;
            ::close(fd);
            AProblem = error == EWOULDBLOCK ? "another count is using it (it holds " + lockName + ")"
                                            : std::string(std::strerror(error));
            return TStatus::Unusable;
        }
        struct stat held {}, named {};
        // The last holder may have removed the file between the open and the lock. Inode and
        // device together identify a file; if they differ from those now under the name, this lock
        // would keep nobody out.
        if (::fstat(fd, &held) == 0 && ::stat(lockName.c_str(), &named) == 0 && held.st_ino == named.st_ino
            && held.st_dev == named.st_dev) {
            LockFd = fd;
            break;
        }
        ::close(fd);
    }

    // Step 2. The state, if there is one: never through a link, never waiting
    // on a FIFO put there meanwhile, never more than a state of the count holds.
    const int fd = ::open(Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // The state may have gone since lstat, so the answer of this open counts.
        AExists = errno != ENOENT;
        AProblem = errno == ELOOP ? NotARegularFile(S_IFLNK) : std::strerror(errno);
        return AExists ? TStatus::Unusable : TStatus::Ready;
    }
    AExists = true;
    return ReadFile(fd, AMaxSize, AStop, AText, AProblem);
}

// Takes no lock and, unlike Open, follows a symbolic link.
TCheckpointFile::TStatus TCheckpointFile::Read(const std::string& AName, std::size_t AMaxSize,
                                               const std::atomic<bool>* AStop, std::string& AText,
                                               std::string& AProblem)
{
    AText.clear();
    const int fd = ::open(AName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        AProblem = std::strerror(errno);
        return TStatus::Unusable;
    }
    return ReadFile(fd, AMaxSize, AStop, AText, AProblem);
}

// Takes over AFd and closes it on every path. AText is appended to, so callers clear it first.
TCheckpointFile::TStatus TCheckpointFile::ReadFile(int AFd, std::size_t AMaxSize, const std::atomic<bool>* AStop,
                                                   std::string& AText, std::string& AProblem)
{
    TStatus status = TStatus::Ready;
    struct stat info {};
    if (::fstat(AFd, &info) != 0) {
        AProblem = std::strerror(errno);
        status = TStatus::Unusable;
    } else if (!S_ISREG(info.st_mode)) {
        AProblem = NotARegularFile(info.st_mode);
        status = TStatus::Unusable;
    }
    for (char buffer[1 << 16]; status == TStatus::Ready;) {
        if (AStop && AStop->load()) {
            status = TStatus::Stopped;
            break;
        }
        // The size from fstat refuses a large file before the first read; the length of the text
        // catches one that grows meanwhile, at most one buffer past the limit. With a limit of
        // 100, a file of 100 bytes is read and one of 101 is refused.
        if (AText.size() > AMaxSize || static_cast<std::size_t>(info.st_size) > AMaxSize) {
            AProblem = "it is larger than any state of this count (at most " + std::to_string(AMaxSize) + " bytes)";
            status = TStatus::Unusable;
            break;
        }
        const ssize_t got = ::read(AFd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            AProblem = std::strerror(errno);
            status = TStatus::Unusable;
        }
        if (got <= 0)
            break;
        AText.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(AFd);
    return status;
}

// Either the whole text is under the name or the old file is still there. The caller should hold
// the lock, since every save uses the same temporary name.
bool TCheckpointFile::Save(const std::string& AText, std::string& AError) const
{
    struct stat info {};
    const bool keepMode = ::stat(Name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    const std::string temporary = Name + ".part";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    // The mode given to open is cut by the umask and ignored for a leftover file, so the old
    // state's permissions are set explicitly.
    bool good = fd >= 0 && (!keepMode || ::fchmod(fd, info.st_mode & 07777) == 0);
    for (std::size_t at = 0; good && at < AText.size();) {
        const ssize_t written = ::write(fd, AText.data() + at, AText.size() - at);
        if (written < 0 && errno == EINTR)
            continue;
        // A write may take only part of the text, and at moves on by that much. Zero counts as
        // failure, or the loop would never end.
        good = written > 0;
        at += good ? static_cast<std::size_t>(written) : 0;
    }
    // The data has to reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    good = good && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0)
        good = false;
    good = good && std::rename(temporary.c_str(), Name.c_str()) == 0;
    if (!good) {
        AError = std::strerror(errno ? errno : EIO);
        ::unlink(temporary.c_str());
    }
    return good;
}

// Tries a shared lock, which fails while a count holds its exclusive one. A lock file left by a
// process that died holds no lock and gives false; so does a missing one, which is not created
// here.
bool TCheckpointFile::InUse(const std::string& AName)
{
    const int fd = ::open(CheckpointLockName(AName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
