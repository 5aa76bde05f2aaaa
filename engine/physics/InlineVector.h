// InlineVector: a list of small plain items that keeps its first N in place and goes
// to the heap only beyond them (internal to engine/physics). A body's parts are almost always
// one, and bodies come and go as objects are switched on and off.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>

namespace engine::detail {

template <class T, size_t N>
class InlineVector {
public:
    InlineVector() = default;
    InlineVector(const InlineVector&) = delete;
    InlineVector& operator=(const InlineVector&) = delete;

    T* data() { return heap ? heap.get() : inlineItems; }
    const T* data() const { return heap ? heap.get() : inlineItems; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* begin() { return data(); }
    T* end() { return data() + count; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + count; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    std::span<const T> items() const { return {data(), count}; }

    void push_back(const T& item) {
        if (count == capacity) grow();
        data()[count++] = item;
    }
    // Keeps the order of the rest.
    void erase(size_t i) {
        T* d = data();
        std::copy(d + i + 1, d + count, d + i);
        --count;
    }
    void clear() { count = 0; }

private:
    void grow() {
        auto bigger = std::make_unique<T[]>(capacity * 2);
        std::copy(data(), data() + count, bigger.get());
        heap = std::move(bigger);
        capacity *= 2;
    }

    T inlineItems[N];
    std::unique_ptr<T[]> heap;
    size_t count = 0;
    size_t capacity = N;
};

}  // namespace engine::detail
