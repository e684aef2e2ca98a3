// SecondReading on input that cannot be read again: the copy it reads the second time holds what
// the first reading read, whether it stayed in memory or moved to a temporary file part way.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/two_readings.h"

namespace tamrela::cli {
namespace {

// The copy read back a few bytes at a time, at every offset.
std::string ReadBack(const SecondReading& second, std::size_t size) {
  std::string back;
  char piece[3];
  for (std::size_t offset = 0;;) {
    const std::optional<std::size_t> count = second.ReadAt(offset, piece, sizeof piece);
    if (!count || *count == 0) break;
    back.append(piece, *count);
    offset += *count;
    if (back.size() > size) break;
  }
  return back;
}

TEST(SecondReadingTest, CopyReadsBackWhatWasRead) {
  struct Case {
    const char* name;
    std::size_t memoryBytes;
    std::size_t limit;
    bool kept;
    bool inMemory;
  };
  const std::string input = "first line\nsecond line, a little longer\nthird\n";
  const std::vector<Case> cases = {
      {"held in memory, read straight into it", 1000, 1000, true, true},
      {"moved to a temporary file part way", 10, 1000, true, false},
      {"straight to a temporary file", 0, 1000, true, false},
      {"longer than the limit", 10, 20, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream stream(input);
    StreamSource source(stream);
    SecondReading second = SecondReading::OfInput(source, c.memoryBytes);
    ASSERT_TRUE(second.copies());
    bool readFailed = false;
    EXPECT_EQ(second.KeepAll(c.limit, 4, readFailed), c.kept);
    EXPECT_FALSE(readFailed);
    EXPECT_EQ(second.notKept(), "");
    EXPECT_TRUE(second.Unchanged());
    if (!c.kept) continue;
    EXPECT_EQ(ReadBack(second, input.size()), input);
    EXPECT_EQ(second.TakeHeld().has_value(), c.inMemory);
  }
}

// A line's pieces, copied as they come, read back whole.
TEST(SecondReadingTest, LinePiecesGoToATemporaryFile) {
  std::istringstream stream;
  StreamSource source(stream);
  SecondReading second = SecondReading::OfLine(source, 0, false);
  ASSERT_TRUE(second.copies());
  std::string line;
  for (const char* piece : {"abc", "", "défg", "hi"}) {
    EXPECT_TRUE(second.Keep(piece));
    line += piece;
  }
  EXPECT_EQ(ReadBack(second, line.size()), line);
  EXPECT_FALSE(second.TakeHeld().has_value());
}

}  // namespace
}  // namespace tamrela::cli
