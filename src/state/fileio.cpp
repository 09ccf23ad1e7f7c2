// The POSIX file calls under loading and saving. The standard library can
// neither refuse a FIFO without blocking on it, nor flush a file and its
// folder to disk, nor skip the holes of a sparse file, nor tell which file a
// descriptor holds, nor keep a file's attributes.
#include "state/fileio.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace velmora::fileio {
namespace {

const SystemCalls kOwnCalls = {
    [](int folder, const char* path, int flags, mode_t mode) {
        return ::openat(folder, path, flags, mode);
    },
    ::close,
    ::lseek,
    ::pread,
    ::pwrite,
    ::copy_file_range,
    ::ftruncate,
    ::fchown,
    ::fchmod,
    ::fsync,
    ::renameat2,
    ::unlinkat,
    ::flistxattr,
    ::fgetxattr,
    ::fsetxattr,
};

// Copies [offset, offset + length) of from to the same place in to: in the
// kernel where it can, else through a buffer.
std::string CopyRun(int from, int to, off_t offset, off_t length) {
    off_t in = offset;
    off_t out = offset;
    const off_t end = offset + length;
    while (in < end) {
        const auto chunk = static_cast<std::size_t>(std::min<off_t>(end - in, off_t{1} << 30));
        const ssize_t n = Calls().CopyFileRange(from, &in, to, &out, chunk, 0);
        if (n > 0) {
            continue; // the call moved both offsets
        }
        if (n == 0) {
            return "read error: the file ended early";
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            return ErrorText("write error", errno);
        }
        // The kernel cannot copy between these two files: copy the rest by hand.
        std::vector<std::uint8_t> buffer(64 * 1024);
        bool wroteAny = false;
        while (in < end) {
            const auto part = std::span(buffer).first(
                static_cast<std::size_t>(std::min<off_t>(end - in, off_t(buffer.size()))));
            if (std::string reason = ReadAt(from, static_cast<std::uint64_t>(in), part);
                !reason.empty()) {
                return reason;
            }
            if (const int error = WriteAt(to, static_cast<std::uint64_t>(in), part, wroteAny)) {
                return ErrorText("write error", error);
            }
            in += static_cast<off_t>(part.size());
        }
    }
    return {};
}

// Six letters that differ from call to call and from process to process.
std::string UniqueTag() {
    static std::uint64_t counter = 0;
    std::uint64_t x =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32) ^ ++counter;
    // splitmix64
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += letters[x % 36];
        x /= 36;
    }
    return tag;
}

// Why the kernel refused to open path: the reason of the error, and for a
// symbolic link that another user made in a shared folder (one that every
// user may write, with the sticky bit), that the system follows no such
// link for us, so that no one can lead a save of ours into our own files.
std::string OpenRefusal(const std::string& path, int error) {
    struct stat link {};
    struct stat folder {};
    if (error == EACCES && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
        link.st_uid != ::geteuid() && ::stat(FolderOf(path).c_str(), &folder) == 0 &&
        (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0 &&
        folder.st_uid != link.st_uid) {
        return "permission denied: it is a symbolic link that another user made in a shared "
               "folder, and the system does not follow such a link for us";
    }
    return ReasonOf(error);
}

bool Refused(int error) {
    return error == EACCES || error == EPERM;
}

} // namespace

const SystemCalls& OwnCalls() {
    return kOwnCalls;
}

SystemCalls& Calls() {
    static SystemCalls calls = kOwnCalls;
    return calls;
}

std::string ReasonOf(int error) {
    switch (error) {
    case ENOENT:
        return "the file does not exist";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EISDIR:
        return "it is not a regular file";
    default:
        return std::strerror(error);
    }
}

