#include "app/memory_use.h"

#include <malloc.h>

void keepLargeBuffersForReuse() {
  // The layout of a line of 1,000,000 characters takes about 40 MiB in all; the markup of such a
  // line in UTF-16 takes more than 64 MiB and stays mapped on its own.
  constexpr int kMappedFrom = 64 * 1024 * 1024;
  ::mallopt(M_MMAP_THRESHOLD, kMappedFrom);
  ::mallopt(M_TRIM_THRESHOLD, 2 * kMappedFrom);
}

void returnFreeMemory() {
  ::malloc_trim(0);
}
