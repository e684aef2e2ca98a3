#include "cli/background_sink.h"

namespace tamrela::cli {

BackgroundSink::BackgroundSink(ByteSink& sink) : sink_(sink), thread_([this] { WriteBatches(); }) {}

BackgroundSink::~BackgroundSink() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool BackgroundSink::Write(std::span<const iovec> pieces) {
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
