#include "cli/held_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace tamrela::cli {

HeldBytes::HeldBytes(HeldBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      size_(std::exchange(other.size_, 0)) {}

HeldBytes& HeldBytes::operator=(HeldBytes&& other) noexcept {
  if (this != &other) {
    this->~HeldBytes();
    new (this) HeldBytes(std::move(other));
  }
  return *this;
}

HeldBytes::~HeldBytes() {
  if (data_ != nullptr) ::munmap(data_, capacity_);
}

// Room for `bytes` in all. Pages of their own are moved by the kernel when they grow, never
// copied, so that holding input never takes twice its size, as a growing heap buffer would while
// it is copied.
bool HeldBytes::Reserve(std::size_t bytes) {
  if (bytes <= capacity_) return true;
  const long page = ::sysconf(_SC_PAGESIZE);
  const std::size_t pageBytes = page > 0 ? static_cast<std::size_t>(page) : 4096;
  const std::size_t wanted = (bytes + pageBytes - 1) / pageBytes * pageBytes;
  void* grown = data_ == nullptr ? ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                 : ::mremap(data_, capacity_, wanted, MREMAP_MAYMOVE);
  if (grown == MAP_FAILED) return false;
  data_ = static_cast<char*>(grown);
  capacity_ = wanted;
  return true;
}

void HeldBytes::Append(std::string_view bytes) {
  if (bytes.empty()) return;
  if (size_ + bytes.size() > capacity_ && !Reserve(std::max(size_ + bytes.size(), 2 * capacity_))) {
    throw std::bad_alloc();
  }
  std::memcpy(data_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

std::optional<HeldBytes> HeldBytes::ReadAll(ByteSource& source, std::size_t limit,
                                            std::size_t blockBytes, bool& readFailed) {
  HeldBytes held;
  blockBytes = std::max<std::size_t>(blockBytes, 1);
  // The room doubles up to the limit and a block, so that it is moved a few times at most.
  const std::size_t most =
      std::min(limit, std::numeric_limits<std::size_t>::max() / 4) + blockBytes;
  for (;;) {
    if (held.capacity_ - held.size_ < blockBytes &&
        !held.Reserve(std::min(std::max(held.size_ + blockBytes, 2 * held.capacity_), most))) {
      throw std::bad_alloc();
    }
    const std::size_t room = std::min(held.capacity_, most) - held.size_;
    const std::optional<std::size_t> count = source.Read(held.data_ + held.size_, room);
    if (!count) {
      readFailed = true;
      return std::nullopt;
    }
    held.size_ += *count;
    if (held.size_ > limit) return std::nullopt;
    if (*count == 0) return held;
  }
}

}  // namespace tamrela::cli
