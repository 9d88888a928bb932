// Reference counting and the per-frame autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>
#include <new>

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_REF_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define ENGINE_REF_POOL 0
#endif
#endif
#ifndef ENGINE_REF_POOL
#define ENGINE_REF_POOL 1
#endif

namespace {

#if ENGINE_REF_POOL
// Sizes are rounded up to the grain; larger objects use the heap directly.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargestPooled = 2048;

struct FreeBlock {
    FreeBlock* next;
};

// One set of lists per thread, so no lock is needed: a block freed on another thread than the
// one that made it simply joins that thread's list.
thread_local FreeBlock* t_freeBlocks[kLargestPooled / kGrain];

std::size_t sizeClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

bool g_poolStopped = false;
#endif

}  // namespace

void* Ref::operator new(std::size_t size) {
#if ENGINE_REF_POOL
    const std::size_t sizeClass = sizeClassOf(size);
    if (sizeClass == 0 || sizeClass > kLargestPooled / kGrain || g_poolStopped) return ::operator new(size);
    FreeBlock*& head = t_freeBlocks[sizeClass - 1];
    if (FreeBlock* block = head) {
        head = block->next;
        return block;
    }
    return ::operator new(sizeClass * kGrain);
#else
    return ::operator new(size);
#endif
}

void Ref::operator delete(void* memory, std::size_t size) {
    if (!memory) return;
#if ENGINE_REF_POOL
    const std::size_t sizeClass = sizeClassOf(size);
    if (sizeClass == 0 || sizeClass > kLargestPooled / kGrain || g_poolStopped) {
        ::operator delete(memory);
        return;
    }
    auto* block = static_cast<FreeBlock*>(memory);
    FreeBlock*& head = t_freeBlocks[sizeClass - 1];
    block->next = head;
    head = block;
#else
    (void)size;
    ::operator delete(memory);
#endif
}

void Ref::stopPooling() {
#if ENGINE_REF_POOL
    g_poolStopped = true;
#endif
}

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    // Releasing may free objects whose destructors autorelease others; those land in the
    // fresh vector and wait for the next clear.
    std::vector<Ref*> objects;
    objects.swap(_objects);
    for (Ref* object : objects) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
