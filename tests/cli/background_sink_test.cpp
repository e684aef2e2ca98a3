// The sink that writes on a thread of its own: the tool's whole output through it is what the
// sink beneath it would have been given, whatever the buffer sizes (long text stretches come from
// input buffers that are reused as soon as a write returns); a failed write ends the run with
// nothing written after it, as it does without the thread. When no thread can be started, the
// same holds of the batches written on the caller's thread.

#include "cli/background_sink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "stream_support.h"

namespace tamrela::cli::testing {
namespace {

// The tool run from `input`, handed out in pieces, into `sink`; the exit status.
int RunInto(const std::vector<std::string>& args, const std::string& input,
            const Buffering& buffering, ByteSink& sink, std::string& err) {
  ChoppedSource source(input, 1 + input.size() / 7, 3);
  return RunParsed(args, source, sink, err, buffering);
}

// Fails as std::thread does in a process with no memory left for another thread's stack.
std::thread NoThread(void (*)(BackgroundSink*), BackgroundSink*) {
  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

struct Start {
  const char* name;
  BackgroundSink::ThreadStart start;
};
const Start kStarts[] = {{"own thread", BackgroundSink::StartThread}, {"no thread", NoThread}};

TEST(BackgroundSinkTest, ToolOutputIsWhatTheSinkBeneathWouldGet) {
  std::uint32_t seed = 40;
  for (const Buffering& buffering : kBufferings) {
    for (const char* mode : {"2", "4", "gradient"}) {
      for (const Start& start : kStarts) {
        ++seed;
        SCOPED_TRACE(std::string("mode ") + mode + ", block " +
                     std::to_string(buffering.blockBytes) + ", " + start.name);
        std::string input;
        for (const std::string& line : RandomLines(seed, 60)) input += line + "\n";
        const std::vector<std::string> args = {"--mode", mode, "--seed", std::to_string(seed)};

        RecordingSink direct;
        std::string directErr;
        const int directStatus = RunInto(args, input, buffering, direct, directErr);
        RecordingSink beneath;
        std::string err;
        int status = 0;
        {
          BackgroundSink background(beneath, start.start);
          status = RunInto(args, input, buffering, background, err);
        }
        EXPECT_EQ(status, directStatus);
        EXPECT_EQ(err, directErr);
        ExpectSameBytes(beneath.bytes, direct.bytes);
      }
    }
  }
}

TEST(BackgroundSinkTest, FailedWriteEndsTheRunWithNothingWrittenAfterIt) {
  for (const std::size_t room : {std::size_t{0}, std::size_t{1000}, std::size_t{3} << 20}) {
    for (const Buffering& buffering : {kBufferings[0], kBufferings[3]}) {
      for (const Start& start : kStarts) {
        SCOPED_TRACE(std::to_string(room) + " bytes of room, block " +
                     std::to_string(buffering.blockBytes) + ", " + start.name);
        EndlessSource source("ABCDEFGHIJ\n");
        RecordingSink beneath(room);
        std::string err;
        int status = 0;
        {
          BackgroundSink background(beneath, start.start);
          status = RunParsed({"--mode", "4"}, source, background, err, buffering);
        }
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err, "tamrela-markup: cannot write standard output: No space left on device\n");
        EXPECT_EQ(beneath.writesAfterFailure, 0);
        EXPECT_EQ(beneath.bytes.size(), room);
      }
    }
  }
}

// The pieces are copied when they are taken: their bytes may change as soon as Write returns.
TEST(BackgroundSinkTest, PiecesAreTakenAsTheyAreWhenWritten) {
  RecordingSink beneath;
  std::string expected;
  {
    BackgroundSink background(beneath);
    EXPECT_TRUE(background.Drain());
    char bytes[64];
    for (int k = 0; k < 2000; ++k) {
      std::memset(bytes, 'a' + k % 26, sizeof bytes);
      const iovec pieces[] = {{bytes, 1 + static_cast<std::size_t>(k) % 63}, {bytes + 63, 1}};
      ASSERT_TRUE(background.Write(pieces));
      expected.append(bytes, 1 + static_cast<std::size_t>(k) % 63).append(1, bytes[63]);
    }
    // The last batch is written when the sink is destroyed, drained or not.
  }
  ExpectSameBytes(beneath.bytes, expected);
}

TEST(BackgroundSinkTest, DrainTellsOfAFailedWrite) {
  RecordingSink beneath(5);
  BackgroundSink background(beneath);
  const std::string bytes = "0123456789";
  const iovec piece{const_cast<char*>(bytes.data()), bytes.size()};
  EXPECT_TRUE(background.Write({&piece, 1}));  // taken; written later
  EXPECT_FALSE(background.Drain());
  EXPECT_FALSE(background.Write({&piece, 1}));
  EXPECT_EQ(background.FailureReason(), "No space left on device");
  EXPECT_EQ(beneath.bytes, "01234");
  EXPECT_EQ(beneath.writesAfterFailure, 0);
}

}  // namespace
}  // namespace tamrela::cli::testing
