// One member as a ".pk2" file.
#include "state/pk2.h"

#include "state/fileio.h"

#include <algorithm>

#include <fcntl.h>

namespace velmora {

static_assert(pk2::Size == 73 && pk2::JapaneseSize == 63);

Pk2Bytes EncodePk2(const MemberRecord& member) {
    Pk2Bytes bytes{};
    bytes[pk2::Count] = 1;
    bytes[pk2::Roster] = member.Roster;
    bytes[pk2::ListEnd] = layout::ListEnd;
    std::copy(member.Mon.Bytes.begin(), member.Mon.Bytes.end(), bytes.begin() + pk2::Member);
    std::copy(member.OtName.begin(), member.OtName.end(), bytes.begin() + pk2::OtName);
    std::copy(member.Nickname.begin(), member.Nickname.end(), bytes.begin() + pk2::Nickname);
    return bytes;
}

namespace {

std::string Refusal(std::string_view fileName, const std::string& reason) {
    return "Cannot read \"" + std::string(fileName) + "\"" + reason + ".";
}

// Why a file of `size` bytes is no member.
std::string SizeRefusal(std::uint64_t size, std::string_view fileName) {
    const std::string reason =
        size == pk2::JapaneseSize
            ? "a member from a Japanese game, whose names use another character set"
            : "a member file holds exactly " + std::to_string(pk2::Size) + " bytes";
    return Refusal(fileName,
                   " (" + std::to_string(size) + (size == 1 ? " byte" : " bytes") + "): " + reason);
}

} // namespace

Pk2Result DecodePk2(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    Pk2Result result;
    if (bytes.size() != pk2::Size) {
        result.Error = SizeRefusal(bytes.size(), fileName);
        return result;
    }
    MemberRecord& member = result.Member.emplace();
    member.Roster = bytes[pk2::Roster];
    const auto copy = [&](std::size_t offset, auto& into) {
        const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
        std::copy(from, from + static_cast<std::ptrdiff_t>(into.size()), into.begin());
    };
    copy(pk2::Member, member.Mon.Bytes);
    copy(pk2::OtName, member.OtName);
    copy(pk2::Nickname, member.Nickname);
    return result;
}

Pk2Result ReadMemberFile(const std::string& path) {
    Pk2Result result;
    std::string reason;
    struct stat info {};
    const fileio::FileHandle file(fileio::OpenRegular(path, O_RDONLY, reason, info));
    if (file.get() < 0) {
        result.Error = Refusal(path, ": " + reason);
        return result;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size != pk2::Size) {
        result.Error = SizeRefusal(size, path);
        return result;
    }
    Pk2Bytes bytes{};
    if (reason = fileio::ReadAt(file.get(), 0, bytes); !reason.empty()) {
        result.Error = Refusal(path, ": " + reason);
        return result;
    }
    return DecodePk2(bytes, path);
}

} // namespace velmora
