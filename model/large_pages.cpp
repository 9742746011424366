#include "model/large_pages.h"
#include <cstdint>
#include <cstdlib>   // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define MOLVEX_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOLVEX_OWN_ALLOCATOR 1
#endif
#endif

void reserve_heap_in_large_pages()
{
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(MOLVEX_OWN_ALLOCATOR)
    constexpr size_t reserve = size_t(64) << 20;
    constexpr uintptr_t huge = uintptr_t(2) << 20;
    // Large blocks (the unpacked file text among them) come from the heap as
    // well, and the heap is neither given back nor grown in small steps.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, int(2 * reserve));
    mallopt(M_TOP_PAD, int(reserve));
    // A block larger than what the young heap has free makes it grow by the
    // whole reserve now; that fresh range is marked for huge pages.
    const uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
    void *block = std::malloc(size_t(1) << 20);
    if (!block)
        return;
    const uintptr_t start = (before + huge - 1) & ~(huge - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(huge - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);   // a hint: failure changes nothing
    std::free(block);
#endif
}
