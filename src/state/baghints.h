// What the bag window points out about its blocks: a value its controls
// cannot show as it is, a pocket whose count and end byte disagree, a damaged
// list of Unown letters. Each hint is worded here, in the order the window
// lists them; the window only shows them.
#pragma once

#include "state/records.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// How the window names an item byte in a hint ("163-Light Ball").
using ItemNamer = std::function<std::string(std::uint8_t)>;

// The short name of machine index (0..56): "TM01" .. "TM50", "HM01" .. "HM07".
std::string MachineLabel(std::size_t index);

// Each machine whose quantity is above what the window's boxes take.
std::vector<std::string> TmHmHints(const TmHmQuantities& quantities);
// Coins above what the window takes, and Mom's savings above what an edit
// gives (they stay until changed).
std::vector<std::string> TrainerHints(std::uint32_t coins, std::uint32_t momSavings);
// A damaged list: a letter twice, a byte that is no letter, bytes after its end.
std::vector<std::string> UnownHints(const UnownLetters& letters);
// A count beyond the pocket, an end byte elsewhere than after the counted
// slots, and in the counted slots a quantity of 0 or above 99, or (balls) an
// id that is no ball.
std::vector<std::string> PocketHints(std::span<const std::uint8_t> pocket, bool balls,
                                     const ItemNamer& itemName);

} // namespace velmora
