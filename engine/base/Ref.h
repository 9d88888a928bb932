// Intrusive reference counting, the ownership model of every engine object.
//
// An object starts with one reference, owned by whoever called `new`. `create()` functions hand
// that reference to the autorelease pool, which drops it at the end of the frame: an object that
// nobody retained by then is freed. A parent retains its children; a member that keeps an object
// holds a RefPtr.
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Objects of the engine come and go by the thousand a second (a sprite, a move, a call-back
    /// for every piece that dies), mostly in a few sizes: a freed one's memory is kept, per size,
    /// for the next of that size. Sanitizer builds use the plain heap, to see every object's end.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);
    /// From here on, every object of the process comes from the plain heap and goes back to it, and
    /// the memory the pool keeps is never written to again. For a forked copy of a process: the
    /// pool's blocks lie all over its parent's pages, and the copy would pay a page copy for each
    /// block it took or gave back. One-way, for the process's whole single-threaded life.
    static void stopPooling();

    // Inline: every RefPtr of a frame loop retains and releases, so a call each would cost more
    // than the counting itself.
    void retain() {
        assert(_referenceCount > 0 && "retain on a freed object");
        ++_referenceCount;
    }
    /// Drops one reference; the object is deleted when the last one goes.
    void release() {
        assert(_referenceCount > 0 && "release on a freed object");
        if (--_referenceCount == 0) delete this;
    }
    /// Hands one reference to the current autorelease pool, released when the frame ends.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

    /// Set by the scheduler and the action manager when they first keep something for this
    /// object as a target, and never cleared: until then a node has nothing of its own to look
    /// up in them when it pauses, resumes, cleans up or dies.
    enum EngineMark : unsigned char { kScheduledMark = 1, kActionsMark = 2 };
    void addEngineMark(EngineMark mark) { _engineMarks = static_cast<unsigned char>(_engineMarks | mark); }
    bool hasEngineMark(EngineMark mark) const { return (_engineMarks & mark) != 0; }

protected:
    Ref() = default;

private:
    unsigned int _referenceCount = 1;
    unsigned char _engineMarks = 0;
};

/// The pool drained by the director at the end of every frame (and by tests when they like).
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    /// Releases every pooled reference. Objects autoreleased while clearing wait for the next clear.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

/// A counted reference held by a member or a local: retains on copy, releases on reset/destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : _ptr(object) { if (_ptr) _ptr->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& other) : RefPtr(other._ptr) {}
    RefPtr(RefPtr&& other) noexcept : _ptr(other._ptr) { other._ptr = nullptr; }
    ~RefPtr() { reset(); }

    /// Takes over a reference the caller already holds (a spawned piece, a pooled label) without
    /// retaining again: the RefPtr now owns it and drops it on reset or destruction.
    static RefPtr adopt(T* object) {
        RefPtr held;
        held._ptr = object;
        return held;
    }

    RefPtr& operator=(T* object) {
        if (object) object->retain();
        reset();
        _ptr = object;
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other._ptr; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            reset();
            _ptr = other._ptr;
            other._ptr = nullptr;
        }
        return *this;
    }

    void reset() {
        T* old = _ptr;
        _ptr = nullptr;
        if (old) old->release();
    }
    T* get() const { return _ptr; }
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    explicit operator bool() const { return _ptr != nullptr; }
    bool operator==(const T* other) const { return _ptr == other; }
    bool operator!=(const T* other) const { return _ptr != other; }

private:
    T* _ptr = nullptr;
};

/// Autoreleases a freshly built object, or deletes it and returns null when its init failed.
template <class T>
T* autoreleasedIf(T* object, bool initialised) {
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// `new T(args...)`, `init()`, then autorelease; nullptr (and nothing leaked) when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    return autoreleasedIf(object, object->init());
}

}  // namespace engine

/// Declares `static T* create()` for a class whose `bool init()` sets it up.
#define ENGINE_CREATE_FUNC(T) \
    static T* create() { return ::engine::createAutoreleased<T>(); }
