// The file work under loading and saving: the POSIX calls it makes (through a
// table that tests can replace, one call at a time, to make a step fail), and
// the steps of writing a whole new file beside a file and putting it in that
// file's place.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace velmora::fileio {

// Every call that loading and saving make that can fail on the way to the
// disk. Tests put a stand-in in one place to inject a failure at that step.
// Calls that take a folder take a descriptor of one, or AT_FDCWD for a path
// of their own.
struct SystemCalls {
    int (*Open)(int folder, const char* path, int flags, mode_t mode);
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
    // renameat2: flags 0 replaces the name, RENAME_NOREPLACE never does.
    int (*Rename)(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags);
    int (*Unlink)(int folder, const char* name, int flags);
    ssize_t (*ListAttributes)(int fd, char* names, size_t size);
    ssize_t (*GetAttribute)(int fd, const char* name, void* value, size_t size);
    int (*SetAttribute)(int fd, const char* name, const void* value, size_t size, int flags);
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

// Where a file lies: its device and inode. Two paths name one file when
// these agree. Inode 0 is no file.
struct FileId {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    bool Known() const { return Inode != 0; }
    bool operator==(const FileId&) const = default;
};
FileId IdOf(const struct stat& info);

// Whether the two paths name one file now, each followed by the kernel as an
// open would follow it (links and all). False when either leads nowhere.
bool SameFile(const std::string& a, const std::string& b);

// Opens an existing regular file through the kernel, which follows symbolic
// links as far as the system lets us (not another user's link in a shared,
// sticky folder); never creates one and never blocks on a FIFO or device. On
// failure returns -1 and sets reason; else fills info.
int OpenRegular(const std::string& path, int flags, std::string& reason, struct stat& info);

// Fills into with the bytes from offset on. Returns an empty string, or the
// reason it could not.
std::string ReadAt(int fd, std::uint64_t offset, std::span<std::uint8_t> into);

// Writes every byte at offset (a write past the end extends the file).
// Returns 0 or the errno; wroteAny turns true once a byte reached the file.
int WriteAt(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes, bool& wroteAny);

// Copies the first size bytes of from into to, at the same offsets, and sets
// to's length to size. Holes stay holes: only the runs that hold data are
// copied, so a large sparse file copies fast and takes no new space, and
// nothing is held in memory but a small buffer. Returns an empty string, or
// the reason it could not.
std::string CopyFile(int from, int to, std::uint64_t size);

// The folder part of a path ("." for a bare name) and the name in it.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// Flushes a written file to disk and closes it. Returns an empty string, or
// the reason it could not.
std::string FlushAndClose(FileHandle& file);

// Opens a folder to make files in: for reading where we may (so that it can
// be listed and flushed), else only as a place. Returns -1 with errno set.
int OpenFolder(int at, const char* path);

// Flushes a folder, so that a rename in it outlives a crash. A folder opened
// only as a place cannot be flushed by us, and some file systems need no
// flush of a folder. Returns an empty string, or the reason it could not.
std::string SyncFolder(int folder);

// The names in a folder (but "." and ".."), or none when it cannot be read.
std::vector<std::string> NamesIn(int folder);

// The hidden name of a new file made beside the file `name`:
// ".<name>.<six letters or digits>.velmora", the name cut to 200 bytes so
// that the whole stays a name.
std::string NewFileName(const std::string& name, const std::string& tag);
// Whether `entry` is such a name, made beside `name`.
bool IsNewFileName(const std::string& entry, const std::string& name);

// Removes what a save that never ended left beside the file `name` in
// folder: the new files named as NewFileName names them, that are regular
// files of our own user and were last written over a minute ago (a save
// under way writes its file more often). Anything else stays.
void RemoveLeftovers(int folder, const std::string& name);

// A new file in a folder, to be filled and then given a name there (the
// name of a file it replaces, or a new one). Removed when it goes out of
// scope unless it took its name.
class NewFile {
  public:
    // folder stays open while this lives; its owner closes it.
    NewFile(int folder, std::string beside) : folder_(folder), beside_(std::move(beside)) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    // Creates the file under a hidden name of its own (NewFileName), with the
    // given mode (the umask applies). Returns 0 or the errno.
    int Create(mode_t mode);
    int fd() const { return file_.get(); }
    // Flushes the file to disk and closes it. Returns an empty string, or the
    // reason it could not.
    std::string Finish();
    // Renames the finished file to `name` in its folder: over a file of that
    // name when replace is set, else only while no file has it. Returns 0 or
    // the errno (EEXIST when the name was taken).
    int Place(const std::string& name, bool replace);

