#pragma once

// A transform of a long text makes and frees buffers of tens of megabytes: the markup in UTF-8
// and UTF-16, the page's bytes, the glyphs of the input and output lines' layouts. By default the
// C library raises the size from which it maps such buffers on their own each time one is freed,
// so after one long transform the next buffers of that size come from the heap and, once freed,
// stay with the process: the window kept a third more memory than it needed. With the size fixed,
// every large buffer goes back to the system as soon as it is freed.
// Call once at start-up, before the first large allocation.
void returnLargeBuffersWhenFreed();
