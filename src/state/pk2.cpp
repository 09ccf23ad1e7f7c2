// One member as a ".pk2" file.
#include "state/pk2.h"

#include "codecs/basedata.h"
#include "codecs/codecs.h"
#include "state/boxconversions.h"
#include "state/fileio.h"

#include <algorithm>

#include <fcntl.h>

namespace velmora {

// Turns a party member into a 73-byte block and back, from a file or from the clipboard. Both
// sources end in Decode, which checks the size, then the member's rules, then unpacks the fields
// and converts a member in box form. A refusal comes back as a sentence in Error with Member left
// empty. Encoding checks no rules, so a record that breaks one is still written and is refused
// when read back.
static_assert(pk2::Size == 73 && pk2::JapaneseSize == 63);

Pk2Bytes EncodePk2(const MemberRecord& member) {
    Pk2Bytes bytes{};
    // The count and the list's end are fixed, as the block has room for one member. With the 48
    // bytes and two names of 11, the pieces fill all 73 bytes.
    bytes[pk2::Count] = 1;
    bytes[pk2::Roster] = member.Roster;
    bytes[pk2::ListEnd] = layout::ListEnd;
    std::copy(member.Mon.Bytes.begin(), member.Mon.Bytes.end(), bytes.begin() + pk2::Member);
    std::copy(member.OtName.begin(), member.OtName.end(), bytes.begin() + pk2::OtName);
    std::copy(member.Nickname.begin(), member.Nickname.end(), bytes.begin() + pk2::Nickname);
    return bytes;
}

namespace {

constexpr std::uint8_t NameEnd = 0x50;

// What an error says could not be done with the bytes of a file or of the
// clipboard.
std::string FileSubject(std::string_view fileName) {
    return "Cannot read \"" + std::string(fileName) + "\"";
}
constexpr std::string_view ClipboardSubject = "Cannot paste the member on the clipboard";

// The reason brings its own separator, \": \" or \" (\", because the subject is joined to it
// directly. The full stop is added here, so reasons must not end in one.
std::string Refusal(std::string_view subject, const std::string& reason) {
    return std::string(subject) + reason + ".";
}

// Why `size` bytes are no member.
std::string SizeRefusal(std::uint64_t size, std::string_view subject) {
    // A size of 63 gets its own reason, since such a file is a real member file that only has
    // shorter names. Every other size is told the size expected.
    const std::string reason =
        size == pk2::JapaneseSize
            ? "a member from a Japanese game, whose names use another character set"
            : "a member file holds exactly " + std::to_string(pk2::Size) + " bytes";
    return Refusal(subject,
                   " (" + std::to_string(size) + (size == 1 ? " byte" : " bytes") + "): " + reason);
}

// "0x5A".
std::string Hex(std::uint8_t byte) {
    return "0x" + PadHex(HexDigits(byte), 2);
}

// The end may stand at any place, the first byte included, so an empty name passes.
bool HoldsNameEnd(std::span<const std::uint8_t> name) {
    return std::find(name.begin(), name.end(), NameEnd) != name.end();
}

Pk2Result Decode(std::span<const std::uint8_t> bytes, std::string_view subject) {
    Pk2Result result;
    // Must come before the copy below, which would run past the 73-byte array if given more bytes.
    if (bytes.size() != pk2::Size) {
        result.Error = SizeRefusal(bytes.size(), subject);
        return result;
    }
    Pk2Bytes file{};
    std::copy(bytes.begin(), bytes.end(), file.begin());
    if (const std::string rule = BrokenMemberRule(file); !rule.empty()) {
        result.Error = Refusal(subject, ": " + rule);
        return result;
    }
    // The member is created only after all checks have passed, so a refused result never holds a
    // half-filled one.
    MemberRecord& member = result.Member.emplace();
    member.Roster = file[pk2::Roster];
    // The destination's own size sets how many bytes are taken: 48 for the member, 11 for each
    // name.
    const auto copy = [&](std::size_t offset, auto& into) {
        const auto from = file.begin() + static_cast<std::ptrdiff_t>(offset);
        std::copy(from, from + static_cast<std::ptrdiff_t>(into.size()), into.begin());
    };
    copy(pk2::Member, member.Mon.Bytes);
    copy(pk2::OtName, member.OtName);
    copy(pk2::Nickname, member.Nickname);
    // The conversion replaces the whole record, roster entry and names included. If it yields
    // nothing, the member stays as read and TakenOutOfBox stays false.
    if (IsInBoxForm(member.Mon)) {
        // The rules above hold one of the 251 species, which the game's
        // conversion takes out.
        if (const std::optional<MemberRecord> out = TakeOutOfFileBoxForm(member)) {
            member = *out;
            result.TakenOutOfBox = true;
        }
    }
    return result;
}

} // namespace

std::string BrokenMemberRule(const Pk2Bytes& bytes) {
    using std::to_string;
    PartyMon mon;
    // The bytes go into a PartyMon so that species and level are read at the same offsets as
    // everywhere else.
    std::copy_n(bytes.begin() + pk2::Member, mon.Bytes.size(), mon.Bytes.begin());
    const std::uint8_t roster = bytes[pk2::Roster];
    const std::uint8_t species = mon.Species();
    if (bytes[pk2::Count] != 1) {
        return "its count byte is " + to_string(bytes[pk2::Count]) + ", not 1";
    }
    if (bytes[pk2::ListEnd] != layout::ListEnd) {
        return "the byte after its roster entry is " + Hex(bytes[pk2::ListEnd]) +
               ", not the roster's end (0xFF)";
    }
    // An egg's entry (253) passes with any species, so the species itself is still tested next.
    // Entry 25 over species 26 is refused here, while 0 over 0 passes and falls to the species
    // rule.
    if (roster != species && roster != layout::EggSpecies) {
        return "its roster entry (" + to_string(roster) + ") is neither its species (" +
               to_string(species) + ") nor an egg (" + to_string(layout::EggSpecies) + ")";
    }
    if (!rules::FindSpecies(species)) {
        return "its species (" + to_string(species) + ") is none of the game's " +
               to_string(rules::SpeciesCount);
    }
    if (mon.Level() < rules::LevelMinimum || mon.Level() > rules::LevelMaximum) {
        return "its level is " + to_string(mon.Level()) + ", not " +
               to_string(rules::LevelMinimum) + " to " + to_string(rules::LevelMaximum);
    }
    const auto name = [&bytes](std::size_t offset) {
        // One width serves both names, because records.h asserts that the two are equally wide.
        return std::span<const std::uint8_t>(bytes).subspan(offset, layout::NicknameWidth);
    };
    if (!HoldsNameEnd(name(pk2::OtName))) {
        return "its original trainer's name has no end (0x50) within its 11 bytes";
    }
    if (!HoldsNameEnd(name(pk2::Nickname))) {
        return "its nickname has no end (0x50) within its 11 bytes";
    }
    return {};
}

Pk2Result DecodePk2(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    return Decode(bytes, FileSubject(fileName));
}

Pk2Result DecodeClipboardMember(std::span<const std::uint8_t> bytes) {
    return Decode(bytes, ClipboardSubject);
}

Pk2Result ReadMemberFile(const std::string& path) {
    Pk2Result result;
    std::string reason;
    struct stat info {};
    const fileio::FileHandle file(fileio::OpenRegular(path, O_RDONLY, reason, info));
    // A negative descriptor means the file was not opened, and reason then says why.
    if (file.get() < 0) {
        result.Error = Refusal(FileSubject(path), ": " + reason);
        return result;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // Testing the size from the status lets the error name the file's true size, which a read into
    // a 73-byte buffer could not tell.
    if (size != pk2::Size) {
        result.Error = SizeRefusal(size, FileSubject(path));
        return result;
    }
    Pk2Bytes bytes{};
    // An empty text means the read succeeded, so reason is assigned and tested in one step.
    if (reason = fileio::ReadAt(file.get(), 0, bytes); !reason.empty()) {
        result.Error = Refusal(FileSubject(path), ": " + reason);
        return result;
    }
    return DecodePk2(bytes, path);
}

} // namespace velmora
