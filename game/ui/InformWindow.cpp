/*
 * Keeps a static registry of banners, filled in awake() and emptied in onDestroy(), through which
 * ShowInformByID finds a banner and plays its animation. The registry is two parallel lists, so
 * entries must be added and erased in pairs at the same index.
 */
#include "game/ui/InformWindow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/tween/TweenEngine.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetRegistry([] {
    InformWindow::currentInformWindows.clear();
    InformWindow::currentInformIDs.clear();
});
}  // namespace

void InformWindow::awake() {
    if (activationID.empty()) return;
    auto& ids = currentInformIDs;
    // The first banner with an id keeps it. A later one, like one without an id, returns before it
    // is hidden and cannot be reached by id.
    if (std::find(ids.begin(), ids.end(), activationID) != ids.end()) return;
    currentInformWindows.emplace_back(this);
    ids.push_back(activationID);
    registered = true;
    gameObject()->setActive(false);
}

void InformWindow::onDestroy() {
    // Only the banner's own entry goes: a duplicate that never registered leaves the
    // registered banner of its id alone.
    if (!registered) return;
    registered = false;
    for (size_t i = 0; i < currentInformWindows.size(); ++i) {
        // Matched by instance, not by id, and the same index is erased from both lists to keep
        // them aligned.
        if (currentInformWindows[i].get() != this) continue;
        currentInformWindows.erase(currentInformWindows.begin() + std::ptrdiff_t(i));
        currentInformIDs.erase(currentInformIDs.begin() + std::ptrdiff_t(i));
        return;
    }
}

void InformWindow::ShowInformByID(const std::string& activationID) {
    for (size_t i = 0; i < currentInformIDs.size(); ++i) {
        if (currentInformIDs[i] != activationID) continue;
        if (InformWindow* w = currentInformWindows[i].get()) w->show();
        return;
    }
}

void InformWindow::show() {
    if (isShowing) return;
    isShowing = true;
    gameObject()->setActive(true);
    engine::Transform* t = transform();
    const engine::Vec3 s = t->localScale();
    // Starts wide and flat around the authored scale: from (1, 1, 1) it begins at (2.5, 0.1, 1).
    t->setLocalScale({s.x * 2.5f, s.y * 0.1f, s.z});
    namespace tw = engine::tween;
    // Width settles at 0.4 s and height at 0.5 s; the hold lasts until 1.5 s, and the squash ends
    // at 1.75 s.
    tw::sequence()
        .insert(0.f, tw::scaleX(t, s.x, 0.4f).setEase(tw::Ease::OutBack))
        .insert(0.f, tw::scaleY(t, s.y, 0.5f).setEase(tw::Ease::OutBack))
        .appendInterval(1.f)
        .append(tw::scale(t, engine::Vec3(s.x * 1.8f, s.y * 0.1f, s.z), 0.25f).setEase(tw::Ease::InBack))
        .setTarget(this)
        .onComplete([this, s] {
            // The squash leaves the transform at 1.8 times the width and a tenth of the height, so
            // the authored scale is put back.
            transform()->setLocalScale(s);
            gameObject()->setActive(false);
        });
}

}  // namespace game
