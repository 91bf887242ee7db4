#pragma once

#include <atomic>
#include <cstddef>
#include <string>

// The file a count keeps its state in. It must be a regular file, or not be
// there yet; a symbolic link is refused, since a save writes a new file beside
// the name and renames it over the name. While a count uses it, the count holds
// an exclusive lock (flock) on .FILE.lock beside it (hidden, so that a pattern
// such as state-* names the states only), so that a second count on the same
// file, and a merge of it, see that it is in use.
class TCheckpointFile {
public:
    enum class TStatus {
        Ready,       // locked; the state read, or none there yet
        Unusable,    // not a file a state can be in, or in use: exit status 2
        Unwritable,  // a state cannot be saved where it is named: exit status 3
        Stopped,     // the stop request came while the file was read
    };

    explicit TCheckpointFile(std::string AName);
    ~TCheckpointFile();  // releases the lock and removes its file
    TCheckpointFile(const TCheckpointFile&) = delete;
    TCheckpointFile& operator=(const TCheckpointFile&) = delete;

    // Checks the name, takes the lock and reads the state, at most AMaxSize
    // bytes; AText is empty and AExists false when there is no file yet. Any
    // other status than Ready comes with the reason in AProblem.
    TStatus Open(std::size_t AMaxSize, const std::atomic<bool>* AStop, std::string& AText, bool& AExists,
                 std::string& AProblem);
    // Writes AText in place of the file, whole or not at all, with the file's
    // mode; false with the system's reason.
    bool Save(const std::string& AText, std::string& AError) const;

    // Whether a count holds the lock of the checkpoint AName now.
    static bool InUse(const std::string& AName);
    // Reads the state in AName, a regular file (or a link to one) of at most
    // AMaxSize bytes, without taking its lock; Unusable with the reason.
    static TStatus Read(const std::string& AName, std::size_t AMaxSize, const std::atomic<bool>* AStop,
                        std::string& AText, std::string& AProblem);

private:
    static TStatus ReadFile(int AFd, std::size_t AMaxSize, const std::atomic<bool>* AStop, std::string& AText,
                            std::string& AProblem);

    std::string Name;
    int LockFd = -1;
};

// The lock file of the checkpoint AName: "dir/.name.lock" for "dir/name".
std::string CheckpointLockName(const std::string& AName);
