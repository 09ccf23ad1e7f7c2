// One member as a ".pk2" file.
#include "state/pk2.h"

#include <algorithm>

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

Pk2Result DecodePk2(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    Pk2Result result;
    if (bytes.size() != pk2::Size) {
        const std::string reason =
            bytes.size() == pk2::JapaneseSize
                ? "a member from a Japanese game, whose names use another character set"
                : "a member file holds exactly " + std::to_string(pk2::Size) + " bytes";
        result.Error = "Cannot read \"" + std::string(fileName) + "\" (" +
                       std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes") +
                       "): " + reason + ".";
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

} // namespace velmora
