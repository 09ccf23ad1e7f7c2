// Test images of the cartridge's memory, made the way the game fills it.
#include "support/cartridgegen.h"

#include "codecs/codecs.h"
#include "state/newmember.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace velmora::fixture {

namespace {

// "EGG" in game text: the nickname the game gives an egg.
constexpr std::array<std::uint8_t, 3> EggName = {0x84, 0x86, 0x86};
// The egg cycles left of a new egg, kept where a hatched member keeps its
// happiness.
constexpr std::uint8_t EggCycles = 20;

// The ID's first byte is the high one, so 0x12 0x34 reads as 0x1234; the name is taken from just
// past the ID, terminators included.
Trainer TrainerOf(const PlayerBytes& player) {
    Trainer trainer;
    trainer.Id = static_cast<std::uint16_t>(player[0] << 8 | player[1]);
    std::copy_n(player.begin() + layout::PlayerIdWidth, trainer.Name.size(), trainer.Name.begin());
    return trainer;
}

// Turns one seed into many: the same seed and salt give the same result, so an image can be
// rebuilt exactly. The arithmetic is unsigned and wraps at 32 bits by design. Callers keep their
// salts apart: 0x100 + k for the party, 0x200 + b for the stored boxes, 0x300 + the box number for
// the live box. Changing a constant or salt changes the DVs drawn for existing plans.
std::uint32_t Mix(std::uint32_t seed, std::uint32_t salt) {
    std::uint32_t x = seed * 0x9E3779B1u ^ salt * 0x85EBCA6Bu;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    return x ^ (x >> 12);
}

// There is no bounds check: offset + N must lie within the image.
template <std::size_t N>
void Put(CartridgeImage& image, std::size_t offset, const std::array<std::uint8_t, N>& bytes) {
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

// A box of these members, over the bytes the box held: count, list and end
// byte; the slots past the count keep what they held.
Box MakeBox(Box box, const std::vector<MemberPlan>& members, const PlayerBytes& player,
            std::uint32_t seed) {
    if (members.size() > cart::BoxCapacity) {
        throw std::invalid_argument("a box holds at most 20 members");
    }
    // Empties the list before members go in, since the box passed in may hold random fill or the
    // stored copy's members. With no members planned, this is the finished empty box.
    box.Count = 0;
    box.Species[0] = layout::ListEnd;
    for (std::size_t k = 0; k < members.size(); ++k) {
        // The slot number salts the seed, so two equal plans in one box draw their DVs separately.
        cart::PutIn(box, k,
                    MakeBoxMember(members[k], player, Mix(seed, static_cast<std::uint32_t>(k))));
    }
    return box;
}

} // namespace

PlayerBytes PlayerOfState(std::span<const std::uint8_t> state) {
    PlayerBytes player{};
    std::copy_n(state.subspan(layout::PlayerIdOffset, player.size()).begin(), player.size(),
                player.begin());
    return player;
}

// The whole array is filled with terminators first, then the ID and name go over it; a
// three-character name thus ends in terminators. A name longer than NameLength is cut, not
// refused.
PlayerBytes MakePlayer(std::uint16_t id, std::span<const std::uint8_t> name) {
    PlayerBytes player{};
    player.fill(GameTextTerminator);
    player[0] = static_cast<std::uint8_t>(id >> 8);
    player[1] = static_cast<std::uint8_t>(id & 0xFF);
    std::copy_n(name.begin(), std::min(name.size(), layout::NameLength),
                player.begin() + layout::PlayerIdWidth);
    return player;
}

BoxMember MakeBoxMember(const MemberPlan& plan, const PlayerBytes& player, std::uint32_t seed) {
    rules::NewMemberChoices choices;
    const std::uint32_t dvs = Mix(seed, 0xD5);
    // Four DVs of 0 to 15 from the low 16 bits, lowest four bits first: 0x4A3F gives 15, 3, 10, 4.
    choices.Dvs = {static_cast<int>(dvs & 15), static_cast<int>(dvs >> 4 & 15),
                   static_cast<int>(dvs >> 8 & 15), static_cast<int>(dvs >> 12 & 15)};
    choices.HeldItem = plan.HeldItem;
    const std::optional<MemberRecord> made =
        rules::NewMember(plan.Species, plan.Level, choices, TrainerOf(player));
    if (!made) {
        throw std::invalid_argument("no member of species " + std::to_string(plan.Species) +
                                    " at level " + std::to_string(plan.Level));
    }
    BoxMember member;
    // A box keeps just the leading BoxMonWidth bytes of the party form; what follows them is
    // dropped.
    std::copy_n(made->Mon.Bytes.begin(), BoxMonWidth, member.Mon.Bytes.begin());
    member.Mon.OtName = made->OtName;
    member.Mon.Nickname = made->Nickname;
    // The record keeps the real species, and the Egg flag marks it as an egg. The nickname is
    // filled before the letters are copied, as the reverse order would wipe them.
    if (plan.Egg) {
        member.Egg = true;
        member.Mon.Bytes[layout::mon::Happiness] = EggCycles;
        member.Mon.Nickname.fill(GameTextTerminator);
        std::copy(EggName.begin(), EggName.end(), member.Mon.Nickname.begin());
    }
    return member;
}

CartridgeImage MakeCartridge(const CartridgePlan& plan) {
    if (plan.Party.empty() || plan.Party.size() > layout::PartySize ||
        plan.CurrentBox >= cart::BoxCount) {
        throw std::invalid_argument("a party of 1 to 6 members and a box in use of 0 to 13");
    }
    CartridgeImage image{};
    // This must run before anything is placed, or it would overwrite it. Without Fill the image
    // stays all zero.
    if (plan.Fill) {
        std::mt19937 gen(plan.Seed);
        std::generate(image.begin(), image.end(), [&] { return static_cast<std::uint8_t>(gen()); });
    }
    Put(image, cart::PlayerIdOffset, plan.Player);
    image[cart::CurrentBoxOffset] = static_cast<std::uint8_t>(plan.CurrentBox);

    // The party: count, list and end byte; each member whole, with the stats
    // of its level, its OT name and nickname.
    image[cart::PartyCountOffset] = static_cast<std::uint8_t>(plan.Party.size());
    for (std::size_t k = 0; k < plan.Party.size(); ++k) {
        const MemberPlan& m = plan.Party[k];
        rules::NewMemberChoices choices;
        choices.HeldItem = m.HeldItem;
        // The same split into four DVs as in MakeBoxMember, but salted by party position.
        const std::uint32_t dvs = Mix(plan.Seed, 0x100 + static_cast<std::uint32_t>(k));
        choices.Dvs = {static_cast<int>(dvs & 15), static_cast<int>(dvs >> 4 & 15),
                       static_cast<int>(dvs >> 8 & 15), static_cast<int>(dvs >> 12 & 15)};
        const std::optional<MemberRecord> made =
            rules::NewMember(m.Species, m.Level, choices, TrainerOf(plan.Player));
        if (!made) {
            throw std::invalid_argument("no party member of species " + std::to_string(m.Species));
        }
        // An egg shows as such in the list, while its record is still made from the real species.
        image[cart::PartySpeciesOffset + k] = m.Egg ? layout::EggSpecies : m.Species;
        Put(image, cart::PartyOffset + k * layout::PartyMonWidth, made->Mon.Bytes);
        Put(image, cart::OtNamesOffset + k * layout::OtNameWidth, made->OtName);
        Put(image, cart::NicknamesOffset + k * layout::NicknameWidth, made->Nickname);
    }
    // With a full party of six this lands at index 6, so the list takes seven bytes.
    image[cart::PartySpeciesOffset + plan.Party.size()] = layout::ListEnd;

    // The boxes, each followed by the two bytes the game's erase leaves.
    for (std::size_t b = 0; b < cart::BoxCount; ++b) {
        const std::size_t at = cart::StoredBoxOffset(b);
        // Decoding what is already there carries the fill bytes through into the unused slots.
        const Box old = cart::DecodeBox(ImageView(image).subspan(at).first<cart::box::Width>());
        Put(image, at,
            cart::EncodeBox(MakeBox(old, plan.Boxes[b], plan.Player,
                                    Mix(plan.Seed, 0x200 + static_cast<std::uint32_t>(b)))));
        image[at + cart::box::Width] = layout::ListEnd;
        image[at + cart::box::Width + 1] = 0;
    }
    // Read back after the boxes are written, so without a LiveBox the live box matches its stored
    // copy. With one, the slots it leaves unused keep the stored box's bytes.
    const Box stored = cart::DecodeBox(
        ImageView(image).subspan(cart::StoredBoxOffset(plan.CurrentBox)).first<cart::box::Width>());
    const Box live =
        plan.LiveBox ? MakeBox(stored, *plan.LiveBox, plan.Player,
                               Mix(plan.Seed, 0x300 + static_cast<std::uint32_t>(plan.CurrentBox)))
                     : stored;
    Put(image, cart::LiveBoxOffset, cart::EncodeBox(live));

    // The check values, the backup copy of the save and both sums.
    image[cart::CheckValue1Offset] = cart::CheckValue1;
    image[cart::CheckValue2Offset] = cart::CheckValue2;
    image[cart::BackupCheckValue1Offset] = cart::CheckValue1;
    image[cart::BackupCheckValue2Offset] = cart::CheckValue2;
    // The copy takes the primary data as it stands, so party, boxes and player must be complete by
    // now.
    for (const cart::BackupPiece& piece : cart::BackupPieces) {
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(piece.Primary), piece.Width,
                    image.begin() + static_cast<std::ptrdiff_t>(piece.Backup));
    }
    // Last, because a later change to summed bytes would leave the sums stale.
    cart::SetChecksums(image);
    return image;
}

