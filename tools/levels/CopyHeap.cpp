// The copy's own heap, and the process's allocation functions that hand over to it once a forked copy
// has entered (before that, and in every other process, they are the C library's own).
#include "tools/levels/CopyHeap.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define GLEAMORA_COPY_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLEAMORA_COPY_HEAP 0
#endif
#endif
#ifndef GLEAMORA_COPY_HEAP
#define GLEAMORA_COPY_HEAP 1
#endif

#if GLEAMORA_COPY_HEAP

extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

// Address space only: a page costs something when the copy first writes to it.
constexpr std::size_t kReserved = std::size_t(1) << 30;
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSmallStep = 16, kSmallLimit = 1024;
constexpr int kSmallClasses = kSmallLimit / kSmallStep;  // 16, 32, ... 1024
constexpr int kLargeClasses = 11;                        // 2 KiB, 4 KiB, ... 2 MiB
constexpr int kClasses = kSmallClasses + kLargeClasses;
constexpr std::size_t kLargestClass = kSmallLimit << kLargeClasses;
// A block above the largest class, or aligned beyond 16 bytes, is never reused.
constexpr std::uint64_t kNoClass = ~std::uint64_t(0);
// Pages are mapped in this many at a time, ahead of use, in one call: a page first written costs a
// fault each, most of it the fault's own overhead.
constexpr std::size_t kPopulateStep = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Lives at the start of the copy's own pages, so that keeping it writes none of the parent's.
struct Heap {
    char* next;  // the first byte never handed out
    char* end;
    char* populated;  // the end of the pages mapped in ahead of use
    FreeBlock* free[kClasses];
};

// Null in the parent; written once, in the copy.
Heap* gHeap = nullptr;
char* gBegin = nullptr;

// Every block starts 16 bytes into its 16-byte aligned header: the class, then the usable size in
// the form the C library's malloc_usable_size reads for a block of its own (size + header, with the
// bit of a block mapped apart), so that the C library's answer for a copy's block is right too.
struct Header {
    std::uint64_t sizeClass;
    std::uint64_t sizeWord;
};
constexpr std::uint64_t kMappedBit = 2;

Header* headerOf(void* block) { return reinterpret_cast<Header*>(static_cast<char*>(block) - kHeader); }
std::size_t capacityOf(void* block) { return (headerOf(block)->sizeWord & ~std::uint64_t(7)) - kHeader; }

bool ours(const void* block) {
    const char* p = static_cast<const char*>(block);
    return gHeap && p >= gBegin && p < gHeap->end;
}

int classOf(std::size_t size, std::size_t& capacity) {
    if (size <= kSmallLimit) {
        capacity = size <= kSmallStep ? kSmallStep : (size + kSmallStep - 1) / kSmallStep * kSmallStep;
        return static_cast<int>(capacity / kSmallStep) - 1;
    }
    capacity = kSmallLimit * 2;
    int index = kSmallClasses;
    while (capacity < size) {
        capacity *= 2;
        ++index;
    }
    return index;
}

// Bytes from the unused end, placed so that the block is `alignment`-aligned; null when the
// reservation is spent.
void* carve(std::size_t capacity, std::size_t alignment, std::uint64_t sizeClass) {
    const auto start = reinterpret_cast<std::uintptr_t>(gHeap->next) + kHeader;
    const std::uintptr_t block = (start + alignment - 1) / alignment * alignment;
    const auto end = reinterpret_cast<std::uintptr_t>(gHeap->end);
    if (block > end || capacity > end - block) return nullptr;
    gHeap->next = reinterpret_cast<char*>(block + capacity);
    if (gHeap->next > gHeap->populated) {
        const std::size_t wanted = static_cast<std::size_t>(gHeap->next - gHeap->populated);
        const std::size_t length = (wanted + kPopulateStep - 1) / kPopulateStep * kPopulateStep;
        // A large block may never be written whole: its pages come as it is. Where the system
        // cannot populate ahead, the pages fault in one by one, as they would anyway.
        if (length == kPopulateStep && gHeap->populated + length <= gHeap->end)
            ::madvise(gHeap->populated, length, MADV_POPULATE_WRITE);
        gHeap->populated += length;
    }
    void* result = reinterpret_cast<void*>(block);
    *headerOf(result) = {sizeClass, (capacity + kHeader) | kMappedBit};
    return result;
}