std::string ErrorText(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

FileHandle::~FileHandle() {
    if (fd_ >= 0) {
        Calls().Close(fd_);
    }
}

void FileHandle::Reset(int fd) {
    if (fd_ >= 0) {
        Calls().Close(fd_);
    }
    fd_ = fd;
}

int FileHandle::Close() {
    const int fd = fd_;
    fd_ = -1;
    return Calls().Close(fd) == 0 ? 0 : errno;
}

int OpenRegular(const std::string& path, int flags, std::string& reason, struct stat& info) {
    // A FIFO or a device is refused before it is opened, and again after,
    // should it have taken the name in between.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        reason = "it is not a regular file";
        return -1;
    }
    const int fd =
        Calls().Open(AT_FDCWD, path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) {
        reason = OpenRefusal(path, errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        reason = ReasonOf(errno);
        Calls().Close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "it is not a regular file";
        Calls().Close(fd);
        return -1;
    }
    return fd;
}

std::string ReadAt(int fd, std::uint64_t offset, std::span<std::uint8_t> into) {
    std::size_t got = 0;
    while (got < into.size()) {
        const ssize_t n = Calls().Pread(fd, into.data() + got, into.size() - got,
                                        static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return ErrorText("read error", errno);
        }
        if (n == 0) {
            return "read error: the file ended early";
        }
        got += static_cast<std::size_t>(n);
    }
    return {};
}

int WriteAt(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes, bool& wroteAny) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = Calls().Pwrite(fd, bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? errno : EIO;
        }
        done += static_cast<std::size_t>(n);
        wroteAny = true;
    }
    return 0;
}

std::string CopyFile(int from, int to, std::uint64_t size) {
    const auto end = static_cast<off_t>(size);
    off_t at = 0;
    while (at < end) {
        off_t data = Calls().Lseek(from, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            break; // a hole up to the end
        }
        off_t hole = end;
        if (data < 0) {
            data = at; // no map of the holes: copy the rest whole
        } else if (data >= end) {
            break;
        } else {
            hole = std::clamp(Calls().Lseek(from, data, SEEK_HOLE), data, end);
            if (hole == data) {
                hole = end;
            }
        }
        if (std::string reason = CopyRun(from, to, data, hole - data); !reason.empty()) {
            return reason;
        }
        at = hole;
    }
    if (Calls().Ftruncate(to, end) != 0) {
        return ErrorText("write error", errno);
    }
    return {};
}

FileId IdOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           IdOf(first) == IdOf(second);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FlushAndClose(FileHandle& file) {
    if (Calls().Fsync(file.get()) != 0) {
        return ErrorText("could not flush to disk", errno);
    }
    if (const int error = file.Close(); error != 0) {
        return ErrorText("could not close", error);
    }
    return {};
}

