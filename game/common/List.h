// The game's growable array of (non-owned) pointers: grows by 8 slots when full, never shrinks.
#pragma once

/// A list of pointers in insertion order. Entries are not owned; removing one keeps the order of
/// the others. A capacity of 0 or less gives 8. Used for every list of pieces and the board's queues.
template <class T>
class List {
public:
    static constexpr int kGrowth = 8;

    explicit List(int capacity = kGrowth) : _capacity(capacity > 0 ? capacity : kGrowth) {
        _items = new T[_capacity]();
    }
    List(const List& other) : _capacity(other._capacity), _count(other._count) {
        _items = new T[_capacity]();
        for (int i = 0; i < _count; ++i) _items[i] = other._items[i];
    }
    List& operator=(const List& other) {
        if (this == &other) return *this;
        if (_capacity < other._count) {
            delete[] _items;
            _capacity = other._capacity;
            _items = new T[_capacity]();
        }
        _count = other._count;
        for (int i = 0; i < _count; ++i) _items[i] = other._items[i];
        for (int i = _count; i < _capacity; ++i) _items[i] = T();
        return *this;
    }
    ~List() { delete[] _items; }

    int count() const { return _count; }
    int capacity() const { return _capacity; }
    bool empty() const { return _count == 0; }

    /// Entry `index`; a value-initialised T (nullptr) outside 0..count-1.
    T get(int index) const { return index >= 0 && index < _count ? _items[index] : T(); }
    T operator[](int index) const { return get(index); }
    T first() const { return get(0); }
    T last() const { return get(_count - 1); }

    void add(T item) {
        if (_count == _capacity) grow();
        _items[_count++] = item;
    }
    /// Puts `item` at `index` (0..count), moving the later entries up by one; out of range does nothing.
    void insert(int index, T item) {
        if (index < 0 || index > _count) return;
        if (_count == _capacity) grow();
        for (int i = _count; i > index; --i) _items[i] = _items[i - 1];
        _items[index] = item;
        ++_count;
    }
    /// Removes entry `index`, moving the later entries down by one; out of range does nothing.
    void removeAt(int index) {
        if (index < 0 || index >= _count) return;
        for (int i = index; i + 1 < _count; ++i) _items[i] = _items[i + 1];
        _items[--_count] = T();
    }
    /// Removes the first entry equal to `item`; returns whether one was found.
    bool remove(T item) {
        int i = indexOf(item);
        removeAt(i);
        return i >= 0;
    }
    void set(int index, T item) {
        if (index >= 0 && index < _count) _items[index] = item;
    }
    int indexOf(T item) const {
        for (int i = 0; i < _count; ++i)
            if (_items[i] == item) return i;
        return -1;
    }
    bool contains(T item) const { return indexOf(item) >= 0; }
    /// Forgets every entry; the capacity stays.
    void clear() {
        for (int i = 0; i < _count; ++i) _items[i] = T();
        _count = 0;
    }

    T* begin() { return _items; }
    T* end() { return _items + _count; }
    const T* begin() const { return _items; }
    const T* end() const { return _items + _count; }

private:
    void grow() {
        int capacity = _capacity + kGrowth;
        T* items = new T[capacity]();
        for (int i = 0; i < _count; ++i) items[i] = _items[i];
        delete[] _items;
        _items = items;
        _capacity = capacity;
    }

    T* _items = nullptr;
    int _capacity = kGrowth;
    int _count = 0;
};
