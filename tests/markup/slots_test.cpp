// How characters are spread over slots: tables of slot sizes and worked roundings, and, where
// long double is extended precision, every character's slot against the processor's rounding.

#include "markup/coloring/slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tamrela {
namespace {

// Characters per slot.
std::vector<std::size_t> SlotSizes(std::size_t length, int slots) {
  const std::vector<std::size_t> starts = DistributeToSlots(length, slots);
  std::vector<std::size_t> sizes;
  for (std::size_t k = 1; k < starts.size(); ++k) sizes.push_back(starts[k] - starts[k - 1]);
  return sizes;
}

struct SlotCase {
  int slots;
  std::size_t length;
  std::size_t position;
  int slot;
};

TEST(DistributeToSlotsTest, RoundsLikeExtendedArithmetic) {
  const SlotCase cases[] = {
      {5, 30, 9, 1},   // ratio just below 1/6: the product stays below 1.5
      {19, 6, 3, 9},   // product just below 9.5
      {3, 10, 5, 1},   // ratio just below 0.3
      {19, 38, 1, 1},  // 0.5 rounds to 0, which becomes 1
      {19, 38, 3, 2},  // 1.5 rounds to 2
      {19, 38, 5, 2},  // 2.5 rounds to 2
      {19, 38, 7, 4},  // 3.5 rounds to 4
      {3, 6, 1, 1},    // 0.5 -> 0 -> 1
      {3, 6, 3, 2},    // 1.5 -> 2
      {3, 6, 5, 2},    // 2.5 -> 2
      {2, 6, 3, 1},    // 1.0 exactly
  };
  for (const SlotCase& c : cases) {
    EXPECT_EQ(SlotOfCharacter(c.position, c.length, c.slots), c.slot)
        << c.slots << " slots, " << c.length << " characters, character " << c.position;
  }
}

TEST(DistributeToSlotsTest, SlotSizes) {
  struct Case {
    std::size_t length;
    int slots;
    std::vector<std::size_t> sizes;
  };
  const Case cases[] = {
      {10, 3, {5, 3, 2}}, {6, 3, {2, 3, 1}},           {10, 4, {3, 3, 2, 2}},
      {7, 2, {5, 2}},     {10, 6, {2, 2, 1, 2, 2, 1}}, {5, 5, {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlotSizes(c.length, c.slots), c.sizes) << c.length << " over " << c.slots;
  }
}

// The slots (1-based) that receive characters, in character order.
std::vector<int> OccupiedSlots(std::size_t length, int slots) {
  const std::vector<std::size_t> starts = DistributeToSlots(length, slots);
  std::vector<int> occupied;
  for (std::size_t k = 1; k < starts.size(); ++k) {
    for (std::size_t c = starts[k - 1]; c < starts[k]; ++c) occupied.push_back(static_cast<int>(k));
  }
  return occupied;
}

// The nineteen slots of the spectrum mode, for texts shorter, as long as and longer than them.
TEST(DistributeToSlotsTest, SpectrumSlotsByLength) {
  std::vector<int> nineteen(19);
  for (int k = 0; k < 19; ++k) nineteen[static_cast<std::size_t>(k)] = k + 1;
  const std::pair<std::size_t, std::vector<int>> occupied[] = {
      {1, {19}},
      {2, {10, 19}},
      {6, {3, 6, 9, 13, 16, 19}},
      {11, {2, 3, 5, 7, 9, 10, 12, 14, 16, 17, 19}},
      {18, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {19, nineteen},
      {20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
  };
  for (const auto& [length, slots] : occupied) {
    EXPECT_EQ(OccupiedSlots(length, 19), slots) << length << " characters";
  }
  const std::pair<std::size_t, std::vector<std::size_t>> sizes[] = {
      {38, {2, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1}},
      {76, {5, 5, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5, 2}},
  };
  for (const auto& [length, perSlot] : sizes) {
    EXPECT_EQ(SlotSizes(length, 19), perSlot) << length << " characters";
  }
}

TEST(DistributeToSlotsTest, RatioIsStoredAsDouble) {
  EXPECT_EQ(SlotRatio(3, 10), 0.3);  // the double nearest 0.3, which lies below it
  EXPECT_LT(SlotRatio(3, 10), 0.3L);
  EXPECT_EQ(SlotRatio(19, 38), 0.5);
  EXPECT_EQ(SlotRatio(2, 6), 1.0 / 3.0);
}

TEST(DistributeToSlotsTest, RefusesEmptyTextAndNoSlots) {
  EXPECT_THROW(DistributeToSlots(0, 3), std::invalid_argument);
  EXPECT_THROW(DistributeToSlots(3, 0), std::invalid_argument);
}

TEST(DistributeToSlotsTest, StartsAreOrderedAndLastCharacterFillsLastSlot) {
  for (int slots : {1, 2, 3, 6, 10, 11, 19, 20, 21}) {
    for (std::size_t length : {1u, 2u, 3u, 7u, 19u, 38u, 100u, 1001u, 65537u}) {
      const std::vector<std::size_t> starts = DistributeToSlots(length, slots);
      ASSERT_EQ(starts.size(), static_cast<std::size_t>(slots) + 1);
      EXPECT_EQ(starts.front(), 0u);
      EXPECT_EQ(starts.back(), length);
      for (std::size_t k = 1; k < starts.size(); ++k) EXPECT_LE(starts[k - 1], starts[k]);
      EXPECT_EQ(SlotOfCharacter(length, length, slots), slots);
      if (static_cast<std::size_t>(slots) <= length) {
        for (std::size_t k = 1; k < starts.size(); ++k) EXPECT_LT(starts[k - 1], starts[k]);
      }
    }
  }
}

// Where long double has the 64-bit significand of extended precision, the integer rule must agree
// with the hardware's own rounding for every character: each character's slot from the slot
// starts, and from SlotOfCharacter, against the product rounded by the processor.
void ExpectHardwareSlots(std::size_t length, int slots) {
  const long double quotient = static_cast<long double>(slots) / static_cast<long double>(length);
  const auto ratio = static_cast<double>(quotient);
  ASSERT_EQ(SlotRatio(slots, length), ratio) << slots << " slots, " << length << " characters";
  const std::vector<std::size_t> starts = DistributeToSlots(length, slots);
  int slot = 1;
  for (std::size_t i = 1; i <= length; ++i) {
    const long double product = static_cast<long double>(i) * ratio;
    auto expected = static_cast<long long>(std::nearbyint(product));
    if (expected == 0) expected = 1;
    while (starts[static_cast<std::size_t>(slot)] < i) ++slot;
    ASSERT_EQ(slot, expected) << slots << " slots, " << length << " characters, " << i;
  }
  // Around the position where the product outgrows 64 bits and the arithmetic changes.
  for (std::size_t i = 2040; i <= std::min<std::size_t>(length, 2056); ++i) {
    const long double product = static_cast<long double>(i) * ratio;
    const auto expected = std::max(1LL, static_cast<long long>(std::nearbyint(product)));
    ASSERT_EQ(SlotOfCharacter(i, length, slots), expected) << slots << " slots, " << length;
  }
}

TEST(DistributeToSlotsTest, AgreesWithExtendedHardwareArithmetic) {
  if constexpr (std::numeric_limits<long double>::digits != 64) {
    GTEST_SKIP() << "long double is not extended precision here";
  } else {
    for (int slots = 1; slots <= 21; ++slots) {
      for (std::size_t length = 1; length <= 400; ++length) ExpectHardwareSlots(length, slots);
    }
    // Texts past 2048 characters, where a product of ratio and position no longer fits in 64
    // bits, up to past a million.
    for (const int slots : {2, 3, 6, 7, 10, 19, 20}) {
      for (const std::size_t length :
           {2047u, 2048u, 2049u, 2057u, 3000u, 4095u, 65'537u, 100'003u, 1'048'583u}) {
        ExpectHardwareSlots(length, slots);
      }
    }
  }
}

}  // namespace
}  // namespace tamrela
