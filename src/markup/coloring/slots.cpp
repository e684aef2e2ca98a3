#include "markup/coloring/slots.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace tamrela {
namespace {

// The rule asks for the rounding of 80-bit extended arithmetic. It is done here exactly in
// integers, so every compiler and processor gives the same slots.
__extension__ typedef unsigned __int128 Uint128;

int BitWidth(Uint128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(x));
}

// significand * 2^exponent
struct Binary {
  Uint128 significand;
  int exponent;
};

// Rounds x * 2^exponent to `bits` significant bits, to nearest with ties to even. `sticky` says
// that nonzero bits lie below x's lowest bit, which breaks a tie upwards.
Binary RoundToBits(Uint128 x, int exponent, bool sticky, int bits) {
  const int width = BitWidth(x);
  if (width <= bits) return {x, exponent};
  const int drop = width - bits;
  Uint128 kept = x >> drop;
  const Uint128 rest = x & ((Uint128{1} << drop) - 1);
  const Uint128 half = Uint128{1} << (drop - 1);
  if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) ++kept;
  exponent += drop;
  if (BitWidth(kept) > bits) {
    kept >>= 1;
    ++exponent;
  }
  return {kept, exponent};
}

// Rounds x * 2^exponent to an integer, ties to even.
std::uint64_t RoundToInteger(Binary value) {
  if (value.exponent >= 0) return static_cast<std::uint64_t>(value.significand << value.exponent);
  const int drop = -value.exponent;
  if (drop > 100) return 0;  // far below one half
  const Uint128 whole = value.significand >> drop;
  const Uint128 rest = value.significand & ((Uint128{1} << drop) - 1);
  const Uint128 half = Uint128{1} << (drop - 1);
  const bool up = rest > half || (rest == half && (whole & 1) != 0);
  return static_cast<std::uint64_t>(whole + (up ? 1 : 0));
}

void CheckArguments(std::size_t length, int slotCount) {
  if (length == 0) throw std::invalid_argument("cannot distribute an empty text");
  if (slotCount < 1) throw std::invalid_argument("slot count must be at least 1");
}

// slotCount / length: the quotient rounded to a 64-bit significand, then stored as a double.
Binary StoredRatio(int slotCount, std::size_t length) {
  const auto divisor = static_cast<Uint128>(length);
  const int shift = 66 + BitWidth(divisor) - BitWidth(static_cast<Uint128>(slotCount));
  const Uint128 dividend = static_cast<Uint128>(slotCount) << shift;
  const Binary extended = RoundToBits(dividend / divisor, -shift, dividend % divisor != 0, 64);
  return RoundToBits(extended.significand, extended.exponent, false, 53);
}

// Rounds significand * 2^exponent to an integer, ties to even, for a negative exponent.
std::uint64_t RoundToInteger(std::uint64_t significand, int exponent) {
  const int drop = -exponent;
  if (drop > 64) return 0;  // below one half
  if (drop == 64) return significand > (std::uint64_t{1} << 63) ? 1 : 0;
  const std::uint64_t whole = significand >> drop;
  const std::uint64_t rest = significand & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  return whole + (rest > half || (rest == half && (whole & 1) != 0) ? 1 : 0);
}

int Slot(std::size_t position, const Binary& ratio, int slotCount) {
  std::uint64_t slot = 0;
  const auto significand = static_cast<std::uint64_t>(ratio.significand);  // 53 bits at most
  if (position < (std::size_t{1} << 11) && ratio.exponent < 0) {
    // The product has at most 64 bits, so it is exact in the extended format: nothing to round
    // but the final integer.
    slot = RoundToInteger(significand * position, ratio.exponent);
  } else {
    slot = RoundToInteger(
        RoundToBits(ratio.significand * static_cast<Uint128>(position), ratio.exponent, false, 64));
  }
  if (slot == 0) return 1;
  return slot > static_cast<std::uint64_t>(slotCount) ? slotCount : static_cast<int>(slot);
}

}  // namespace

double SlotRatio(int slotCount, std::size_t length) {
  CheckArguments(length, slotCount);
  const Binary ratio = StoredRatio(slotCount, length);
  return std::ldexp(static_cast<double>(static_cast<std::uint64_t>(ratio.significand)),
                    ratio.exponent);
}

int SlotOfCharacter(std::size_t position, std::size_t length, int slotCount) {
  CheckArguments(length, slotCount);
  return Slot(position, StoredRatio(slotCount, length), slotCount);
}

std::vector<std::size_t> DistributeToSlots(std::size_t length, int slotCount) {
  std::vector<std::size_t> starts;
  DistributeToSlots(length, slotCount, starts);
  return starts;
}

void DistributeToSlots(std::size_t length, int slotCount, std::vector<std::size_t>& starts) {
  CheckArguments(length, slotCount);
  starts.assign(static_cast<std::size_t>(slotCount) + 1, length);
  starts[0] = 0;
  if (static_cast<std::size_t>(slotCount) == length) {
    // The ratio is exactly 1 and character i goes to slot i: one character per slot.
    for (std::size_t slot = 1; slot < length; ++slot) starts[slot] = slot;
    return;
  }
  const Binary ratio = StoredRatio(slotCount, length);
  // The slot grows with the position, so each slot's first character is the first position whose
  // slot reaches it: estimated from the double ratio, then settled by the exact rule, so the cost
  // depends on the number of slots, not on the length of the text.
  const double approximate = std::ldexp(
      static_cast<double>(static_cast<std::uint64_t>(ratio.significand)), ratio.exponent);
  for (int slot = 2; slot <= slotCount; ++slot) {
    const std::size_t low = starts[static_cast<std::size_t>(slot) - 2] + 1;  // 1-based positions
    const double estimate = std::ceil((slot - 0.5) / approximate);
    std::size_t first = estimate < static_cast<double>(low) ? low
                        : estimate > static_cast<double>(length + 1)
                            ? length + 1
                            : static_cast<std::size_t>(estimate);
    while (first > low && Slot(first - 1, ratio, slotCount) >= slot) --first;
    while (first <= length && Slot(first, ratio, slotCount) < slot) ++first;
    starts[static_cast<std::size_t>(slot) - 1] = first - 1;
  }
}

}  // namespace tamrela