void* copyMalloc(std::size_t size) {
    if (size > kReserved) return nullptr;
    if (size > kLargestClass) {
        const std::size_t capacity = (size + kSmallStep - 1) / kSmallStep * kSmallStep;
        return carve(capacity, kSmallStep, kNoClass);
    }
    std::size_t capacity = 0;
    const int index = classOf(size, capacity);
    if (FreeBlock* reused = gHeap->free[index]) {
        gHeap->free[index] = reused->next;
        return reused;
    }
    return carve(capacity, kSmallStep, static_cast<std::uint64_t>(index));
}

// A block of the parent's is left as it is: writing to it would copy its page.
void copyFree(void* block) {
    if (!block || !ours(block)) return;
    const std::uint64_t index = headerOf(block)->sizeClass;
    if (index == kNoClass) return;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = gHeap->free[index];
    gHeap->free[index] = freed;
}

// The C library's answer when the copy's reservation runs out: slower, never wrong.
void* fallBack(void* block, std::size_t size) { return block ? block : __libc_malloc(size); }

void* copyMemalign(std::size_t alignment, std::size_t size) {
    if (alignment <= kSmallStep) return fallBack(copyMalloc(size), size);
    const std::size_t capacity = (size + kSmallStep - 1) / kSmallStep * kSmallStep;
    void* block = size > kReserved ? nullptr : carve(capacity, alignment, kNoClass);
    return block ? block : __libc_memalign(alignment, size);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept { return gHeap ? fallBack(copyMalloc(size), size) : __libc_malloc(size); }

void free(void* block) noexcept {
    if (gHeap) copyFree(block);
    else __libc_free(block);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    if (!gHeap) return __libc_calloc(count, size);
    if (size && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    void* block = malloc(count * size);
    if (block) std::memset(block, 0, count * size);
    return block;
}

void* realloc(void* block, std::size_t size) noexcept {
    if (!gHeap) return __libc_realloc(block, size);
    if (!block) return malloc(size);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    const std::size_t old = ours(block) ? capacityOf(block) : malloc_usable_size(block);
    if (ours(block) && old >= size) return block;
    void* moved = malloc(size);
    if (!moved) return nullptr;
    std::memcpy(moved, block, old < size ? old : size);
    free(block);
    return moved;
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    return gHeap ? copyMemalign(alignment, size) : __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }

int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* block = memalign(alignment, size);
    if (!block) return ENOMEM;
    *result = block;
    return 0;
}

void* valloc(std::size_t size) noexcept { return memalign(4096, size); }

void* pvalloc(std::size_t size) noexcept { return memalign(4096, (size + 4095) / 4096 * 4096); }

}  // extern "C"

namespace CopyHeap {

bool enter() {
    if (gHeap) return true;
    void* pages = ::mmap(nullptr, kReserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pages == MAP_FAILED) return false;
    auto* heap = static_cast<Heap*>(pages);
    gBegin = static_cast<char*>(pages);
    heap->next = gBegin + sizeof(Heap);
    heap->end = gBegin + kReserved;
    heap->populated = gBegin;
    gHeap = heap;
    return true;
}

bool entered() { return gHeap != nullptr; }

std::size_t bytesMapped() { return gHeap ? static_cast<std::size_t>(gHeap->next - gBegin) : 0; }

}  // namespace CopyHeap

#else  // the address sanitizer's allocator stays in charge

namespace CopyHeap {
bool enter() { return false; }
bool entered() { return false; }
std::size_t bytesMapped() { return 0; }
}  // namespace CopyHeap

#endif
