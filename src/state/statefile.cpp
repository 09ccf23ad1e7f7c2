// Loading a state from its bytes, and saving the records: into a new file
// that takes the state's place (or, where its folder takes no new file, into
// the state in place), or into a state's bytes in memory.
//
// The file work (the POSIX calls, the new file and its rename) lives in
// fileio and the blocks and their bytes in blocks; here are the rules of each
// outcome.
#include "state/statefile.h"

#include "state/blocks.h"
#include "state/fileio.h"
#include "state/layout.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string LoadRefusal(const std::string& name, const std::string& reason) {
    return "Cannot load " + Quoted(name) + ": " + reason + ".";
}

std::string TooShort(std::uint64_t size) {
    return "the file is " + std::to_string(size) +
           " bytes long, but a complete state needs at least " +
           std::to_string(layout::MinimumStateSize) + " bytes";
}

} // namespace

LoadResult LoadStateFromBytes(std::span<const std::uint8_t> bytes, const std::string& name) {
    LoadResult result;
    if (bytes.size() < layout::MinimumStateSize) {
        result.Error = LoadRefusal(name, TooShort(bytes.size()));
        return result;
    }
    // Everything from the battle mode to the last nickname byte goes into the
    // snapshot, then the records are decoded from it.
    result.Snapshot.Size = bytes.size();
    const Bytes block = bytes.subspan(layout::ReadBegin, result.Snapshot.Block.size());
    std::copy(block.begin(), block.end(), result.Snapshot.Block.begin());
    result.Records = DecodeRecords(result.Snapshot.Block, bytes);
    return result;
}

LoadResult LoadState(const std::string& path) {
    LoadResult result;
    if (path.empty()) {
        result.Error = "Cannot load: no file was chosen.";
        return result;
    }
    std::string reason;
    struct stat info {};
    const int fd = fileio::OpenRegular(path, O_RDONLY, reason, info);
    if (fd < 0) {
        result.Error = LoadRefusal(path, reason);
        return result;
    }
    fileio::FileHandle file(fd);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size < layout::MinimumStateSize) {
        result.Error = LoadRefusal(path, TooShort(size));
        return result;
    }
    // A state of the usual size is read whole and kept; of a larger file only
    // the part that loading decodes is read.
    const bool keep = size <= KeptImageLimit;
    std::vector<std::uint8_t> bytes(keep ? size : std::min<std::uint64_t>(size, layout::UnownEnd));
    if (reason = fileio::ReadAt(file.get(), 0, bytes); !reason.empty()) {
        result.Error = LoadRefusal(path, reason);
        return result;
    }
    file.Close();
    result = LoadStateFromBytes(bytes, path);
    result.Snapshot.Size = size;
    if (keep) {
        result.Image = std::move(bytes);
    }
    return result;
}

DiskCheck CompareWithDisk(const std::string& path, const StateSnapshot& loaded) {
    std::string reason;
    struct stat info {};
    const int fd = fileio::OpenRegular(path, O_RDONLY, reason, info);
    if (fd < 0) {
        return DiskCheck::Unreadable;
    }
    fileio::FileHandle file(fd);
    if (static_cast<std::uint64_t>(info.st_size) != loaded.Size) {
        return DiskCheck::Changed;
    }
    StateBlock now;
    if (!fileio::ReadAt(file.get(), layout::ReadBegin, now).empty()) {
        return DiskCheck::Unreadable;
    }
    return now == loaded.Block ? DiskCheck::Same : DiskCheck::Changed;
}

SaveResult SaveStateToBytes(std::vector<std::uint8_t>& bytes, const StateRecords& records,
                            const SaveOptions& options) {
    BlockWriter out(bytes);
    WriteBlocks(out, records, options); // a write into memory does not fail
    SaveResult result;
    result.Ok = true;
    result.Written = out.Written();
    return result;
}

