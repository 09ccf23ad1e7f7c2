// Helpers shared by the edit rules of the pages and the member panel.
#pragma once

#include <cstdint>
#include <string>

class QLineEdit;

namespace velmora {

// The text of a box as the 8-bit codes that the core reads.
std::string BoxCodes(const QLineEdit* box);

// Runs the guard on a box: rewrites its text when its number lies above
// maximum or below 0. A box whose rule runs on every setting of its text runs
// that rule again, nested, on the rewritten text.
void GuardBox(QLineEdit* box, std::int32_t maximum);

// The numeric box rule up to the store: guard the box, read the number of its
// (possibly rewritten) text and round it half to even. The result lies within
// 0..maximum.
std::int64_t GuardedWhole(QLineEdit* box, std::int32_t maximum);

} // namespace velmora
