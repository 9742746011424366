#pragma once
// Opening a large board touches tens of megabytes of fresh memory; with the
// ordinary 4 KiB pages the kernel faults each one in, and that costs more than
// reading the file. This asks for the process heap to be grown in one large
// piece that the kernel may back with huge pages, so a big design is built in
// a few thousand faults instead of tens of thousands.
//
// Call once at the very start of main, before the first large allocation.
// Where the C library or the kernel offers no such thing, or under the
// address sanitizer (which has its own allocator), it does nothing.
void reserve_heap_in_large_pages();
