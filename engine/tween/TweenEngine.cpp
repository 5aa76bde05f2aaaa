/*
 * Builds tweens, sequences and delayed calls, and forwards bulk operations to the module. The to()
 * overloads pack their end value into a Vec4 and share custom(), which fills a fresh record;
 * value() does the same but supplies the start itself. Creation asks for the module with
 * instance() and returns an empty handle when there is no runtime, while operations on existing
 * animations use existing() and report 0 or false without a module.
 */
#include "engine/tween/TweenEngine.h"

#include <type_traits>

#include "engine/tween/TweenModule.h"

namespace engine::tween {

using detail::Channel;
using detail::Kind;
using detail::TweenRecord;
using detail::ValueKind;

namespace {

template <class Get, class Set>
TweenRecord* custom(Object* target, Get&& getter, Set&& setter, ValueKind kind, const Vec4& endValue,
                    float duration) {
    TweenModule* m = TweenModule::instance();
    if (!m) return nullptr;
    TweenRecord& r = m->create(Kind::Tweener, target, duration);
    r.valueKind = kind;
    r.channel = Channel::Custom;
    r.getter = std::forward<Get>(getter);
    // A float setter has a field of its own in the record; setters for the other value types go
    // into `setter`. The choice is made at compile time from the argument's type.
    if constexpr (std::is_same_v<std::decay_t<Set>, std::function<void(float)>>)
        r.floatSetter = std::forward<Set>(setter);
    else
        r.setter = std::forward<Set>(setter);
    r.end = endValue;
    return &r;
}

// A null record, from a missing module, gives a default handle with serial 0, which find()
// rejects, so calls on it do nothing.
Tween handle(const TweenRecord* r) {
    return r ? Tween(TweenModule::handleOf(*r)) : Tween();
}

}  // namespace

Tween to(Object* target, std::function<float()> getter, std::function<void(float)> setter, float endValue,
         float duration) {
    return handle(custom(target, std::move(getter), std::move(setter), ValueKind::Linear,
                         Vec4(endValue, 0.f, 0.f, 0.f), duration));
}

Tween to(Object* target, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
         const Vec3& endValue, float duration) {
    return handle(custom(target, std::move(getter), std::move(setter), ValueKind::Linear, Vec4(endValue, 0.f),
                         duration));
}

Tween to(Object* target, std::function<Quat()> getter, std::function<void(const Quat&)> setter,
         const Quat& endValue, float duration) {
    return handle(custom(target, std::move(getter), std::move(setter), ValueKind::Slerp,
                         detail::toVec4(endValue), duration));
}

Tween to(Object* target, std::function<Color()> getter, std::function<void(const Color&)> setter,
         const Color& endValue, float duration) {
    return handle(
        custom(target, std::move(getter), std::move(setter), ValueKind::Linear, endValue.toVec4(), duration));
}

Tween value(Object* owner, float startValue, float endValue, float duration,
            std::function<void(float)> onValue) {
    TweenRecord* r = custom(owner, std::monostate{}, std::move(onValue), ValueKind::Linear,
                            Vec4(endValue, 0.f, 0.f, 0.f), duration);
    if (r) {
        // With start and change filled in and the capture flag set, startup() skips capture(), as
        // this tween has no getter to read from. From 2 to 5, change is 3.
        r->start = Vec4(startValue, 0.f, 0.f, 0.f);
        r->change = r->end - r->start;
        r->isValueCaptured = true;
    }
    return handle(r);
}

Sequence sequence() {
    TweenModule* m = TweenModule::instance();
    if (!m) return {};
    return Sequence(TweenModule::handleOf(m->create(Kind::Sequence)));
}

Tween delayedCall(Object* owner, float delay, std::function<void()> callback, bool ignoreTimeScale) {
    TweenModule* m = TweenModule::instance();
    if (!m) return {};
    // The wait is stored as the duration, not as a delay, so the callback runs from finish().
    // Adding setDelay(0.5) to a 1 s call makes it run after 1.5 s.
    TweenRecord& r = m->create(Kind::DelayedCall, owner, delay);
    r.action = std::move(callback);
    // Overrides the unscaled default that create() gives delayed calls.
    r.isIgnoringTimeScale = ignoreTimeScale;
    return Tween(TweenModule::handleOf(r));
}

int killById(std::string_view id, bool complete) {
    TweenModule* m = TweenModule::existing();
    return m ? m->killById(id, complete) : 0;
}

int killTarget(const Object* target, bool complete) {
    TweenModule* m = TweenModule::existing();
    return m ? m->killTarget(target, complete) : 0;
}

int killAll(bool complete) {
    TweenModule* m = TweenModule::existing();
    return m ? m->killAll(complete) : 0;
}

int completeById(std::string_view id, bool withCallbacks) {
    TweenModule* m = TweenModule::existing();
    return m ? m->completeById(id, withCallbacks) : 0;
}

int completeTarget(const Object* target, bool withCallbacks) {
    TweenModule* m = TweenModule::existing();
    return m ? m->completeTarget(target, withCallbacks) : 0;
}

int completeAll(bool withCallbacks) {
    TweenModule* m = TweenModule::existing();
    return m ? m->completeAll(withCallbacks) : 0;
}

int restartById(std::string_view id, bool includeDelay) {
    TweenModule* m = TweenModule::existing();
    return m ? m->restartById(id, includeDelay) : 0;
}

int restartTarget(const Object* target, bool includeDelay) {
    TweenModule* m = TweenModule::existing();
    return m ? m->restartTarget(target, includeDelay) : 0;
}

bool isTweening(const Object* target) {
    TweenModule* m = TweenModule::existing();
    return m && m->isTweening(target);
}

bool isTweening(std::string_view id) {
    TweenModule* m = TweenModule::existing();
    return m && m->isTweening(id);
}

void setCapacity(int tweens, int sequences) {
    // Uses instance(), not existing(), so the capacity can be set before the first animation is
    // made.
    if (TweenModule* m = TweenModule::instance()) m->setCapacity(tweens, sequences);
}

// Reaches tweeners created from now on: create() copies the default into the record, and gives
// sequences and delayed calls a linear ease.
void setDefaultEase(Ease ease) {
    if (TweenModule* m = TweenModule::instance()) m->setDefaultEase(ease);
}

}  // namespace engine::tween
