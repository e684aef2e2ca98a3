#include "app/memory_use.h"

#include <malloc.h>

void returnLargeBuffersWhenFreed() {
  // Small enough for a line's layout of a few thousand characters, large enough that the many
  // small allocations of the widgets stay on the heap.
  constexpr int kMappedFrom = 256 * 1024;
  ::mallopt(M_MMAP_THRESHOLD, kMappedFrom);
}
