// Loads a state into the model, edits it through the model's setters (with
// undos, redos and saves between), and saves it to a file on disk the way
// Save does: SaveState writes a new file beside the state and renames it
// over it. After every save the file keeps its length and permissions, no
// byte outside the ranges the save reports changed, no other file is left in
// the folder, and a load gives back the edited records as a save keeps them
// (savecheck.h), and a file loaded as a Gold or Silver state is still one
// (RecognizeState): the player's name is edited as its box gives names to the
// model, every other field as its setter takes it. The edited records are
// then reloaded with the undo history kept, as the editor does after a save.
// Every load checks that the model holds what the program loads
// (NormalizeLoaded of the records read): with no views here, a load-time rule
// left in a view would show.
//
// The input: byte 0 sets the file's length (with or without the Pokédex and
// the Unown letters), byte 1 the save options of the final save (bits 0..5)
// and whether the file is first made to pass Gold and Silver's tests (bit 6),
// byte 2 the length of the edit script that follows; the rest lands from the
// first byte loading reads. The files live in one folder per process, on
// tmpfs where there is one (/dev/shm), so that the flushes cost little.
#include "codecs/codecs.h"
#include "savecheck.h"
#include "state/fields.h"
#include "state/layout.h"
#include "state/party.h"
#include "state/recognize.h"
#include "state/statefile.h"
#include "ui/model/statemodel.h"

#include <QString>
#include <QUndoStack>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

namespace L = velmora::layout;
namespace mon = velmora::layout::mon;
using velmora::StateModel;
using velmora::StateRecords;
using velmora::fuzz::Check;
namespace fs = std::filesystem;

constexpr fs::perms StatePerms =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;

// The folder of this process's state file, made at the first input and
// removed at exit.
const fs::path& Folder() {
    static const fs::path folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : tmp ? tmp : "/tmp";
        std::string name = base + "/velmora-fuzz-save-XXXXXX";
        Check(::mkdtemp(name.data()) != nullptr);
        return fs::path(name);
    }();
    [[maybe_unused]] static const int removed = std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    return folder;
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::vector<std::uint8_t> bytes(fs::file_size(path));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Check(in.good());
    return bytes;
}

void WriteAll(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        Check(out.good());
    }
    fs::permissions(path, StatePerms);
}

// Loads as the editor does, and checks that the model took exactly what the
// program loads: the records as read, within the load's rules. No view takes
// part, so a rule that only a view applied would show here.
void LoadLikeTheProgram(StateModel& model, const velmora::LoadResult& loaded, const fs::path& path,
                        StateModel::History history) {
    model.Load(*loaded.Records, loaded.Snapshot, path, history);
    model.KeepImage(loaded.Image);
    const StateRecords program = velmora::NormalizeLoaded(*loaded.Records);
    Check(model.LoadedRecords() == program && model.Records() == program && !model.IsModified() &&
          model.Edited() == velmora::EditedFields{});
}

// Saves the model's records into path as Save does and checks the file (a
// Gold or Silver state stays one); then reloads it into the model, keeping
// the undo history.
void SaveAndCheck(StateModel& model, const fs::path& path, std::uint8_t patterns, bool goldSilver) {
    velmora::SaveOptions o = velmora::fuzz::PatternOptions(patterns);
    o.KeepFileKeyCount = model.KeepFileKeyCount();
    o.Edited = model.Edited();
    const std::vector<std::uint8_t> before = ReadAll(path);
    const StateRecords edited = model.Records();

    const velmora::SaveResult saved = velmora::SaveState(path, edited, o);
    Check(saved.Ok && !saved.PartlyWritten && saved.Error.empty());
    velmora::fuzz::CheckOnlyWritten(before, ReadAll(path), saved.Written, o);
    Check(fs::status(path).permissions() == StatePerms);
    Check(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()) == 1);
    Check(!goldSilver ||
          velmora::RecognizeState(ReadAll(path)).Kind == velmora::StateKind::GoldSilver);

    const velmora::LoadResult again = velmora::LoadState(path);
    Check(again.Records &&
          *again.Records == velmora::fuzz::AfterSave(edited, o, before[L::KeyCountOffset]));
    model.MarkSaved();
    LoadLikeTheProgram(model, again, path, StateModel::History::Keep);
}

// A name of Width bytes: the one held now or the one loaded, with one byte
// set; the setters keep the loaded bytes when the text shows the loaded name.
template <std::size_t Width>
std::array<std::uint8_t, Width> NameEdit(FuzzedDataProvider& in,
                                         const std::array<std::uint8_t, Width>& now,
                                         const std::array<std::uint8_t, Width>& loaded) {
    std::array<std::uint8_t, Width> name = in.ConsumeBool() ? now : loaded;
    name[in.ConsumeIntegralInRange<std::size_t>(0, Width - 1)] = in.ConsumeIntegral<std::uint8_t>();
    return name;
}

