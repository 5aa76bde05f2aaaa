// Object: the base of game objects and components, with weak references that
// go null once the object is destroyed.
#pragma once

#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Object;
class GameObject;
class Transform;
class RefRemap;

namespace detail {
// Shared between an object and every Ref to it; outlives the object while Refs remain.
struct RefAnchor {
    Object* object;
    uint32_t count;
};
inline void retain(RefAnchor* a) {
    if (a) ++a->count;
}
inline void release(RefAnchor* a) {
    if (a && --a->count == 0) delete a;
}
}  // namespace detail

class Object {
public:
    Object();
    // A copy is a new object: it gets its own identity.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint64_t instanceId() const { return id; }

    // Destroys at the end of the current frame (or at once outside a frame).
    static void destroy(Object* obj);
    // Destroys now. Never call on an object whose hooks are running further up the stack.
    static void destroyImmediate(Object* obj);

    // Deep-copies a game object with its components and children into the active
    // scene, or under `parent`. References inside the copied hierarchy are remapped.
    static GameObject* instantiate(const GameObject* original, Transform* parent = nullptr);
    // The same, returning the copy's counterpart of `component`.
    template <class T>
    static T* instantiate(const T* component,
                          Transform* parent = nullptr) requires(!std::is_same_v<T, GameObject>);

    // True once destroy() has been called on it (it still exists until the frame ends).
    bool isDestroying() const { return destroying; }

    detail::RefAnchor* refAnchor() const { return anchor; }

protected:
    // instantiate() that also hands back the original-to-copy table.
    static GameObject* instantiateMapped(const GameObject* original, Transform* parent, RefRemap& map);

    // Cuts every Ref to this object; called when destruction begins.
    void detachRefs();

private:
    friend class GameObject;
    friend class Runtime;
    detail::RefAnchor* anchor;
    uint64_t id;
    bool destroying = false;
};

// Weak reference to an Object. Tests false and yields nullptr once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : a(obj ? obj->refAnchor() : nullptr) { detail::retain(a); }
    Ref(const Ref& o) : a(o.a) { detail::retain(a); }
    Ref(Ref&& o) noexcept : a(std::exchange(o.a, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    ~Ref() { detail::release(a); }

    Ref& operator=(const Ref& o) {
        if (a != o.a) {
            detail::retain(o.a);
            detail::release(a);
            a = o.a;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            detail::release(a);
            a = std::exchange(o.a, nullptr);
        }
        return *this;
    }
    Ref& operator=(T* obj) { return *this = Ref(obj); }
    Ref& operator=(std::nullptr_t) {
        detail::release(a);
        a = nullptr;
        return *this;
    }

    T* get() const { return a && a->object ? static_cast<T*>(a->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return a && a->object; }

    // Same target (both null counts as the same).
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Checked downcast; null when the object is of another type.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    detail::RefAnchor* a = nullptr;
};

// Maps objects of an original hierarchy to their copies during instantiate().
class RefRemap {
public:
    void add(const Object* original, Object* copy) { table[original] = copy; }
    Object* lookup(const Object* original) const {
        auto it = table.find(original);
        return it == table.end() ? nullptr : it->second;
    }

    // Points `ref` into the copy when it referred inside the original hierarchy.
    template <class T>
    void operator()(Ref<T>& ref) const {
        if (T* t = ref.get()) {
            if (Object* c = lookup(t)) ref = static_cast<T*>(c);
        }
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) const {
        for (auto& r : refs) (*this)(r);
    }

private:
    std::unordered_map<const Object*, Object*> table;
};

}  // namespace engine