  private:
    int folder_;
    std::string beside_;
    std::string name_; // the hidden name, once created
    FileHandle file_;
    bool placed_ = false;
};

// A file that is about to be written whole, opened before anything is
// written: an existing regular file, opened by its path for reading and
// writing (the kernel follows a symbolic link, as far as the system allows),
// with the folder it really lies in; or a name that is free, with the folder
// that is to hold it.
class Target {
  public:
    // Opens what path names. mayCreate: a name that does not exist is taken
    // as a new file (a symbolic link that leads nowhere never is). Returns an
    // empty string, or the reason it cannot be written (naming no file).
    std::string Open(const std::string& path, bool mayCreate);

    bool Exists() const { return file_.get() >= 0; }
    // The file opened, when it exists.
    int fd() const { return file_.get(); }
    FileHandle& File() { return file_; }
    const struct stat& Info() const { return info_; }
    // The folder the file lies in, and its name there.
    int Folder() const { return folder_.get(); }
    const std::string& Name() const { return name_; }
    // An empty string while the name in the folder still leads to the file
    // opened (or, for a new file, to none); else what became of it.
    std::string StillThere() const;

  private:
    std::string Locate(const std::string& path);

    FileHandle file_;
    struct stat info_ {};
    FileHandle folder_;
    std::string name_;
};

// How new content gets into a file: into a new, empty file, or into the
// existing file itself. Each returns an empty string or the reason it could
// not; the in-place one sets wroteAny once a byte reached the file.
struct Content {
    std::function<std::string(int fd)> IntoNewFile;
    // Empty when this content cannot be written in place.
    std::function<std::string(int fd, bool& wroteAny)> InPlace;
};

// The mode of a file that replaces none: created with Create (the umask
// applies), then set to Set where there is one.
struct NewMode {
    mode_t Create = 0644;
    std::optional<mode_t> Set;
};

struct WholeWrite {
    bool Ok = false;
    // The new file took the target's name; after that only the flush of the
    // folder can fail (Reason).
    bool Placed = false;
    // The content went into the existing file itself, and why.
    bool InPlace = false;
    std::string InPlaceWhy;
    // A byte reached the existing file before a failure of a write in place.
    bool PartlyWritten = false;
    std::string Reason; // the failure, when not Ok
};

// Writes content into a new file in the target's folder and renames it over
// the target's name, so that the target is whole, old or new, whatever
// happens on the way. The new file takes the replaced file's owner and group
// where we may give them, its access control list and user attributes, and
// its permissions, never more than the file allowed: the set-id bits only
// with the owner, the group's rights only with the group. Just before the
// rename, the name must still lead to the file opened.
//
// The content goes into the existing file itself instead, as one flushed
// write, where a new file cannot take its place as it is: a file with other
// names (hard links), a file whose attributes a new file cannot take, a
// folder that takes no new file, or a file mounted on its own name.
WholeWrite WriteWhole(Target& target, const Content& content, const NewMode& mode);

// Writes bytes as the whole of the file at path, by WriteWhole: a small file
// such as an exported member. A new file is made with mode 0666 less the
// umask; an existing one must be a regular file that we may write.
WholeWrite WriteSmallFile(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace velmora::fileio
