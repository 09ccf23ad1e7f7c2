// The bag window's hints: each one's condition and wording.
#include "state/baghints.h"

#include "state/bag.h"
#include "state/layout.h"
#include "state/trainer.h"

namespace velmora {

namespace {

namespace L = layout;
using std::to_string;

// Takes a number of slots, not an index, so 3 reads "after slot 3" in the numbering from 1 that
// the slot hints use. Zero has no slot to stand after and gets its own wording.
std::string EndPlace(std::size_t count) {
    return count == 0 ? "before slot 1" : "after slot " + to_string(count);
}

} // namespace

std::string MachineLabel(std::size_t index) {
    const bool tm = index < L::TmCount;
    // Numbering starts again at 1 for the HMs: index 8 gives TM09, and index 50, the first past
    // the TMs, gives HM01.
    const std::size_t number = tm ? index + 1 : index - L::TmCount + 1;
    return (tm ? "TM" : "HM") + std::string(number < 10 ? "0" : "") + to_string(number);
}

std::vector<std::string> TmHmHints(const TmHmQuantities& quantities) {
    std::vector<std::string> hints;
    const std::string most = to_string(L::TmHmQuantityMaximum);
    for (std::size_t k = 0; k < quantities.size(); ++k) {
        // A quantity equal to the maximum is shown as it is and gives no hint. The index also
        // picks the label, so the quantities must be in MachineLabel's order.
        if (quantities[k] > L::TmHmQuantityMaximum) {
            hints.push_back(MachineLabel(k) + ": the file holds " + to_string(quantities[k]) +
                            ", above " + most + " (shown as " + most + ").");
        }
    }
    return hints;
}

std::vector<std::string> TrainerHints(std::uint32_t coins, std::uint32_t momSavings) {
    std::vector<std::string> hints;
    // The two amounts are checked independently, so the result holds up to two hints, coins first.
    if (coins > static_cast<std::uint32_t>(L::CoinsMaximum)) {
        const std::string most = to_string(L::CoinsMaximum);
        hints.push_back("The file holds " + to_string(coins) + " coins, above " + most +
                        " (shown as " + most + ").");
    }
    if (momSavings > static_cast<std::uint32_t>(L::MomSavingsMaximum)) {
        const std::string most = to_string(L::MomSavingsMaximum);
        hints.push_back("Mom's savings in the file are " + to_string(momSavings) + ", above " +
                        most +
                        "; they stay so unless you change them, and a change keeps them "
                        "within " +
                        most + ".");
    }
    return hints;
}

std::vector<std::string> UnownHints(const UnownLetters& letters) {
    // One hint covers every kind of damage, since UnownDamaged only answers yes or no.
    if (!trainer::UnownDamaged(letters)) {
        return {};
    }
    return {"The file's list is damaged (a letter twice, a byte that is no letter, or bytes "
            "after its end). It stays so until you tick or untick a letter, which writes the "
            "order shown."};
}

std::vector<std::string> PocketHints(std::span<const std::uint8_t> pocket, bool balls,
                                     const ItemNamer& itemName) {
    const bag::PocketReading reading = bag::ReadPocket(pocket);
    const std::size_t capacity = bag::PocketCapacity(pocket);
    std::vector<std::string> hints;
    // Uses the raw count byte, because reading.Count is already limited to the capacity and could
    // never exceed it.
    if (reading.StoredCount > capacity) {
        hints.push_back("The count byte says " + to_string(reading.StoredCount) +
                        ", but the pocket holds " + to_string(capacity) + " slots; " +
                        to_string(capacity) + " are shown.");
    }
    // An empty EndAfter compares unequal to any count, so a missing end byte also gives a hint.
    // With the end after slot 3 and a count of 5, the text names both places. The limited count is
    // used here: a 12-slot pocket with count byte 200 and its end after slot 12 gets the count
    // hint alone.
    if (reading.EndAfter != reading.Count) {
        const std::string where = reading.EndAfter
                                      ? "The end byte (255) stands " + EndPlace(*reading.EndAfter)
                                      : std::string("No end byte (255) follows the slots");
        hints.push_back(where + ", but the count is " + to_string(reading.Count) +
                        "; saving a change here puts it " + EndPlace(reading.Count) + ".");
    }
    const std::string most = to_string(L::QuantityMaximum);
    // The count decides which slots are checked, even where an end byte stands earlier; leftovers
    // past the count give no hints.
    for (std::size_t k = 0; k < reading.Count; ++k) {
        const ItemSlot slot = bag::PocketSlot(pocket, k);
        const std::string at = "Slot " + to_string(k + 1) + ": ";
        // Separate from the quantity check, so one slot can give two hints. The namer is called
        // only here, so it must be callable when balls is true.
        if (balls && !bag::IsBall(slot.Item)) {
            hints.push_back(at + itemName(slot.Item) + " is not a ball.");
        }
        if (slot.Quantity == 0) {
            hints.push_back(at + "the quantity is 0.");
        } else if (slot.Quantity > L::QuantityMaximum) {
            hints.push_back(at + "the file holds a quantity of " + to_string(slot.Quantity) +
                            ", above " + most + " (shown as " + most + ").");
        }
    }
    return hints;
}

} // namespace velmora
