// A list of listeners called in the order they were added. Listeners may be added or
// removed while the event is being raised; removed ones are not called any more.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for remove().
    int add(Listener listener) {
        int id = ++lastId;
        listeners.push_back({id, std::move(listener)});
        return id;
    }
    void remove(int id) {
        for (auto& l : listeners)
            if (l.id == id) l.id = 0;
        if (depth == 0) compact();
    }
    void clear() {
        for (auto& l : listeners) l.id = 0;
        if (depth == 0) compact();
    }
    bool empty() const {
        for (const auto& l : listeners)
            if (l.id != 0) return false;
        return true;
    }

    void raise(Args... args) {
        ++depth;
        size_t n = listeners.size();
        for (size_t i = 0; i < n && i < listeners.size(); ++i) {
            if (listeners[i].id == 0) continue;
            Listener copy = listeners[i].fn;  // the vector may grow while it runs
            copy(args...);
        }
        if (--depth == 0) compact();
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void compact() {
        std::erase_if(listeners, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> listeners;
    int lastId = 0;
    int depth = 0;
};

}  // namespace engine
