// The real program under a limit on its address space, from too little to load it up to plenty:
// at every limit it either writes its whole output and exits 0, or says that the memory ran out
// and exits 1, having written only whole batches of what it would have. It never ends by a signal
// (std::terminate's abort), however early the memory runs out: in setting up its streams, or when
// it cannot start the thread that writes its output, when it writes on the main thread instead.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/markup_tool.h"
#include "run_program.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;
using testing::RunProgram;
using testing::RunResult;
using ::testing::StartsWith;

// The shell's status when the dynamic loader cannot map the program's libraries: the program's own
// code never ran.
constexpr int kNotLoaded = 127;

// The lines `prefix`1, `prefix`2, ... up to `count`, as seq writes them without a prefix.
std::string Numbered(int count, const std::string& prefix = {}) {
  std::string lines;
  for (int k = 1; k <= count; ++k) lines += prefix + std::to_string(k) + "\n";
  return lines;
}

TEST(LowMemoryTest, EveryLimitEndsWithTheOutputOrAMessage) {
  if (tamrela::testing::kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under a limit on the address "
                    "space";
  }
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  const Case cases[] = {
      {{"--format", "ansi"}, Numbered(3000)},
      {{"--format", "html", "--mode", "4", "--seed", "7"}, Numbered(3000, "line number ")},
      {{"--format", "ansi", "--across-lines"}, Numbered(500)},
  };
  for (const Case& c : cases) {
    const RunResult full = RunProgram(c.args, c.input, {.pipe = true});
    ASSERT_EQ(full.status, kExitSuccess);
    int ran = 0;
    int lastStatus = -1;
    for (int megabytes = 20; megabytes <= 80; megabytes += 2) {
      SCOPED_TRACE(::testing::PrintToString(c.args) + " under " + std::to_string(megabytes) +
                   " MB");
      const RunResult result = RunProgram(
          c.args, c.input,
          {.pipe = true, .first = "ulimit -v " + std::to_string(megabytes * 1000000 / 1024)});
      if (result.status == kNotLoaded) {
        EXPECT_THAT(result.err, AnyOf(HasSubstr("error while loading shared libraries"),
                                      HasSubstr("cannot allocate TLS data structures")));
        continue;
      }
      ++ran;
      lastStatus = result.status;
      if (result.status == kExitSuccess) {
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(result.out == full.out) << "the output differs";
      } else {
        EXPECT_EQ(result.status, kExitLineFailed);
        EXPECT_THAT(result.err, StartsWith("tamrela-markup: "));
        EXPECT_THAT(result.err, HasSubstr("memory"));
        EXPECT_TRUE(full.out.starts_with(result.out)) << "the output is not a part of the whole";
      }
    }
    // The program ran under most of the limits, and the largest was plenty.
    EXPECT_GT(ran, 10);
    EXPECT_EQ(lastStatus, kExitSuccess);
  }
}

}  // namespace
}  // namespace tamrela::cli
