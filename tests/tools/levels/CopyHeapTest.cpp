// The heap of a forked copy: the parent's blocks are never written, the copy's own blocks behave as
// the C library's would (contents kept on growth, zeroed by calloc, aligned as asked, reused).
#include "tools/levels/CopyHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// By address, so that a block freed on purpose can be read again.
bool filledWith(std::uintptr_t block, std::size_t size, unsigned char value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != value) return false;
    return true;
}

// Runs in the forked child of the death test; the exit code names the first check that failed.
int copyChecks() {
    const std::size_t sizes[] = {1, 16, 24, 100, 1024, 1500, 70000, 3u << 20};
    std::vector<std::uintptr_t> parents;
    for (std::size_t size : sizes) {
        void* block = std::malloc(size);
        std::memset(block, 0xA5, size);
        parents.push_back(reinterpret_cast<std::uintptr_t>(block));
    }
    void* grown = std::malloc(40);
    std::memset(grown, 0x3C, 40);
    const volatile std::uintptr_t grownAddress = reinterpret_cast<std::uintptr_t>(grown);

    if (!CopyHeap::enter() || !CopyHeap::entered()) return 1;
    // The C library links a freed block into its lists through the block's first bytes; the copy
    // must leave its parent's pages as they are.
    for (std::size_t i = 0; i < parents.size(); ++i) {
        std::free(reinterpret_cast<void*>(parents[i]));
        if (!filledWith(parents[i], sizes[i], 0xA5)) return 2;
    }
    // A block of the parent's grows into one of the copy's, its contents kept.
    void* moved = std::realloc(grown, 5000);
    if (!moved || !filledWith(reinterpret_cast<std::uintptr_t>(moved), 40, 0x3C) || !filledWith(grownAddress, 40, 0x3C))
        return 3;

    const std::size_t before = CopyHeap::bytesMapped();
    for (std::size_t size : sizes) {
        void* block = std::malloc(size);
        if (!block || reinterpret_cast<std::uintptr_t>(block) % 16 != 0) return 4;
        std::memset(block, 0x5A, size);
        if (malloc_usable_size(block) < size) return 5;
        std::free(block);
        // The same size again takes the block just freed.
        if (size <= (2u << 20) && std::malloc(size) != block) return 6;
    }
    if (CopyHeap::bytesMapped() <= before) return 7;

    auto* zeros = static_cast<unsigned char*>(std::malloc(256));
    std::memset(zeros, 0xFF, 256);
    std::free(zeros);
    auto* cleared = static_cast<unsigned char*>(std::calloc(16, 16));
    if (cleared != zeros || !filledWith(reinterpret_cast<std::uintptr_t>(cleared), 256, 0)) return 8;

    void* small = std::malloc(24);
    std::memset(small, 0x11, 24);
    void* larger = std::realloc(small, 3000);
    if (!larger || !filledWith(reinterpret_cast<std::uintptr_t>(larger), 24, 0x11)) return 9;

    void* aligned = std::aligned_alloc(256, 1000);
    void* posix = nullptr;
    if (!aligned || reinterpret_cast<std::uintptr_t>(aligned) % 256 != 0) return 10;
    if (posix_memalign(&posix, 4096, 10) != 0 || reinterpret_cast<std::uintptr_t>(posix) % 4096 != 0) return 11;
    std::free(aligned);
    std::free(posix);

    std::string text;
    std::vector<std::string> words;
    for (int i = 0; i < 2000; ++i) {
        text += "copy ";
        words.push_back(text.substr(0, static_cast<std::size_t>(i % 50)));
    }
    if (text.size() != 10000 || words[1999].size() != 49) return 12;

    // Past the copy's reservation the C library's allocator takes over; the blocks are never
    // written whole, so they cost address space only.
    const std::size_t huge = std::size_t(600) << 20;
    auto* first = static_cast<char*>(std::malloc(huge));
    auto* second = static_cast<char*>(std::malloc(huge));
    if (!first || !second) return 13;
    first[huge - 1] = 1;
    second[huge - 1] = 2;
    if (first[huge - 1] != 1 || second[huge - 1] != 2) return 14;
    return 0;
}

TEST(CopyHeap, AForkedCopyLeavesItsParentsBlocksAloneAndAllocatesOnItsOwnPages) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps its own allocator";
#endif
    EXPECT_EXIT(::_exit(copyChecks()), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(CopyHeap::entered());
    EXPECT_EQ(CopyHeap::bytesMapped(), 0u);
}

}  // namespace