int OpenFolder(int at, const char* path) {
    const int fd = Calls().Open(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY, 0);
    if (fd >= 0 || errno != EACCES) {
        return fd;
    }
    // A folder we may pass through and write in, but not read.
    return Calls().Open(at, path, O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
}

std::string SyncFolder(int folder) {
    const int flags = ::fcntl(folder, F_GETFL);
    if (flags < 0 || (flags & O_PATH) != 0) {
        return {}; // a folder we may not read cannot be flushed by us
    }
    // Some file systems cannot flush a folder (EINVAL); they need not.
    if (Calls().Fsync(folder) != 0 && errno != EINVAL) {
        return ErrorText("could not flush the folder to disk", errno);
    }
    return {};
}

std::vector<std::string> NamesIn(int folder) {
    std::vector<std::string> names;
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return names;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

namespace {

constexpr std::size_t NewFileStem = 200; // bytes of the name in a new file's name
constexpr std::size_t TagLength = 6;
constexpr char NewFileEnd[] = ".velmora";
constexpr std::time_t LeftoverAge = 60; // seconds

// ".<name>." with the name cut to its first bytes. Built by appending: GCC 12
// at -O3 warns (-Wrestrict) on "." + std::string.
std::string NewFileStemOf(const std::string& name) {
    std::string stem(1, '.');
    stem.append(name, 0, NewFileStem);
    stem.push_back('.');
    return stem;
}

} // namespace

std::string NewFileName(const std::string& name, const std::string& tag) {
    return NewFileStemOf(name) + tag + NewFileEnd;
}

bool IsNewFileName(const std::string& entry, const std::string& name) {
    const std::string stem = NewFileStemOf(name);
    const std::string end = NewFileEnd;
    if (entry.size() != stem.size() + TagLength + end.size() || !entry.starts_with(stem) ||
        !entry.ends_with(end)) {
        return false;
    }
    const std::string tag = entry.substr(stem.size(), TagLength);
    return std::all_of(tag.begin(), tag.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

void RemoveLeftovers(int folder, const std::string& name) {
    const std::time_t now = std::time(nullptr);
    for (const std::string& entry : NamesIn(folder)) {
        struct stat info {};
        if (!IsNewFileName(entry, name) ||
            ::fstatat(folder, entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        // A clock set back makes every file young: then nothing goes.
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            now - info.st_mtime > LeftoverAge) {
            Calls().Unlink(folder, entry.c_str(), 0);
        }
    }
}

NewFile::~NewFile() {
    if (!name_.empty() && !placed_) {
        file_.Reset(-1);
        Calls().Unlink(folder_, name_.c_str(), 0);
    }
}

int NewFile::Create(mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = NewFileName(beside_, UniqueTag());
        const int fd = Calls().Open(folder_, name.c_str(),
                                    O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            name_ = name;
            file_.Reset(fd);
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

std::string NewFile::Finish() {
    return FlushAndClose(file_);
}

int NewFile::Place(const std::string& name, bool replace) {
    int result = Calls().Rename(folder_, name_.c_str(), folder_, name.c_str(),
                                replace ? 0 : RENAME_NOREPLACE);
    if (result != 0 && !replace && errno == EINVAL) {
        // A file system that cannot rename without replacing: the name must
        // be free just before.
        struct stat there {};
        if (::fstatat(folder_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
            return EEXIST;
        }
        result = Calls().Rename(folder_, name_.c_str(), folder_, name.c_str(), 0);
    }
    if (result != 0) {
        return errno;
    }
    placed_ = true;
    return 0;
}

std::string Target::Open(const std::string& path, bool mayCreate) {
    if (path.empty()) {
        return "no file was chosen";
    }
    struct stat before {};
    const bool there = ::stat(path.c_str(), &before) == 0;
    if (there && S_ISDIR(before.st_mode)) {
        return mayCreate ? "it is a folder; choose a file name" : "it is not a regular file";
    }
    if (there && !S_ISREG(before.st_mode)) {
        return "it is not a regular file"; // a FIFO or a device is never opened
    }
    const int fd =
        Calls().Open(AT_FDCWD, path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) {
        const int error = errno;
        struct stat link {};
        const bool dangling =
            error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        if (dangling) {
            return "it is a symbolic link to a file that does not exist";
        }
        if (error == EISDIR) {
            return mayCreate ? "it is a folder; choose a file name" : "it is not a regular file";
        }
        if (error != ENOENT || !mayCreate) {
            return OpenRefusal(path, error);
        }
        // A new file: its name in the folder that the path names.
        name_ = NameOf(path);
        if (name_.empty() || name_ == "." || name_ == "..") {
            return "it is a folder; choose a file name";
        }
        folder_.Reset(OpenFolder(AT_FDCWD, FolderOf(path).c_str()));
        if (folder_.get() < 0) {
            return ErrorText("could not create a new file in its folder", errno);
        }
        return {};
    }
    file_.Reset(fd);
    if (::fstat(fd, &info_) != 0) {
        return ReasonOf(errno);
    }
    if (!S_ISREG(info_.st_mode)) {
        return "it is not a regular file";
    }
    return Locate(path);
}

std::string Target::Locate(const std::string& path) {
    // The folder that really holds the file opened: from the kernel's own
    // name for the descriptor, else from the path with every link resolved.
    // Either is checked against the file itself.
    std::string real;
    std::vector<char> name(PATH_MAX + 1);
    const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
    const ssize_t n = ::readlink(self.c_str(), name.data(), name.size() - 1);
    if (n > 0 && name[0] == '/') {
        real.assign(name.data(), static_cast<std::size_t>(n));
    } else if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        real = resolved;
        std::free(resolved);
    } else {
        return ErrorText("could not find its folder", errno);
    }
    name_ = NameOf(real);
    folder_.Reset(OpenFolder(AT_FDCWD, FolderOf(real).c_str()));
    if (folder_.get() < 0) {
        return ErrorText("could not open its folder", errno);
    }
    return StillThere();
}

std::string Target::StillThere() const {
    struct stat now {};
    const bool named = ::fstatat(folder_.get(), name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    const int error = errno;
    if (!Exists()) {
        return named || error != ENOENT ? "a file of that name appeared while it was written"
                                        : std::string();
    }
    if (!named) {
        return error == ENOENT ? "the file was moved or removed while it was written"
                               : ErrorText("could not find the file again", error);
    }
    if (IdOf(now) != IdOf(info_)) {
        return "another file took its name while it was written (it is no longer the file "
               "that was opened)";
    }
    return {};
}

namespace {

struct Attribute {
    std::string Name;
    std::vector<char> Value;
};

// Reads a list or a value that another program may change in between: asks
// for its size, then reads it, again while it grew.
template <typename Read> ssize_t ReadGrowing(std::vector<char>& into, Read read) {
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size <= 0) {
            into.clear();
            return size;
        }
        into.resize(static_cast<std::size_t>(size));
        const ssize_t got = read(into.data(), into.size());
        if (got >= 0) {
            into.resize(static_cast<std::size_t>(got));
            return got;
        }
        if (errno != ERANGE) {
            return got;
        }
    }
}

// The attributes of a file that a new file in its place must take over:
// its access control list and the user's attributes ("user.*"). The
// system's own ("security.*": a label, which a new file gets of its own,
// and file capabilities, which it must never get) are left. Returns an
// empty string, or why a new file cannot take its place.
std::string ReadAttributes(int fd, std::vector<Attribute>& into) {
    std::vector<char> names;
    if (ReadGrowing(names, [fd](char* at, std::size_t size) {
            return Calls().ListAttributes(fd, at, size);
        }) < 0) {
        if (errno == ENOTSUP || errno == ENOSYS) {
            return {}; // a file system without attributes
        }
        return ErrorText("its extended attributes cannot be read", errno);
    }
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        if (name.empty() || name.starts_with("security.")) {
            continue;
        }
        if (!name.starts_with("user.") && name != "system.posix_acl_access") {
            return "it has the extended attribute \"" + name + "\", which a new file cannot take";
        }
        Attribute attribute{name, {}};
        if (ReadGrowing(attribute.Value, [fd, &name](char* value, std::size_t size) {
                return Calls().GetAttribute(fd, name.c_str(), value, size);
            }) < 0) {
            if (errno == ENODATA) {
                continue; // removed meanwhile
            }
            return ErrorText("its extended attribute \"" + name + "\" cannot be read", errno);
        }
        into.push_back(std::move(attribute));
    }
    return {};
}

// Gives a new file the attributes. Returns 0 or the errno.
int GiveAttributes(int fd, const std::vector<Attribute>& attributes) {
    for (const Attribute& a : attributes) {
        if (Calls().SetAttribute(fd, a.Name.c_str(), a.Value.data(), a.Value.size(), 0) != 0) {
            return errno;
        }
    }
    return 0;
}

// Gives a new file the owner, group and permissions of the file it
// replaces, never more than that file allowed: the set-id bits only when
// the owner is the same, the group's rights (and set-group-id) only when
// the group is. Where we may not give the owner, the group alone may still
// be ours to give. A file system without permissions of its own (one for
// Windows, or on a server) may refuse them; the new file then keeps its
// own, 0600 at most. Returns an empty string, or the reason it could not.
std::string GiveOwnerAndMode(int fd, const struct stat& old) {
    // The owner first: a change of owner clears the set-id bits.
    const auto& calls = Calls();
    if (calls.Fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM ||
            (calls.Fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM)) {
            return ErrorText("could not give the new file its owner", errno);
        }
    }
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        return ErrorText("could not read the new file's status", errno);
    }
    mode_t mode = old.st_mode & 07777;
    if (made.st_uid != old.st_uid) {
        mode &= 0777;
    }
    if (made.st_gid != old.st_gid) {
        mode &= ~mode_t(S_ISGID | S_IRWXG);
    }
    if ((made.st_mode & 07777) != mode && calls.Fchmod(fd, mode) != 0 && errno != EPERM &&
        errno != EOPNOTSUPP) {
        return ErrorText("could not give the new file its permissions", errno);
    }
    return {};
}

// Why a rename over the file failed in a way that the write in place
// overcomes, or empty.
std::string RenameRefusal(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "its folder takes no new file in its place";
    case EBUSY:
        return "it is mounted on its own name, so no new file can take its place";
    case EXDEV:
        return "its name lies on another file system than its folder";
    default:
        return {};
    }
}

enum class Outcome { Done, Failed, InPlace };

// The write by a new file that takes the target's name. Sets why when the
// content must go into the file in place instead.
Outcome ByNewFile(Target& target, const Content& content, const NewMode& mode,
                  const std::vector<Attribute>& attributes, WholeWrite& w, std::string& why) {
    const bool replacing = target.Exists();
    NewFile file(target.Folder(), target.Name());
    if (const int error = file.Create(replacing || mode.Set ? 0600 : mode.Create)) {
        if (replacing && Refused(error)) {
            why = "its folder takes no new file";
            return Outcome::InPlace;
        }
        w.Reason = ErrorText("could not create a new file in its folder", error);
        return Outcome::Failed;
    }
    if (const int error = GiveAttributes(file.fd(), attributes)) {
        why = "its access control list or extended attributes cannot be given to a new file (" +
              std::string(std::strerror(error)) + ")";
        return Outcome::InPlace;
    }
    if (w.Reason = content.IntoNewFile(file.fd()); !w.Reason.empty()) {
        return Outcome::Failed;
    }
    if (replacing) {
        w.Reason = GiveOwnerAndMode(file.fd(), target.Info());
    } else if (mode.Set && Calls().Fchmod(file.fd(), *mode.Set) != 0 && errno != EPERM &&
               errno != EOPNOTSUPP) {
        w.Reason = ErrorText("could not give the new file its permissions", errno);
    }
    if (!w.Reason.empty()) {
        return Outcome::Failed;
    }
    if (w.Reason = file.Finish(); !w.Reason.empty()) {
        return Outcome::Failed;
    }
    // The name must still lead to the file opened: never put the new file
    // in the place of another one.
    if (replacing) {
        if (w.Reason = target.StillThere(); !w.Reason.empty()) {
            return Outcome::Failed;
        }
    }
    if (const int error = file.Place(target.Name(), replacing)) {
        if (replacing && !(why = RenameRefusal(error)).empty()) {
            return Outcome::InPlace;
        }
        w.Reason = error == EEXIST && !replacing
                       ? "a file of that name appeared while it was written"
                       : ErrorText("could not put the new file in its place", error);
        return Outcome::Failed;
    }
    w.Placed = true;
    w.Reason = SyncFolder(target.Folder());
    w.Ok = w.Reason.empty();
    return Outcome::Done;
}

} // namespace

WholeWrite WriteWhole(Target& target, const Content& content, const NewMode& mode) {
    WholeWrite w;
    RemoveLeftovers(target.Folder(), target.Name());
    std::string why; // the content goes into the file in place, for this reason
    std::vector<Attribute> attributes;
    if (target.Exists()) {
        if (target.Info().st_nlink > 1) {
            why = "it has " + std::to_string(target.Info().st_nlink) +
                  " names (hard links), which a new file would part";
        } else {
            why = ReadAttributes(target.fd(), attributes);
        }
    }
    if (why.empty() && ByNewFile(target, content, mode, attributes, w, why) != Outcome::InPlace) {
        return w;
    }
    w = {};
    if (!target.Exists() || !content.InPlace) {
        w.Reason = why;
        return w;
    }
    w.InPlace = true;
    w.InPlaceWhy = why;
    bool wroteAny = false;
    if (w.Reason = content.InPlace(target.fd(), wroteAny); !w.Reason.empty()) {
        w.PartlyWritten = wroteAny;
        return w;
    }
    if (w.Reason = FlushAndClose(target.File()); !w.Reason.empty()) {
        w.PartlyWritten = true;
        return w;
    }
    w.Ok = true;
    return w;
}

WholeWrite WriteSmallFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    Target target;
    WholeWrite w;
    if (w.Reason = target.Open(path, true); !w.Reason.empty()) {
        return w;
    }
    Content content;
    content.IntoNewFile = [bytes](int fd) {
        bool wroteAny = false;
        const int error = WriteAt(fd, 0, bytes, wroteAny);
        return error == 0 ? std::string() : ErrorText("write error", error);
    };
    content.InPlace = [bytes](int fd, bool& wroteAny) {
        if (const int error = WriteAt(fd, 0, bytes, wroteAny)) {
            return ErrorText("write error", error);
        }
        wroteAny = true;
        if (Calls().Ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
            return ErrorText("write error", errno);
        }
        return std::string();
    };
    // As a new file of any program: 0666 less the umask.
    return WriteWhole(target, content, NewMode{0666, std::nullopt});
}

} // namespace velmora::fileio
