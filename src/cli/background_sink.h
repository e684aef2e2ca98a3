#pragma once

// Writes the output on a thread of its own, so that the kernel's copy of one batch into a file or
// a pipe goes on while the next batch is coloured: on a machine with two cores or more the copy,
// as long as the colouring for short lines, no longer adds to it.

#include <condition_variable>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "cli/byte_streams.h"

namespace tamrela::cli {

class BackgroundSink final : public ByteSink {
 public:
  // Starts a thread that runs `body` with `sink`, as std::thread does, and throws as it does when
  // none can start (std::system_error when there is no memory for its stack). Tests give one that
  // fails.
  using ThreadStart = std::thread (*)(void (*body)(BackgroundSink*), BackgroundSink* sink);
  // std::thread's own start.
  static std::thread StartThread(void (*body)(BackgroundSink*), BackgroundSink* sink);

  // Writes to `sink`, which is used by the writing thread alone until Drain() returns. When no
  // thread can be started, each batch is written to `sink` on the caller's thread instead, the
  // same bytes in the same order.
  explicit BackgroundSink(ByteSink& sink, ThreadStart start = StartThread);
  BackgroundSink(const BackgroundSink&) = delete;
  BackgroundSink& operator=(const BackgroundSink&) = delete;
  // Waits for the last write.
  ~BackgroundSink() override;

  // Copies the pieces and hands them to the thread once it has written the batch before;
  // returns false, taking nothing, once an earlier write has failed.
  bool Write(std::span<const iovec> pieces) override;
  // Waits until every batch handed on is written: whether all of them were.
  bool Drain() override;
  // Asked after a Write() or Drain() that returned false.
  std::string FailureReason() const override;
  bool ReaderGone() const override;

 private:
  void WriteBatches();

  ByteSink& sink_;
  std::string filling_;  // the main thread's: the batch being copied in
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string writing_;  // the thread's while `busy_`
  bool busy_ = false;
  bool failed_ = false;
  bool stopping_ = false;
  std::thread thread_;  // not joinable when none could start: the caller's thread writes
};

}  // namespace tamrela::cli
