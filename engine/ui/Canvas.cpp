/*
 * Turns the enabled canvases into one back-to-front list of graphics, and lays out elements on the
 * same walk that collects them. graphicsInDrawOrder() sorts the canvases that sort on their own,
 * then Walk descends from each, carrying group state and the parent's rectangle down. onEnable()
 * and onDisable() maintain the registry it reads, so a disabled canvas never starts a walk.
 * Lookups of the root canvas and the scale climb the parents afresh on every call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/OrderedRegistry.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLookup.h"

namespace engine {

namespace {
OrderedRegistry<Canvas> enabledCanvases;
ProcessState::Registrar resetCanvases([] { enabledCanvases.clear(); });

struct GroupState {
    float alpha = 1.f;
    bool isInteractable = true;
    bool isBlockingRaycasts = true;

    // `g` must lie below the groups already folded into this state. Alpha 0.5 under a group of 0.5
    // gives 0.25; a group that ignores its parents starts over with its own values.
    GroupState under(const CanvasGroup& g) const {
        if (g.ignoreParentGroups()) return {g.alpha(), g.interactable(), g.blocksRaycasts()};
        return {alpha * g.alpha(), isInteractable && g.interactable(),
                isBlockingRaycasts && g.blocksRaycasts()};
    }
};

// The groups that apply at `from` and below, from the groups on it and above it.
GroupState groupsAt(const Transform* from) {
    std::vector<const CanvasGroup*> chain;
    for (const Transform* t = from; t; t = t->parent()) {
        bool isCut = false;
        for (const auto& c : t->gameObject()->components()) {
            if (UiLookup::kindOf(c.get()) != UiLookup::Kind::CanvasGroup) continue;
            auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!g->enabled()) continue;
            chain.push_back(g);
            isCut |= g->ignoreParentGroups();
        }
        // Checked after the whole object is scanned. Groups further up cannot matter, since
        // under() drops their state at the ignoring group.
        if (isCut) break;
    }
    // The chain runs from the innermost group outwards, so it is folded in reverse to apply outer
    // groups first.
    GroupState state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = state.under(**it);
    return state;
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Scene in load order (the persistent scene last), then sibling indices from the root down.
std::vector<int> hierarchyPath(const Transform* t) {
    // Built leaf first and reversed at the end: scene 0, root sibling 2, child 1 gives {0, 2, 1}.
    // A parent's path is a prefix of its child's and so compares lower.
    std::vector<int> path;
    for (const Transform* p = t; p; p = p->parent()) path.push_back(p->siblingIndex());
    Scene scene = t->gameObject()->scene();
    // One past the last index, so a scene not found in the list sorts after all the others.
    int sceneIndex = SceneManager::sceneCount();
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (SceneManager::sceneAt(i) == scene) sceneIndex = i;
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

struct Canvas::Walk {
    std::vector<CanvasGraphic>& out;

    // Lays each element out on the way down, so the whole subtree is current afterwards.
    void visit(GameObject* go, bool isTop, GroupState state, const Rect& parentRect) {
        if (!go->activeSelf()) return;
        Canvas* nested = nullptr;
        CanvasGroup* group = nullptr;
        Selectable* selectable = nullptr;
        RectTransform* rect = nullptr;
        // Marks where this object's own graphics begin, because its group, tint and rectangle are
        // known only once all components have been seen.
        size_t firstGraphic = out.size();
        for (const auto& c : go->components()) {
            Component* comp = c.get();
            switch (UiLookup::kindOf(comp)) {
                case UiLookup::Kind::Graphic: {
                    auto* g = static_cast<Graphic*>(comp);
                    if (g->enabled()) out.push_back({g, nullptr, g->color(), true});
                    break;
                }
                case UiLookup::Kind::Canvas:
                    nested = static_cast<Canvas*>(comp);
                    break;
                case UiLookup::Kind::CanvasGroup: {
                    auto* g = static_cast<CanvasGroup*>(comp);
                    if (g->enabled() && !group) group = g;
                    break;
                }
                case UiLookup::Kind::Selectable:
                    if (!selectable) selectable = static_cast<Selectable*>(comp);
                    break;
                case UiLookup::Kind::RectTransform:
                    if (!rect) rect = static_cast<RectTransform*>(comp);
                    break;
                case UiLookup::Kind::Other:
                    break;
            }
        }
        // A disabled nested canvas hides its content; one that sorts on its own is drawn by itself.
        if (!isTop && nested && (!nested->enabled() || nested->overrideSorting())) {
            // Drops this object's graphics already listed; returning skips its children too. The
            // top canvas is exempt, or an overriding canvas would drop itself from its own walk.
            out.resize(firstGraphic);
            return;
        }
        // `state` is a copy, so the change reaches the children but not the siblings. The tint
        // below needs the combined interactable flag.
        if (group) state = state.under(*group);
        Color tint = selectable ? selectable->tintWith(state.isInteractable) : Color::white();
        for (size_t i = firstGraphic; i < out.size(); ++i) {
            CanvasGraphic& item = out[i];
            item.color = multiply(item.color, tint);
            item.color.a *= state.alpha;
            item.rect = rect;
            item.isBlockingRaycasts = state.isBlockingRaycasts;
        }
        Transform* t = go->transform();
        Rect childRect;
        if (rect) {
            // The top canvas gets no real parent rectangle from the walk, so it works out its own.
            if (isTop) {
                rect->refresh();
            } else {
                rect->layoutWith(t->parent(), parentRect);
            }
            childRect = rect->currentRect;
        }
        // Children follow their parent's graphics in the list, and later siblings follow earlier
        // ones, which draws them on top.
        for (int i = 0; i < t->childCount(); ++i) visit(t->child(i)->gameObject(), false, state, childRect);
    }
};

std::vector<CanvasGraphic> Canvas::graphicsInDrawOrder() {
    struct SortRoot {
        Canvas* canvas;
        int order;
        std::vector<int> path;
    };
    // Paths are computed once per canvas here, not in each comparison of the sort.
    std::vector<SortRoot> roots;
    for (Canvas* c : enabledCanvases.list())
        if (c->isSortingRoot()) roots.push_back({c, c->order, hierarchyPath(c->transform())});
    std::stable_sort(roots.begin(), roots.end(), [](const SortRoot& a, const SortRoot& b) {
        return a.order != b.order ? a.order < b.order : a.path < b.path;
    });
    std::vector<CanvasGraphic> out;
    for (const SortRoot& r : roots) {
        Walk walk{out};
        // Starts from the groups above the canvas, because visit() applies the canvas's own group;
        // including it here would count its alpha twice.
        walk.visit(r.canvas->gameObject(), true, groupsAt(r.canvas->transform()->parent()), Rect{});
    }
    return out;
}

void Canvas::forceUpdateCanvases() {
    for (Canvas* c : enabledCanvases.list()) c->rectTransform()->refresh();
}

Canvas* Canvas::parentCanvas() const {
    // Searches from the parent so that the canvas does not find itself, which would keep
    // rootCanvas() looping forever.
    Transform* p = transform()->parent();
    return p ? UiLookup::findInParents<Canvas>(p->gameObject()) : nullptr;
}

bool Canvas::isRootCanvas() const {
    return parentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) c = p;
    return const_cast<Canvas*>(c);
}

// Uses the root's reference, so a nested canvas's own has no effect. With 1080 x 1920, a 1920 x
// 1080 window gives min(1.78, 0.5625) = 0.5625. A zero or negative side yields 1 and avoids the
// division.
float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    const Vec2 ref = root->reference;
    if (ref.x <= 0.f || ref.y <= 0.f) return 1.f;
    // The side that limits: on portrait phones (taller than the reference) this is the width,
    // on wide windows the height, so the reference area always fits whole.
    return std::min(float(Screen::width()) / ref.x, float(Screen::height()) / ref.y);
}

RectTransform* Canvas::rectTransform() const {
    GameObject* go = gameObject();
    if (auto* r = UiLookup::find<RectTransform>(go)) return r;
    // Despite being const, this can add a component to the object.
    return go->addComponent<RectTransform>();
}

void Canvas::awake() {
    rectTransform()->refresh();
}

void Canvas::onEnable() {
    enabledCanvases.add(this, registrySlot);
}
void Canvas::onDisable() {
    enabledCanvases.remove(this, registrySlot);
}

void Canvas::update() {
    // Only root canvases refresh every frame; nested ones are laid out when graphicsInDrawOrder()
    // walks them.
    if (isRootCanvas()) rectTransform()->refresh();
}

}  // namespace engine
