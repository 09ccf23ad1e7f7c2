// The POSIX file calls under loading and saving. The standard library can
// neither refuse a FIFO without blocking on it, nor flush a file and its
// folder to disk, nor skip the holes of a sparse file.
#include "state/fileio.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace velmora::fileio {
namespace {

const SystemCalls kOwnCalls = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    ::close,
    ::lseek,
    ::pread,
    ::pwrite,
    ::copy_file_range,
    ::ftruncate,
    ::fchown,
    ::fchmod,
    ::fsync,
    ::rename,
    ::unlink,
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

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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
    const int fd = Calls().Open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) {
        reason = ReasonOf(errno);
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

std::string FollowLinks(const std::string& path) {
    std::string at = path;
    // As many links as the system itself follows; a longer chain is left for
    // the open to refuse.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return at;
        }
        std::vector<char> to(static_cast<std::size_t>(std::max<off_t>(info.st_size, 255)) + 1);
        const ssize_t n = ::readlink(at.c_str(), to.data(), to.size());
        if (n < 0 || static_cast<std::size_t>(n) >= to.size()) {
            return at;
        }
        const std::string link(to.data(), static_cast<std::size_t>(n));
        at = link.starts_with('/') ? link : FolderOf(at) + "/" + link;
    }
    return at;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

NewFile::~NewFile() {
    if (!path_.empty() && !placed_) {
        Calls().Unlink(path_.c_str());
    }
}

int NewFile::Create(mode_t mode) {
    // Hidden, named after the target; cut so that a long name stays a name.
    const std::string stem = FolderOf(target_) + "/." + NameOf(target_).substr(0, 200) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = stem + UniqueTag() + ".velmora";
        const int fd = Calls().Open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            path_ = path;
            file_.Reset(fd);
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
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

std::string NewFile::Finish() {
    return FlushAndClose(file_);
}

int NewFile::Replace() {
    if (Calls().Rename(path_.c_str(), target_.c_str()) != 0) {
        return errno;
    }
    placed_ = true;
    return 0;
}

std::string NewFile::SyncFolder() const {
    const int fd =
        Calls().Open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0) {
        return {}; // a folder we may not read cannot be flushed by us
    }
    FileHandle folder(fd);
    // Some file systems cannot flush a folder (EINVAL); they need not.
    if (Calls().Fsync(fd) != 0 && errno != EINVAL) {
        return ErrorText("could not flush the folder to disk", errno);
    }
    return {};
}

} // namespace velmora::fileio