namespace {

// What a new state file starts from before the blocks go over it: the bytes
// a load kept, or else a file on disk.
struct Base {
    Bytes Image; // used when not empty
    int Fd = -1;
    std::uint64_t Size = 0;
};

// What the new file takes over from the file it replaces.
struct Kept {
    std::optional<mode_t> Mode; // else the new file's own, 0644 less the umask
    bool Owner = false;
    uid_t Uid = 0;
    gid_t Gid = 0;
};

struct Replacement {
    bool Done = false;   // the new file took the target's place
    int CreateError = 0; // why the new file could not be created
    int RenameError = 0; // why it could not take the target's place
    std::string Reason;  // the failure; after Done, of the folder's flush
    std::vector<ByteRange> Written;
};

// Writes the state into a new file beside target: the base, the blocks over
// it, the kept owner and permissions. Flushes it and renames it over target.
// Until the rename, target is untouched; any failure removes the new file.
Replacement Replace(const std::string& target, const Base& base, const Kept& kept,
                    const BlockWrites& write) {
    Replacement r;
    fileio::NewFile file(target);
    if (const int error = file.Create(kept.Mode ? 0600 : 0644)) {
        r.CreateError = error;
        r.Reason = fileio::ErrorText("could not create a new file in its folder", error);
        return r;
    }
    bool wroteAny = false;
    if (!base.Image.empty()) {
        if (const int error = fileio::WriteAt(file.fd(), 0, base.Image, wroteAny)) {
            r.Reason = fileio::ErrorText("write error", error);
            return r;
        }
    } else if (r.Reason = fileio::CopyFile(base.Fd, file.fd(), base.Size); !r.Reason.empty()) {
        return r;
    }
    BlockWriter out(file.fd());
    if (!write(out)) {
        r.Reason = fileio::ErrorText("write error", out.Error());
        return r;
    }
    // The owner first: a change of owner clears the set-id bits. Where we may
    // not give the file its owner, the group alone may still be ours to give.
    const auto& calls = fileio::Calls();
    if (kept.Owner && calls.Fchown(file.fd(), kept.Uid, kept.Gid) != 0) {
        if (errno != EPERM ||
            (calls.Fchown(file.fd(), static_cast<uid_t>(-1), kept.Gid) != 0 && errno != EPERM)) {
            r.Reason = fileio::ErrorText("could not give the new file its owner", errno);
            return r;
        }
    }
    // A file system without permissions of its own (one for Windows, or on a
    // server) may refuse them; the new file then keeps its own, 0600 at most.
    struct stat made {};
    if (kept.Mode && (::fstat(file.fd(), &made) != 0 || (made.st_mode & 07777) != *kept.Mode) &&
        calls.Fchmod(file.fd(), *kept.Mode) != 0 && errno != EPERM && errno != EOPNOTSUPP) {
        r.Reason = fileio::ErrorText("could not give the new file its permissions", errno);
        return r;
    }
    if (r.Reason = file.Finish(); !r.Reason.empty()) {
        return r;
    }
    if (const int error = file.Replace()) {
        r.RenameError = error;
        r.Reason = fileio::ErrorText("could not put the new file in its place", error);
        return r;
    }
    r.Done = true;
    r.Written = out.Written();
    r.Reason = file.SyncFolder();
    return r;
}

bool Refused(int error) {
    return error == EACCES || error == EPERM;
}

// The outcome of a save, from what it did to the file at path.
class SaveOutcome {
  public:
    explicit SaveOutcome(std::string path) : path_(std::move(path)) {}
    SaveResult Fail(const std::string& reason, bool partly) {
        result_.PartlyWritten = partly;
        result_.Error = "Cannot save " + Quoted(path_) + ": " + reason + "." +
                        (partly ? " The file may be partly written." : " Nothing was written.");
        result_.Ok = false;
        return result_;
    }
    // A replacement that failed before the rename wrote nothing to the file;
    // after it, the file holds the new state, of which only the flush of the
    // folder is in doubt.
    SaveResult From(const Replacement& r) {
        if (!r.Done) {
            return Fail(r.Reason, false);
        }
        result_.Written = r.Written;
        if (!r.Reason.empty()) {
            return Fail("the new state took the file's place, but " + r.Reason, true);
        }
        result_.Ok = true;
        return result_;
    }
    SaveResult& Result() { return result_; }

