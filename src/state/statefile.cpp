// Loading a state from its bytes, and saving the records: into a new file
// that takes the state's place (or, where no new file can take it, into the
// state in place), or into a state's bytes in memory.
//
// The file work (the POSIX calls, the new file, what it keeps and its
// rename) lives in fileio and the blocks and their bytes in blocks; here are
// what a state's new file holds and the words of each outcome.
#include "state/statefile.h"

#include "state/blocks.h"
#include "state/fileio.h"
#include "state/layout.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Past the last byte that loading decodes or RecognizeState looks at: the
// end of Crystal's roster after a full party.
constexpr std::size_t RecognizedEnd =
    std::max(layout::BlocksEnd, crystal::PartyCountOffset + 1 + layout::PartySize + 1);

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
    result.Recognized = RecognizeState(bytes);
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
    // the part that loading decodes and recognizing looks at is read.
    const bool keep = size <= KeptImageLimit;
    std::vector<std::uint8_t> bytes(keep ? size : std::min<std::uint64_t>(size, RecognizedEnd));
    if (reason = fileio::ReadAt(file.get(), 0, bytes); !reason.empty()) {
        result.Error = LoadRefusal(path, reason);
        return result;
    }
    file.Close();
    result = LoadStateFromBytes(bytes, path);
    result.Snapshot.Size = size;
    result.Snapshot.File = fileio::IdOf(info);
    if (keep) {
        result.Image = std::move(bytes);
    }
    return result;
}

DiskReport CompareWithDisk(const std::string& path, const StateSnapshot& loaded) {
    DiskReport report;
    std::string reason;
    struct stat info {};
    const int fd = fileio::OpenRegular(path, O_RDONLY, reason, info);
    if (fd < 0) {
        report.Message = "Cannot read " + Quoted(path) + " now: " + reason + ".";
        return report;
    }
    fileio::FileHandle file(fd);
    if (loaded.File.Known() && fileio::IdOf(info) != loaded.File) {
        report.Status = DiskCheck::Replaced;
        report.Message = Quoted(path) +
                         " is no longer the file that was loaded: another file took its name "
                         "since.";
        return report;
    }
    report.Status = DiskCheck::Changed;
    report.Message = Quoted(path) + " changed on disk since it was loaded.";
    if (static_cast<std::uint64_t>(info.st_size) != loaded.Size) {
        return report;
    }
    StateBlock now;
    if (reason = fileio::ReadAt(file.get(), layout::ReadBegin, now); !reason.empty()) {
        report.Status = DiskCheck::Unreadable;
        report.Message = "Cannot read " + Quoted(path) + " now: " + reason + ".";
        return report;
    }
    if (now == loaded.Block) {
        report = {DiskCheck::Same, {}};
    }
    return report;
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

// The blocks of a save, written by the last writer made: into a new file,
// or into the file itself. Its ranges are those the save reports.
class Blocks {
  public:
    explicit Blocks(const BlockWrites& write) : write_(write) {}
    // Writes every block into fd. Returns an empty string, or the reason.
    std::string Into(int fd) {
        out_.emplace(fd);
        if (!write_(*out_)) {
            return fileio::ErrorText("write error", out_->Error());
        }
        return {};
    }
    bool WroteAny() const { return out_ && out_->WroteAny(); }
    std::vector<ByteRange> Written() const {
        return out_ ? out_->Written() : std::vector<ByteRange>{};
    }

  private:
    const BlockWrites& write_;
    std::optional<BlockWriter> out_;
};

// Writes the base into fd, a file that holds nothing yet.
std::string WriteBase(int fd, const Base& base, bool& wroteAny) {
    if (base.Image.empty()) {
        return fileio::CopyFile(base.Fd, fd, base.Size);
    }
    if (const int error = fileio::WriteAt(fd, 0, base.Image, wroteAny)) {
        return fileio::ErrorText("write error", error);
    }
    return {};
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
    // A new file that failed before the rename wrote nothing to the file;
    // after it, the file holds the new state, of which only the flush of the
    // folder is in doubt. A write in place says why it was one.
    SaveResult From(const fileio::WholeWrite& w, const Blocks& blocks) {
        if (w.InPlace) {
            result_.Written = blocks.Written();
            if (!w.Ok) {
                return Fail(w.Reason + " (" + w.InPlaceWhy + ", so the state was written in place)",
                            w.PartlyWritten);
            }
        } else if (!w.Placed) {
            return Fail(w.Reason, false);
        } else {
            result_.Written = blocks.Written();
            if (!w.Ok) {
                return Fail("the new state took the file's place, but " + w.Reason, true);
            }
        }
        result_.Ok = true;
        return result_;
    }

  private:
    std::string path_;
    SaveResult result_;
};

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
    // Opened for writing, so that a file we may not write is refused, and
    // for the write in place.
    fileio::Target target;
    if (const std::string reason = target.Open(path, false); !reason.empty()) {
        return outcome.Fail(reason, false);
    }
    const Base base{{}, target.fd(), static_cast<std::uint64_t>(target.Info().st_size)};
    Blocks blocks(write);
    fileio::Content content;
    content.IntoNewFile = [&](int fd) {
        bool wroteAny = false;
        if (std::string reason = WriteBase(fd, base, wroteAny); !reason.empty()) {
            return reason;
        }
        return blocks.Into(fd);
    };
    // The file holds the rest already: only the blocks go in.
    content.InPlace = [&](int fd, bool& wroteAny) {
        std::string reason = blocks.Into(fd);
        wroteAny = blocks.WroteAny();
        return reason;
    };
    return outcome.From(fileio::WriteWhole(target, content, {}), blocks);
}

