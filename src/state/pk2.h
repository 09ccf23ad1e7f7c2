// One party member as a ".pk2" file, the form in which Gen 2 save editors
// exchange a member: 73 bytes, shaped like a party block with room for one.
#pragma once

#include "state/party.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

namespace pk2 {
inline constexpr std::size_t Count = 0;   // 1
inline constexpr std::size_t Roster = 1;  // the roster entry: EggSpecies for an egg
inline constexpr std::size_t ListEnd = 2; // 0xFF
inline constexpr std::size_t Member = 3;  // the 48-byte member
inline constexpr std::size_t OtName = Member + layout::PartyMonWidth;
inline constexpr std::size_t Nickname = OtName + layout::OtNameWidth;
inline constexpr std::size_t Size = Nickname + layout::NicknameWidth; // 73
// A Japanese game's file: names of 6 bytes, in another character set.
inline constexpr std::size_t JapaneseSize = Size - 2 * (layout::NicknameWidth - 6); // 63
} // namespace pk2

using Pk2Bytes = std::array<std::uint8_t, pk2::Size>;

Pk2Bytes EncodePk2(const MemberRecord& member);

// The first rule of a sound member that the 73 bytes of a member break,
// worded for an error ("its level is 0, not 1 to 100"); empty when they break
// none. The rules, in this order: the count is 1; the byte after the roster
// entry is 0xFF; the roster entry is the member's species, or 0xFD for an
// egg; the species is one of the game's 251; the level is 1 to 100; the
// original trainer's name and the nickname each hold their end (0x50) within
// their 11 bytes.
std::string BrokenMemberRule(const Pk2Bytes& bytes);

struct Pk2Result {
    std::optional<MemberRecord> Member; // empty when the bytes were refused
    std::string Error;                  // names the file, its size and the reason
    // The member came in box form and was taken out of it as the game takes
    // one out of a box (TakeOutOfFileBoxForm, boxconversions.h).
    bool TakenOutOfBox = false;
};
// Reads the bytes of a ".pk2" file; fileName only names it in the error.
// Refuses anything but 73 bytes, a Japanese game's 63-byte file as such, and
// a member that breaks a rule of BrokenMemberRule, naming the first. A member
// in box form is taken out of it; otherwise the roster entry, the member and
// both names are taken as they stand.
Pk2Result DecodePk2(std::span<const std::uint8_t> bytes, std::string_view fileName);
// The same for the bytes that the clipboard carries as a member; the error
// names the clipboard.
Pk2Result DecodeClipboardMember(std::span<const std::uint8_t> bytes);

// Reads the ".pk2" file at path and decodes it, with its name in any error.
// Refuses what is not a regular file (a FIFO or a device without waiting on
// it), a file it cannot read and any size but 73, which it reads from the
// file's status without reading the file.
Pk2Result ReadMemberFile(const std::string& path);

} // namespace velmora