// The player's name as its box hands it to the model: the text the box shows
// of the name held now or of the one loaded, with a character replaced, added
// or taken away, at most 7 characters and then the end (EncodedName).
velmora::GameName TypedName(FuzzedDataProvider& in, const velmora::GameName& now,
                            const velmora::GameName& loaded) {
    std::u32string text = velmora::ShownGameText(in.ConsumeBool() ? now : loaded, L::NameLength);
    const std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, text.size());
    // A character a stored byte shows; the box holds no end and no 0x00.
    const std::array<std::uint8_t, 1> byte = {in.ConsumeIntegral<std::uint8_t>()};
    const std::u32string typed = velmora::DecodeGameText(byte);
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
        if (at < text.size()) {
            text.erase(at, 1);
        }
        break;
    case 1:
        if (at < text.size() && typed[0] != U'\0') {
            text[at] = typed[0];
        }
        break;
    default:
        if (typed[0] != U'\0') {
            text.insert(at, 1, typed[0]);
        }
        break;
    }
    const std::string encoded =
        velmora::EncodeGameText(std::u32string_view(text).substr(0, L::NameLength), L::NameWidth);
    velmora::GameName name{};
    std::copy(encoded.begin(), encoded.end(), name.begin());
    return name;
}

// One byte of a block of the bag window or of the rest of the trainer.
void EditBagByte(FuzzedDataProvider& in, StateRecords& r) {
    const auto set = [&in](auto& bytes) {
        bytes[in.ConsumeIntegralInRange<std::size_t>(0, bytes.size() - 1)] =
            in.ConsumeIntegral<std::uint8_t>();
    };
    switch (in.ConsumeIntegralInRange(0, 10)) {
    case 0:
        r.Coins = in.ConsumeIntegral<std::uint32_t>();
        break;
    case 1:
        set(r.Badges);
        break;
    case 2:
        set(r.TmHm);
        break;
    case 3:
        set(r.Balls);
        break;
    case 4:
        set(r.PcItems);
        break;
    case 5:
        if (r.Pokedex) {
            set(in.ConsumeBool() ? r.Pokedex->Caught : r.Pokedex->Seen);
        }
        break;
    case 6:
        r.Options = in.ConsumeIntegral<std::uint8_t>();
        break;
    case 7:
        r.MomSavings = in.ConsumeIntegral<std::uint32_t>();
        break;
    case 8:
        r.MomMode = in.ConsumeIntegral<std::uint8_t>();
        break;
    case 9:
        set(r.BoxNames[in.ConsumeIntegralInRange<std::size_t>(0, L::BoxCount - 1)]);
        break;
    default:
        if (r.Unown) {
            set(*r.Unown);
        }
        break;
    }
}

// A party operation of the core, as one edit.
void EditParty(FuzzedDataProvider& in, StateRecords& r) {
    const auto index = [&in] { return in.ConsumeIntegralInRange<std::size_t>(0, L::PartySize); };
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {
        const std::size_t at = index();
        velmora::InsertMember(r, at, velmora::MemberAt(r, std::min(index(), L::PartySize - 1)));
        break;
    }
    case 1:
        velmora::RemoveMember(r, index());
        break;
    case 2: {
        const std::size_t from = index();
        velmora::MoveMember(r, from, index());
        break;
    }
    default: {
        const std::size_t a = index();
        velmora::SwapMembers(r, a, index());
        break;
    }
    }
}