SaveResult SaveStateAs(const std::string& target, const SaveBase& base, const StateRecords& records,
                       const SaveOptions& options) {
    if (target.empty()) {
        SaveResult result;
        result.Error = "Cannot save: no file was chosen. Nothing was written.";
        return result;
    }
    SaveOutcome outcome(target);
    fileio::Target to;
    if (const std::string reason = to.Open(target, true); !reason.empty()) {
        return outcome.Fail(reason, false);
    }
    struct stat loaded {};
    const bool loadedThere = ::stat(base.Path.c_str(), &loaded) == 0 && S_ISREG(loaded.st_mode);
    if (to.Exists() && loadedThere && fileio::IdOf(loaded) == fileio::IdOf(to.Info())) {
        return outcome.Fail("it is the loaded file " + Quoted(base.Path) +
                                " under another name; Save writes there",
                            false);
    }

    // The state as loaded: the bytes kept at load, else the loaded file.
    Base from{base.Image};
    fileio::FileHandle source;
    if (base.Image.empty()) {
        std::string reason;
        struct stat sourceInfo {};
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
    }
    const BlockWrites write = [&](BlockWriter& out) { return WriteBlocks(out, records, options); };
    Blocks blocks(write);
    fileio::Content content;
    content.IntoNewFile = [&](int fd) {
        bool wroteAny = false;
        if (std::string reason = WriteBase(fd, from, wroteAny); !reason.empty()) {
            return reason;
        }
        return blocks.Into(fd);
    };
    // The whole state goes into the file: its old bytes go first.
    content.InPlace = [&](int fd, bool& wroteAny) {
        if (fileio::Calls().Ftruncate(fd, 0) != 0) {
            return fileio::ErrorText("write error", errno);
        }
        wroteAny = true;
        if (std::string reason = WriteBase(fd, from, wroteAny); !reason.empty()) {
            return reason;
        }
        return blocks.Into(fd);
    };
    // A new file has the loaded file's permissions, when it is still there.
    fileio::NewMode mode;
    if (loadedThere) {
        mode.Set = loaded.st_mode & 0777;
    }
    return outcome.From(fileio::WriteWhole(to, content, mode), blocks);
}

} // namespace velmora
