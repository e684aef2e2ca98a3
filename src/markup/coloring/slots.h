#pragma once

// How the characters of a text are spread over slots, the spectrum's and each gradient piece's.

#include <cstddef>
#include <vector>

namespace tamrela {

// Where each slot starts when `length` characters are spread over `slotCount` slots: slotCount + 1
// character positions (0-based), slot s (1-based) holding the characters from starts[s - 1] up to
// starts[s]. Character i (1-based) goes to slot round(i * ratio), ties to even, 0 taken as 1, where
// the ratio slotCount / length is formed with a 64-bit significand, stored as a double, and the
// product is formed with a 64-bit significand again. Needs length >= 1 and slotCount >= 1.
std::vector<std::size_t> DistributeToSlots(std::size_t length, int slotCount);
// The same into `starts`, whose memory is reused.
void DistributeToSlots(std::size_t length, int slotCount, std::vector<std::size_t>& starts);

// The slot (1-based) of character `position` (1-based) under the rule above.
int SlotOfCharacter(std::size_t position, std::size_t length, int slotCount);

// The ratio slotCount / length as the rule stores it.
double SlotRatio(int slotCount, std::size_t length);

}  // namespace tamrela
