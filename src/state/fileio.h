// The file work under loading and saving: the POSIX calls it makes (through a
// table that tests can replace, one call at a time, to make a step fail), and
// the steps of writing a whole new file beside a state and putting it in the
// state's place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>

namespace velmora::fileio {

// Every call that loading and saving make that can fail on the way to the
// disk. Tests put a stand-in in one place to inject a failure at that step.
struct SystemCalls {
    int (*Open)(const char* path, int flags, mode_t mode);
    int (*Close)(int fd);
    off_t (*Lseek)(int fd, off_t offset, int whence);
    ssize_t (*Pread)(int fd, void* into, size_t count, off_t offset);
    ssize_t (*Pwrite)(int fd, const void* from, size_t count, off_t offset);
    ssize_t (*CopyFileRange)(int from, off_t* fromOffset, int to, off_t* toOffset, size_t count,
                             unsigned flags);
    int (*Ftruncate)(int fd, off_t length);
    int (*Fchown)(int fd, uid_t owner, gid_t group);
    int (*Fchmod)(int fd, mode_t mode);
    int (*Fsync)(int fd);
    int (*Rename)(const char* from, const char* to);
    int (*Unlink)(const char* path);
};

// The system's own calls.
const SystemCalls& OwnCalls();
// The calls in use: the system's own unless a test replaced some.
SystemCalls& Calls();

// The reason an errno gives, as a load or save names it.
std::string ReasonOf(int error);
// What failed, and the system's words for why ("write error: No space left
// on device").
std::string ErrorText(const std::string& what, int error);

// An open file descriptor, closed when it goes out of scope unless Close()
// was called (whose result a save must check).
class FileHandle {
  public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();
    int get() const { return fd_; }
    // Takes fd in place of the one held, which is closed.
    void Reset(int fd);
    // 0 on success, else the errno of close.
    int Close();

  private:
    int fd_;
};

// Opens an existing regular file; never creates one and never blocks on a
// FIFO or device. On failure returns -1 and sets reason; else fills info.
int OpenRegular(const std::string& path, int flags, std::string& reason, struct stat& info);

// Fills into with the bytes from offset on. Returns an empty string, or the
// reason it could not.
std::string ReadAt(int fd, std::uint64_t offset, std::span<std::uint8_t> into);

// Writes every byte at offset (a write past the end extends the file).
// Returns 0 or the errno; wroteAny turns true once a byte reached the file.
int WriteAt(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes, bool& wroteAny);

// Copies the first size bytes of from into to, at the same offsets, and sets
// to's length to size. Holes stay holes: only the runs that hold data are
// copied, so a large sparse file copies fast and takes no new space. Returns
// an empty string, or the reason it could not.
std::string CopyFile(int from, int to, std::uint64_t size);

// Where path leads when its last part is a symbolic link (followed link by
// link, also when the end does not exist); path itself otherwise.
std::string FollowLinks(const std::string& path);

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);

// Flushes a written file to disk and closes it. Returns an empty string, or
// the reason it could not.
std::string FlushAndClose(FileHandle& file);

// A new file beside a target, to be filled and then renamed over it. Removed
// when it goes out of scope unless it took the target's place.
class NewFile {
  public:
    explicit NewFile(std::string target) : target_(std::move(target)) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    // Creates the file in the target's folder under a hidden name of its own,
    // with the given mode (the umask applies). Returns 0 or the errno.
    int Create(mode_t mode);
    int fd() const { return file_.get(); }
    // Flushes the file to disk and closes it. Returns an empty string, or the
    // reason it could not.
    std::string Finish();
    // Renames the finished file over the target. Returns 0 or the errno.
    int Replace();
    // Flushes the folder, so that the rename outlives a crash. Returns an
    // empty string, or the reason it could not.
    std::string SyncFolder() const;

  private:
    std::string target_;
    std::string path_;
    FileHandle file_;
    bool placed_ = false;
};

} // namespace velmora::fileio