  private:
    std::string path_;
    SaveResult result_;
};

// The save of before: the blocks written into the file itself, flushed.
SaveResult SaveInPlace(SaveOutcome& outcome, fileio::FileHandle& file, const BlockWrites& write) {
    const std::string how = " (its folder takes no new file, so the state was written in place)";
    BlockWriter out(file.get());
    const bool wrote = write(out);
    outcome.Result().Written = out.Written();
    if (!wrote) {
        return outcome.Fail(fileio::ErrorText("write error", out.Error()) + how, out.WroteAny());
    }
    if (const std::string reason = fileio::FlushAndClose(file); !reason.empty()) {
        return outcome.Fail(reason + how, true);
    }
    outcome.Result().Ok = true;
    return outcome.Result();
}

} // namespace

SaveResult SaveState(const std::string& path, const StateRecords& records,
                     const SaveOptions& options) {
    return SaveFileWith(path, [&](BlockWriter& out) { return WriteBlocks(out, records, options); });
}

SaveResult SaveFileWith(const std::string& path, const BlockWrites& write) {
    if (path.empty()) {
        SaveResult result;
        result.Error = "Cannot save: no file is loaded. Nothing was written.";
        return result;
    }
    SaveOutcome outcome(path);
    // A symbolic link keeps pointing where it did: the file it leads to is
    // the one replaced.
    const std::string target = fileio::FollowLinks(path);
    std::string reason;
    struct stat info {};
    // Opened for writing, so that a file we may not write is refused, and
    // for the write in place when the folder takes no new file.
    const int fd = fileio::OpenRegular(target, O_RDWR, reason, info);
    if (fd < 0) {
        return outcome.Fail(reason, false);
    }
    fileio::FileHandle file(fd);
    const Base base{{}, fd, static_cast<std::uint64_t>(info.st_size)};
    const Kept kept{info.st_mode & 07777, true, info.st_uid, info.st_gid};
    const Replacement replaced = Replace(target, base, kept, write);
    if (replaced.Done || !(Refused(replaced.CreateError) || Refused(replaced.RenameError))) {
        return outcome.From(replaced);
    }
    return SaveInPlace(outcome, file, write);
}

SaveResult SaveStateAs(const std::string& target, const SaveBase& base, const StateRecords& records,
                       const SaveOptions& options) {
    if (target.empty()) {
        SaveResult result;
        result.Error = "Cannot save: no file was chosen. Nothing was written.";
        return result;
    }
    SaveOutcome outcome(target);
    const std::string to = fileio::FollowLinks(target);
    Kept kept;
    struct stat info {};
    if (::stat(to.c_str(), &info) == 0) {
        // A file that is there is replaced, and keeps its owner and permissions.
        if (S_ISDIR(info.st_mode)) {
            return outcome.Fail("it is a folder; choose a file name", false);
        }
        if (!S_ISREG(info.st_mode)) {
            return outcome.Fail("it is not a regular file", false);
        }
        if (::access(to.c_str(), W_OK) != 0) {
            return outcome.Fail(fileio::ReasonOf(errno), false);
        }
        kept = {info.st_mode & 07777, true, info.st_uid, info.st_gid};
    } else if (errno != ENOENT) {
        return outcome.Fail(fileio::ReasonOf(errno), false);
    }

    // The state as loaded: the bytes kept at load, else the loaded file.
    Base from{base.Image};
    fileio::FileHandle source;
    struct stat sourceInfo {};
    if (base.Image.empty()) {
        std::string reason;
        source.Reset(fileio::OpenRegular(base.Path, O_RDONLY, reason, sourceInfo));
        if (source.get() < 0) {
            const bool gone = ::access(base.Path.c_str(), F_OK) != 0 && errno == ENOENT;
            return outcome.Fail(gone ? "the loaded file " + Quoted(base.Path) +
                                           " is gone, and a state of its size is not kept in "
                                           "memory"
                                     : "cannot read the loaded file " + Quoted(base.Path) + ": " +
                                           reason,
                                false);
        }
        from.Fd = source.get();
        from.Size = static_cast<std::uint64_t>(sourceInfo.st_size);
    } else if (::stat(base.Path.c_str(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        sourceInfo.st_mode = 0; // gone: the new file's own permissions
    }
    // A new file has the loaded file's permissions, when it is still there.
    if (!kept.Mode && sourceInfo.st_mode != 0) {
        kept.Mode = sourceInfo.st_mode & 0777;
    }
    return outcome.From(Replace(
        to, from, kept, [&](BlockWriter& out) { return WriteBlocks(out, records, options); }));
}

} // namespace velmora
