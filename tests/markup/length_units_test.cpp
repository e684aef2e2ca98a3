// A markup's length in each unit as the budget counts it, piece by piece while it is written and
// dropped, against the whole markup counted by a decoder of the test's own; and the budget in a
// unit other than bytes against the markup capped by hand.

#include "markup/writing/length_units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "markup/markup.h"
#include "markup/writing/size_budget.h"

namespace tamrela {
namespace {

// Code points and UTF-16 units of valid UTF-8, decoded whole.
std::size_t Decoded(std::string_view text, bool utf16) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    count += utf16 && length == 4 ? 2 : 1;
    at += length;
  }
  return count;
}

// Texts long enough that the counted markup is dropped many times, each drop at whatever byte
// the buffer reached, inside a character as often as not.
std::string RandomText(std::mt19937& random, std::size_t pieces) {
  static const std::vector<std::string> kPieces = {
      "a", " ", "é", "ж", "日本", "\U0001F600", "\U0001F44D\U0001F3FD", "<", "&", "\u00A7"};
  std::string text;
  for (std::size_t k = 0; k < pieces; ++k) text += kPieces[random() % kPieces.size()];
  return text;
}

TEST(LengthUnitsTest, MarkupIsCountedInEachUnitAsItsWholeDecodes) {
  std::mt19937 random(20270104);
  for (int round = 0; round < 20; ++round) {
    MarkupRequest request;
    request.mode = Mode::Gradient;
    request.stops = {StopColor(Rgb{255, 0, 0}), StopColor(Rgb{0, 0, 255})};
    request.text = RandomText(random, 200 + random() % 3000);
    const CheckedSettings settings = CheckSettings(request);
    SeededRandom draws(1);
    RunMaker maker;
    const auto runs = maker.Make(request.text, settings, draws);
    for (const FormatInfo& info : kFormats) {
      OutputFormat format;
      format.format = info.format;
      const std::string whole = WriteMarkup(runs, settings.style(), format);
      SCOPED_TRACE(info.name);
      EXPECT_EQ(MarkupSize(runs, settings.style(), format, LengthUnit::Bytes), whole.size());
      EXPECT_EQ(MarkupSize(runs, settings.style(), format, LengthUnit::CodePoints),
                Decoded(whole, false));
      EXPECT_EQ(MarkupSize(runs, settings.style(), format, LengthUnit::Utf16),
                Decoded(whole, true));
    }
  }
}

// In UTF-16 units each section sign is one, in bytes two: the same budget holds more colours,
// and the markup made fits it counted so.
TEST(LengthUnitsTest, ABudgetInUtf16UnitsFitsTheMarkupCountedSo) {
  MarkupRequest request;
  request.mode = Mode::Gradient;
  request.stops = {StopColor(Rgb{255, 0, 0}), StopColor(Rgb{0, 0, 255})};
  request.text = std::string(40, 'a');
  const CheckedSettings settings = CheckSettings(request);
  OutputFormat format;
  format.format = Format::SectionHex;
  SeededRandom bytesDraws(1);
  const std::string inBytes = MakeMarkupWithin(request.text, settings, format, 256, bytesDraws);
  SeededRandom unitsDraws(1);
  const std::string inUnits =
      MakeMarkupWithin(request.text, settings, format, 256, unitsDraws, LengthUnit::Utf16);
  EXPECT_LE(inBytes.size(), 256u);
  EXPECT_LE(Decoded(inUnits, true), 256u);
  EXPECT_GT(inUnits.size(), 256u);  // too long in bytes: the unit made room
  SeededRandom refusedDraws(1);
  try {
    MakeMarkupWithin(request.text, settings, format, 5, refusedDraws, LengthUnit::Utf16);
    ADD_FAILURE() << "5 units fit";
  } catch (const MarkupTooLong& e) {
    EXPECT_STREQ(e.what(), ("markup needs at least " + std::to_string(e.needed()) +
                            " UTF-16 units, more than 5")
                               .c_str());
    EXPECT_GT(e.needed(), 5u);
  }
}

}  // namespace
}  // namespace tamrela