// One step of the edit script.
void Step(FuzzedDataProvider& in, StateModel& model, const fs::path& path, bool goldSilver) {
    const StateRecords& now = model.Records();
    const StateRecords& loaded = model.LoadedRecords();
    const auto typing = [&in] {
        return in.ConsumeBool() ? StateModel::Typing::Yes : StateModel::Typing::No;
    };
    const auto member = [&in] { return in.ConsumeIntegralInRange<std::size_t>(0, 5); };
    const auto byte = [&in] { return in.ConsumeIntegral<std::uint8_t>(); };
    const auto number = [&](std::string_view key, std::size_t index, std::uint32_t value) {
        model.SetNumber(*velmora::FindRow(key), index, value, typing());
    };
    const auto name = [&](std::string_view key, std::size_t index, auto now, auto loaded) {
        model.SetName(*velmora::FindRow(key), index, NameEdit(in, now, loaded), typing());
    };
    switch (in.ConsumeIntegralInRange(0, 23)) {
    case 0:
        number("money", 0, in.ConsumeIntegral<std::uint32_t>());
        break;
    case 1:
        number("player.id", 0, in.ConsumeIntegral<std::uint32_t>());
        break;
    case 2:
        number("play.hours", 0, in.ConsumeIntegral<std::uint16_t>());
        break;
    case 3:
        number("play.minutes", 0, byte());
        break;
    case 4:
        model.SetName(*velmora::FindRow("player.name"), 0,
                      TypedName(in, now.PlayerName, loaded.PlayerName), typing());
        break;
    case 5:
        name("rival.name", 0, now.RivalName, loaded.RivalName);
        break;
    case 6: {
        const std::size_t m = member();
        name("party.nickname", m, now.PartyNicknames[m], loaded.PartyNicknames[m]);
        break;
    }
    case 7:
        number("party.count", 0, byte());
        break;
    case 8:
        number("party.roster", member(), byte());
        break;
    case 9:
        number("pack.count", 0, byte());
        break;
    case 10:
        number("pack.item", in.ConsumeIntegralInRange<std::size_t>(0, L::PackSlotCount - 1),
               byte());
        break;
    case 11:
        number("pack.quantity", in.ConsumeIntegralInRange<std::size_t>(0, L::PackSlotCount - 1),
               byte());
        break;
    case 12:
        model.SetKeyCount(byte(), typing());
        break;
    case 13:
        number("keys.item", in.ConsumeIntegralInRange<std::size_t>(0, L::KeyEntryCount - 1),
               byte());
        break;
    case 14: {
        // Any byte of a member, as the member details window may set it.
        const std::size_t m = member();
        const std::size_t offset = in.ConsumeIntegralInRange<std::size_t>(0, L::PartyMonWidth - 1);
        const std::uint8_t value = byte();
        model.Edit(
            QStringLiteral("Member Details"),
            [&](StateRecords& r) { r.Party[m].SetByte(offset, value); }, typing());
        break;
    }
    case 15: {
        const std::size_t m = member();
        const mon::MemberField& field =
            mon::Fields[in.ConsumeIntegralInRange<std::size_t>(0, mon::Fields.size() - 1)];
        const std::size_t k = in.ConsumeIntegralInRange<std::size_t>(0, field.Count - 1);
        model.SetMemberNumber(m, field, k, in.ConsumeIntegral<std::uint32_t>(), typing());
        break;
    }
    case 16: {
        const std::size_t m = member();
        model.SetMemberNumber(m, mon::Row("experience"), 0, in.ConsumeIntegral<std::uint32_t>(),
                              typing());
        break;
    }
    case 17: {
        const std::size_t m = member();
        const velmora::GameNickname name = NameEdit(in, now.OtNames[m], loaded.OtNames[m]);
        model.Edit(QStringLiteral("Member Details"), [&](StateRecords& r) { r.OtNames[m] = name; });
        break;
    }
    case 18:
        model.Edit(QStringLiteral("Bag and Pokédex"), [&](StateRecords& r) { EditBagByte(in, r); });
        break;
    case 19:
        model.Edit(QStringLiteral("Party"), [&](StateRecords& r) { EditParty(in, r); });
        break;
    case 20:
        model.UndoStack()->undo();
        break;
    case 21:
        model.UndoStack()->redo();
        break;
    case 22:
        model.EndTyping();
        break;
    default:
        SaveAndCheck(model, path, byte(), goldSilver);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    // From the shortest state to one past the Unown letters.
    const std::size_t length = L::MinimumStateSize + data[0];
    const std::uint8_t patterns = data[1];
    const std::size_t scriptSize = std::min<std::size_t>(data[2], size - 3);
    FuzzedDataProvider script(data + 3, scriptSize);
    const std::uint8_t* state = data + 3 + scriptSize;
    std::vector<std::uint8_t> file(length, 0x5A);
    const std::size_t n =
        std::min(static_cast<std::size_t>(data + size - state), length - L::ReadBegin);
    std::copy(state, state + n, file.begin() + L::ReadBegin);
    if (patterns & 64) {
        // A count of 0 to 6, the roster's end after it, and an end in the
        // player's name; chosen by the first bytes of the state, which even a
        // short input sets.
        const std::uint8_t count = file[L::ReadBegin] % (L::PartySize + 1);
        file[L::PartyCountOffset] = count;
        file[L::PartySpeciesOffset + count] = L::ListEnd;
        file[L::PlayerNameOffset + file[L::ReadBegin + 1] % L::NameWidth] = 0x50;
    }
    const bool goldSilver = velmora::RecognizeState(file).Kind == velmora::StateKind::GoldSilver;
    Check(!(patterns & 64) || goldSilver);

    const fs::path path = Folder() / "state.gs0";
    WriteAll(path, file);
    const velmora::LoadResult loaded = velmora::LoadState(path);
    Check(loaded.Records.has_value() && loaded.Image == file);

    StateModel model;
    LoadLikeTheProgram(model, loaded, path, StateModel::History::Clear);
    while (script.remaining_bytes() > 0) {
        Step(script, model, path, goldSilver);
    }
    SaveAndCheck(model, path, patterns, goldSilver);
    return 0;
}
