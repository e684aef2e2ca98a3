#pragma once

// Input held whole in memory, for input that cannot be read twice.

#include <cstddef>
#include <optional>
#include <string_view>

#include "cli/byte_streams.h"

namespace tamrela::cli {

// Bytes held whole in memory, as --across-lines holds input it cannot read twice.
class HeldBytes {
 public:
  HeldBytes() = default;
  HeldBytes(HeldBytes&& other) noexcept;
  HeldBytes& operator=(HeldBytes&& other) noexcept;
  ~HeldBytes();

  // Reads all of `source`, a block at a time. Nothing when it holds more than `limit` bytes, in
  // which case no more than a block past the limit is read, or when a read failed (`readFailed`
  // says which). Throws std::bad_alloc when the memory is not there.
  static std::optional<HeldBytes> ReadAll(ByteSource& source, std::size_t limit,
                                          std::size_t blockBytes, bool& readFailed);

  // Appends `bytes`, the room growing as ReadAll() grows it. Throws std::bad_alloc when the
  // memory is not there.
  void Append(std::string_view bytes);

  std::size_t size() const { return size_; }
  std::string_view bytes() const { return {data_, size_}; }

 private:
  friend class LineReader;
  bool Reserve(std::size_t bytes);

  // In pages of their own, which grow without being copied: the kernel moves them.
  char* data_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace tamrela::cli
