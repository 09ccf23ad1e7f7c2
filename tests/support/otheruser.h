// Other users, for tests of what one user can do to another's files: a part
// of a test runs in a child process under a spare user id. Only root can
// start one; elsewhere such tests skip. The child reports through its exit
// status and a line of text.
#pragma once

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::fixture {

// User and group ids that no account uses: the player and another user.
inline constexpr uid_t PlayerUid = 4321;
inline constexpr gid_t PlayerGid = 4321;
inline constexpr uid_t OtherUid = 4322;
inline constexpr gid_t OtherGid = 4322;

inline bool CanActAsOthers() {
    return ::geteuid() == 0;
}

struct ChildResult {
    int Status = -1;  // the child's exit status; -1 when it did not end by itself
    int Signal = 0;   // the signal that ended it
    std::string Said; // what it reported
};

// Runs action in a child process, as uid and gid (with no other groups) when
// uid is set, else as ourselves. action returns the exit status and may
// leave a line in said.
inline ChildResult InChild(const std::function<int(std::string& said)>& action, uid_t uid = -1,
                           gid_t gid = -1) {
    ChildResult result;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        result.Said = "no pipe";
        return result;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        if (uid != static_cast<uid_t>(-1) &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
             ::setresuid(uid, uid, uid) != 0)) {
            ::_exit(125);
        }
        std::string said;
        const int status = action(said);
        [[maybe_unused]] const ssize_t n = ::write(pipe[1], said.data(), said.size());
        ::_exit(status);
    }
    ::close(pipe[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            break;
        }
        result.Said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        result.Status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.Signal = WTERMSIG(status);
    }
    return result;
}

} // namespace velmora::fixture