void EmbedCartridge(std::vector<std::uint8_t>& file, std::size_t offset,
                    const CartridgeImage& image) {
    // The file grows but doesn't shrink: bytes past the image stay. An empty file with offset 100
    // gets 100 zeros ahead of the image.
    if (file.size() < offset + image.size()) {
        file.resize(offset + image.size(), 0);
    }
    std::copy(image.begin(), image.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::vector<std::uint8_t> SavBytes(const CartridgeImage& image, std::size_t clockBytes,
                                   std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(image.begin(), image.end());
    std::mt19937 gen(seed);
    // With clockBytes 0 the result is the bare image.
    for (std::size_t i = 0; i < clockBytes; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(gen()));
    }
    return bytes;
}

CartridgePlan DemoPlan(const PlayerBytes& player, std::uint32_t seed) {
    CartridgePlan plan;
    plan.Player = player;
    plan.Seed = seed;
    std::mt19937 gen(seed);
    const auto any = [&] {
        // Species 1 to 251 and level 2 to 60. Braces evaluate left to right, so species is drawn
        // before level; each call uses two draws, and adding or moving one changes the random
        // members after it.
        return MemberPlan{static_cast<std::uint8_t>(1 + gen() % 251),
                          static_cast<int>(2 + gen() % 59), false, 0};
    };
    plan.Party = {{155, 14}, any()};
    plan.Boxes[0] = {any(), any(), {25, 12, false, 0}, any(), {172, 5, true, 0}};
    // Twenty is the most MakeBox accepts.
    for (int k = 0; k < 20; ++k) {
        plan.Boxes[1].push_back(any());
    }
    // Index 13 is the last box. CurrentBox, LiveBox and Fill keep their defaults.
    plan.Boxes[13] = {{249, 45}};
    return plan;
}

} // namespace velmora::fixture
