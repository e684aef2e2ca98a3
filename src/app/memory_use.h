#pragma once

// How the window's heap treats the large buffers long lines take: kept for reuse while the user
// types, handed back to the system once the window is idle.

// A long line in a line edit is laid out anew at every key: its characters' properties, glyphs
// and advances take buffers of megabytes, made and freed each time. The C library hands buffers
// above a size (its mapping threshold) to the system when they are freed and maps fresh pages,
// which the kernel zeroes, for the next ones: at 100,000 characters each key faulted in 10 MB.
// With the threshold above any layout's buffers and the heap's automatic trimming above it too,
// the next key takes the same memory again from the heap. Only buffers larger than a long
// transform's markup are still mapped on their own.
// Call once at start-up, before the first large allocation.
void keepLargeBuffersForReuse();

// Hands the free pages of the heap back to the system, the middle of the heap included. A long
// transform frees tens of megabytes of markup and page bytes; called once the window is idle
// after it, so that the window does not keep them. The next keys take what they need anew once.
void returnFreeMemory();
