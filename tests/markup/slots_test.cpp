#include "markup/slots.h"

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
  EXPECT_EQ(SlotSizes(10, 3), (std::vector<std::size_t>{5, 3, 2}));
  EXPECT_EQ(SlotSizes(6, 3), (std::vector<std::size_t>{2, 3, 1}));
  EXPECT_EQ(SlotSizes(10, 4), (std::vector<std::size_t>{3, 3, 2, 2}));
  EXPECT_EQ(SlotSizes(7, 2), (std::vector<std::size_t>{5, 2}));
  EXPECT_EQ(SlotSizes(10, 6), (std::vector<std::size_t>{2, 2, 1, 2, 2, 1}));
  EXPECT_EQ(SlotSizes(5, 5), (std::vector<std::size_t>{1, 1, 1, 1, 1}));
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
// with the hardware's own rounding for every character.
TEST(DistributeToSlotsTest, AgreesWithExtendedHardwareArithmetic) {
  if constexpr (std::numeric_limits<long double>::digits != 64) {
    GTEST_SKIP() << "long double is not extended precision here";
  } else {
    for (int slots = 1; slots <= 21; ++slots) {
      for (std::size_t length = 1; length <= 400; ++length) {
        const long double quotient = static_cast<long double>(slots) / length;
        const auto ratio = static_cast<double>(quotient);
        ASSERT_EQ(SlotRatio(slots, length), ratio);
        const std::vector<std::size_t> starts = DistributeToSlots(length, slots);
        int slot = 1;
        for (std::size_t i = 1; i <= length; ++i) {
          const long double product = static_cast<long double>(i) * ratio;
          auto expected = static_cast<long long>(std::nearbyint(product));
          if (expected == 0) expected = 1;
          while (starts[static_cast<std::size_t>(slot)] < i) ++slot;
          ASSERT_EQ(slot, expected) << slots << " slots, " << length << " characters, " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tamrela
