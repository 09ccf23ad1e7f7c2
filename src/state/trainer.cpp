/*
 * Turns the trainer's raw bytes into values and back, keeping no state of its own. Options and
 * Mom's mode come as a read and a write, where the write takes the old byte and replaces just the
 * bits it owns. The Unown functions work on the order that UnownOrder distils from the stored
 * list, and an edit changes that order and lays the whole list out again. The notices give the
 * player text, or an empty string when there is nothing to say.
 */
#include "state/trainer.h"

#include "codecs/codecs.h"

#include <algorithm>

namespace velmora::trainer {

namespace L = layout;

namespace {

// `bit` is a mask, not a bit number.
bool HasBit(std::uint8_t byte, std::uint8_t bit) {
    return (byte & bit) != 0;
}

bool IsLetter(std::uint8_t byte) {
    return byte >= 1 && byte <= L::UnownLetterCount;
}

// The list's bytes for an order of distinct letters: the letters, then 0.
UnownLetters UnownListOf(const std::vector<std::uint8_t>& order) {
    UnownLetters list{};
    list.fill(L::UnownListEnd);
    // The copy checks no bounds, so the order must fit the list; distinct letters in 1..26 do.
    std::copy(order.begin(), order.end(), list.begin());
    return list;
}

} // namespace

Battle BattleOf(std::uint8_t mode) {
    switch (mode) {
    case L::BattleModeNone:
        return Battle::None;
    case L::BattleModeWild:
        return Battle::Wild;
    case L::BattleModeTrainer:
        return Battle::Trainer;
    default:
        return Battle::Unknown;
    }
}

std::string BattleNotice(std::uint8_t mode) {
    std::string battle;
    switch (BattleOf(mode)) {
    case Battle::None:
        return {};
    case Battle::Wild:
        battle = "a wild battle";
        break;
    case Battle::Trainer:
        battle = "a trainer battle";
        break;
    case Battle::Unknown:
        battle = "a battle (battle mode " + std::to_string(mode) + ")";
        break;
    }
    return "This state was taken during " + battle +
           ". When the battle ends, the game copies the active member's level, status and HP "
           "from its battle copy over the party, so edits of those are lost.";
}

std::string PlayerIdHint(std::uint32_t loadedId, std::uint32_t id) {
    if (id == loadedId) {
        return {};
    }
    return "The game compares this ID with the one in the cartridge's save: with another ID, "
           "its next save asks \"There is another save file. Is it OK to overwrite?\", and Yes "
           "erases every PC box and the Hall of Fame.";
}

GameOptions ReadOptions(std::uint8_t options) {
    GameOptions read;
    switch (options & L::TextDelayMask) {
    case L::TextDelayFast:
        read.Speed = TextSpeed::Fast;
        break;
    case L::TextDelayMid:
        read.Speed = TextSpeed::Mid;
        break;
    case L::TextDelaySlow:
        read.Speed = TextSpeed::Slow;
        break;
    default:
        read.Speed = TextSpeed::Other;
        break;
    }
    // The stored bit means "off", so it is inverted here and again in WriteOptions.
    read.BattleScene = !HasBit(options, L::BattleSceneOffBit);
    read.BattleStyleSet = HasBit(options, L::BattleStyleSetBit);
    return read;
}

std::uint8_t WriteOptions(std::uint8_t options, const GameOptions& set) {
    // Starting from the stored delay is what lets Other keep an unusual value such as 7.
    std::uint8_t delay = options & L::TextDelayMask;
    switch (set.Speed) {
    case TextSpeed::Fast:
        delay = L::TextDelayFast;
        break;
    case TextSpeed::Mid:
        delay = L::TextDelayMid;
        break;
    case TextSpeed::Slow:
        delay = L::TextDelaySlow;
        break;
    case TextSpeed::Other:
        break;
    }
    // With 0xC3 and Fast, scene on and Shift: the delay gives 0xC1, clearing bit 7 gives 0x41, and
    // clearing bit 6 gives 0x01.
    auto out = static_cast<std::uint8_t>((options & ~L::TextDelayMask) | delay);
    out = WithBits(out, L::BattleSceneOffBit, !set.BattleScene);
    return WithBits(out, L::BattleStyleSetBit, set.BattleStyleSet);
}

int TextDelay(std::uint8_t options) {
    return options & L::TextDelayMask;
}

MomMode ReadMomMode(std::uint8_t mode) {
    return {HasBit(mode, L::MomSavingBit), HasBit(mode, L::MomArrangementBit)};
}

std::uint8_t WriteMomMode(std::uint8_t mode, const MomMode& set) {
    return WithBits(WithBits(mode, L::MomSavingBit, set.Saving), L::MomArrangementBit,
                    set.Arrangement);
}

void EndBoxName(BoxName& name) {
    const auto characters = name.begin() + L::BoxNameLength;
    if (std::find(name.begin(), characters, GameTextTerminator) == characters) {
        name[L::BoxNameLength] = GameTextTerminator;
    }
}

std::vector<std::uint8_t> UnownOrder(const UnownLetters& list) {
    std::vector<std::uint8_t> order;
    for (const std::uint8_t byte : list) {
        if (byte == L::UnownListEnd) {
            break;
        }
        // For {3, 30, 3, 1, 0, 5} this keeps 3 and 1: 30 is no letter, the second 3 is a repeat,
        // and 5 lies past the end.
        if (IsLetter(byte) && std::find(order.begin(), order.end(), byte) == order.end()) {
            order.push_back(byte);
        }
    }
    return order;
}

bool UnownDamaged(const UnownLetters& list) {
    // Rebuilds the list from its own order and compares: {3, 0, 5} comes back as {3, 0, 0}, so it
    // counts as damaged.
    return list != UnownListOf(UnownOrder(list));
}

bool HasUnownLetter(const UnownLetters& list, int letter) {
    const std::vector<std::uint8_t> order = UnownOrder(list);
    return std::find(order.begin(), order.end(), letter) != order.end();
}

void SetUnownLetter(UnownLetters& list, int letter, bool caught) {
    // The range check guards the cast below, which would turn 257 into 1. Returning early also
    // leaves a damaged list as it is when the letter needs no change.
    if (letter < 1 || letter > L::UnownLetterCount || HasUnownLetter(list, letter) == caught) {
        return;
    }
    std::vector<std::uint8_t> order = UnownOrder(list);
    if (caught) {
        order.push_back(static_cast<std::uint8_t>(letter));
    } else {
        order.erase(std::remove(order.begin(), order.end(), letter), order.end());
    }
    // Unticking 1 in {3, 1, 3, 0, 5} stores 3 and then zeros, so any edit also cleans up a damaged
    // list.
    list = UnownListOf(order);
}

std::string UnownOrderText(const UnownLetters& list) {
    std::string text;
    for (const std::uint8_t letter : UnownOrder(list)) {
        // UnownOrder yields only 1..26, so the result stays within A to Z.
        text += static_cast<char>('A' + letter - 1);
    }
    return text;
}

} // namespace velmora::trainer
