// Test stand-ins for the core's file calls: each counts its calls and fails
// the chosen one with the chosen errno, so that a test can make a save fail
// at any one step and look at what that step left behind, or do something
// (swap a file, end the process) just as a step is reached.
#pragma once

#include "state/fileio.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace velmora::fixture {

// The steps, as the stand-ins count them. Open is an open of an existing
// file or folder, Create the creation of a new file.
enum class Call {
    Open,
    Create,
    Close,
    Seek,
    Read,
    Write,
    Copy,
    Truncate,
    Chown,
    Chmod,
    Sync,
    Rename,
    Unlink,
    ListAttributes,
    SetAttribute
};
inline constexpr std::size_t CallKinds = 15;

struct Failure {
    Call Step;
    int Nth;   // the call that fails, from 1; 0 fails every one
    int Error; // the errno it fails with
};

// Something done just before the nth call of a step is made (that call
// then runs, or fails as told).
struct Hook {
    Call Step;
    int Nth;
    std::function<void()> Action;
};

// While it lives, the core makes its file calls through stand-ins that fail
// as told; it puts the system's own calls back when it goes.
class FailingCalls {
  public:
    explicit FailingCalls(std::vector<Failure> failures = {}, std::vector<Hook> hooks = {}) {
        State() = {std::move(failures), std::move(hooks), {}, {}};
        fileio::SystemCalls& c = fileio::Calls();
        c.Open = [](int folder, const char* path, int flags, mode_t mode) {
            if (flags & O_CREAT) {
                if (Fails(Call::Create)) {
                    return -1;
                }
                State().Created.push_back(PathIn(folder, path));
            } else if (Fails(Call::Open)) {
                return -1;
            }
            return Own().Open(folder, path, flags, mode);
        };
        c.Close = [](int fd) {
            const int r = Own().Close(fd); // closed whatever close says
            return Fails(Call::Close) ? -1 : r;
        };
        c.Lseek = [](int fd, off_t offset, int whence) {
            return Fails(Call::Seek) ? off_t{-1} : Own().Lseek(fd, offset, whence);
        };
        c.Pread = [](int fd, void* into, size_t n, off_t at) {
            return Fails(Call::Read) ? ssize_t{-1} : Own().Pread(fd, into, n, at);
        };
        c.Pwrite = [](int fd, const void* from, size_t n, off_t at) {
            return Fails(Call::Write) ? ssize_t{-1} : Own().Pwrite(fd, from, n, at);
        };
        c.CopyFileRange = [](int from, off_t* fromAt, int to, off_t* toAt, size_t n,
                             unsigned flags) {
            return Fails(Call::Copy) ? ssize_t{-1}
                                     : Own().CopyFileRange(from, fromAt, to, toAt, n, flags);
        };
        c.Ftruncate = [](int fd, off_t length) {
            return Fails(Call::Truncate) ? -1 : Own().Ftruncate(fd, length);
        };
        c.Fchown = [](int fd, uid_t owner, gid_t group) {
            return Fails(Call::Chown) ? -1 : Own().Fchown(fd, owner, group);
        };
        c.Fchmod = [](int fd, mode_t mode) {
            return Fails(Call::Chmod) ? -1 : Own().Fchmod(fd, mode);
        };
        c.Fsync = [](int fd) { return Fails(Call::Sync) ? -1 : Own().Fsync(fd); };
        c.Rename = [](int fromFolder, const char* from, int toFolder, const char* to,
                      unsigned flags) {
            return Fails(Call::Rename) ? -1 : Own().Rename(fromFolder, from, toFolder, to, flags);
        };
        c.Unlink = [](int folder, const char* name, int flags) {
            return Fails(Call::Unlink) ? -1 : Own().Unlink(folder, name, flags);
        };
        c.ListAttributes = [](int fd, char* names, size_t size) {
            return Fails(Call::ListAttributes) ? ssize_t{-1}
                                               : Own().ListAttributes(fd, names, size);
        };
        c.SetAttribute = [](int fd, const char* name, const void* value, size_t size, int flags) {
            return Fails(Call::SetAttribute) ? -1
                                             : Own().SetAttribute(fd, name, value, size, flags);
        };
    }
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;
    ~FailingCalls() { fileio::Calls() = fileio::OwnCalls(); }

    // How often the step was called so far.
    int Count(Call step) const { return State().Seen[static_cast<std::size_t>(step)]; }
    // The paths of the files created, in order.
    const std::vector<std::string>& Created() const { return State().Created; }

  private:
    struct Injected {
        std::vector<Failure> Failures;
        std::vector<Hook> Hooks;
        std::array<int, CallKinds> Seen;
        std::vector<std::string> Created;
    };
    // The path of name in the folder held by descriptor folder.
    static std::string PathIn(int folder, const char* name) {
        if (folder == AT_FDCWD || name[0] == '/') {
            return name;
        }
        std::string at(4096, '\0');
        const std::string self = "/proc/self/fd/" + std::to_string(folder);
        const ssize_t n = ::readlink(self.c_str(), at.data(), at.size());
        at.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return at + "/" + name;
    }
    static Injected& State() {
        static Injected state;
        return state;
    }
    static const fileio::SystemCalls& Own() { return fileio::OwnCalls(); }
    static bool Fails(Call step) {
        const int n = ++State().Seen[static_cast<std::size_t>(step)];
        for (const Hook& h : State().Hooks) {
            if (h.Step == step && (h.Nth == 0 || h.Nth == n)) {
                h.Action();
            }
        }
        for (const Failure& f : State().Failures) {
            if (f.Step == step && (f.Nth == 0 || f.Nth == n)) {
                errno = f.Error;
                return true;
            }
        }
        return false;
    }
};

} // namespace velmora::fixture
