// The known blocks of a state and their bytes: decoding them from what a
// load read, and writing them, in the order a save writes them, into a file
// or into a state's bytes in memory.
#pragma once

#include "state/fileio.h"
#include "state/statefile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

// Writes at absolute offsets, into a file or into a file's bytes in memory,
// and remembers whether any byte reached it.
class BlockWriter {
  public:
    explicit BlockWriter(int fd) : fd_(fd) {}
    explicit BlockWriter(std::vector<std::uint8_t>& image) : image_(&image) {}

    bool Write(std::size_t offset, std::span<const std::uint8_t> bytes) {
        written_.push_back({offset, bytes.size()});
        if (image_ != nullptr) {
            // As a write into the file would: past the end it extends the
            // bytes, with zeros in any gap.
            if (image_->size() < offset + bytes.size()) {
                image_->resize(offset + bytes.size(), 0);
            }
            std::copy(bytes.begin(), bytes.end(),
                      image_->begin() + static_cast<std::ptrdiff_t>(offset));
            wroteAny_ = wroteAny_ || !bytes.empty();
            return true;
        }
        error_ = fileio::WriteAt(fd_, offset, bytes, wroteAny_);
        return error_ == 0;
    }
    bool Write(std::size_t offset, std::uint8_t byte) {
        return Write(offset, std::span<const std::uint8_t>(&byte, 1));
    }
    bool Fill(std::size_t offset, std::size_t count, std::uint8_t byte) {
        const std::vector<std::uint8_t> run(count, byte);
        return Write(offset, run);
    }

    bool WroteAny() const { return wroteAny_; }
    int Error() const { return error_; }
    // Every range asked for, the failed one last.
    const std::vector<ByteRange>& Written() const { return written_; }

  private:
    int fd_ = -1;
    std::vector<std::uint8_t>* image_ = nullptr;
    std::vector<ByteRange> written_;
    bool wroteAny_ = false;
    int error_ = 0;
};

// Every known block of records and the ticked options, in the order saving
// writes them. Returns false at the first write that fails.
bool WriteBlocks(BlockWriter& out, const StateRecords& records, const SaveOptions& options);

// The records of a state: every block from the block read (from the battle
// mode to the last nickname byte), and the Pokédex, the Unown letters, the
// day-care and the roaming beasts from the file's bytes, each when they reach
// that far.
StateRecords DecodeRecords(const StateBlock& block, std::span<const std::uint8_t> file);

} // namespace velmora
