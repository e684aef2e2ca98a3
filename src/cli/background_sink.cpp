#include "cli/background_sink.h"

#include <exception>

namespace tamrela::cli {

BackgroundSink::BackgroundSink(ByteSink& sink, ThreadStart start) : sink_(sink) {
  // Started once every member stands. A process short of memory (or of leave to start threads)
  // still writes its output, only without the copy going on alongside the colouring.
  try {
    thread_ = start([](BackgroundSink* self) { self->WriteBatches(); }, this);
  } catch (const std::exception&) {
    // std::system_error, or std::bad_alloc for the thread's state: thread_ stays empty.
  }
}

std::thread BackgroundSink::StartThread(void (*body)(BackgroundSink*), BackgroundSink* sink) {
  return std::thread(body, sink);
}

BackgroundSink::~BackgroundSink() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool BackgroundSink::Write(std::span<const iovec> pieces) {
  if (!thread_.joinable()) {
    if (failed_) return false;
    failed_ = !sink_.Write(pieces);
    return !failed_;
  }
  filling_.clear();
  for (const iovec& piece : pieces) {
    filling_.append(static_cast<const char*>(piece.iov_base), piece.iov_len);
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_ || failed_; });
  if (failed_) return false;
  writing_.swap(filling_);
  busy_ = true;
  lock.unlock();
  changed_.notify_all();
  return true;
}

bool BackgroundSink::Drain() {
  if (!thread_.joinable()) return !failed_;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  return !failed_;
}

std::string BackgroundSink::FailureReason() const {
  return sink_.FailureReason();
}

bool BackgroundSink::ReaderGone() const {
  return sink_.ReaderGone();
}

// Writes each batch as it is handed on; after a failed write, nothing more.
void BackgroundSink::WriteBatches() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    if (!busy_) return;
    lock.unlock();
    const iovec piece{writing_.data(), writing_.size()};
    const bool written = sink_.Write(std::span(&piece, 1));
    lock.lock();
    failed_ = !written;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace tamrela::cli
