#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
std::vector<Canvas*> enabledCanvases;
ProcessState::Registrar resetCanvases([] { enabledCanvases.clear(); });

struct GroupState {
    float alpha = 1.f;
    bool isInteractable = true;
    bool isBlockingRaycasts = true;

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
        for (CanvasGroup* g : t->gameObject()->getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            chain.push_back(g);
            isCut |= g->ignoreParentGroups();
        }
        if (isCut) break;
    }
    GroupState state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = state.under(**it);
    return state;
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Scene in load order (the persistent scene last), then sibling indices from the root down.
std::vector<int> hierarchyPath(const Transform* t) {
    std::vector<int> path;
    for (const Transform* p = t; p; p = p->parent()) path.push_back(p->siblingIndex());
    Scene scene = t->gameObject()->scene();
    int sceneIndex = SceneManager::sceneCount();
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (SceneManager::sceneAt(i) == scene) sceneIndex = i;
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}

void collect(GameObject* go, Canvas* sortCanvas, bool isTop, GroupState state,
             std::vector<CanvasGraphic>& out) {
    if (!go->activeSelf()) return;
    Canvas* nested = nullptr;
    CanvasGroup* group = nullptr;
    Selectable* selectable = nullptr;
    size_t firstGraphic = out.size();
    for (const auto& c : go->components()) {
        Component* comp = c.get();
        if (auto* g = dynamic_cast<Graphic*>(comp)) {
            if (g->enabled()) out.push_back({g, sortCanvas, 0, g->color(), true, true});
        } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
            nested = cv;
        } else if (auto* cg = dynamic_cast<CanvasGroup*>(comp)) {
            if (cg->enabled() && !group) group = cg;
        } else if (auto* s = dynamic_cast<Selectable*>(comp)) {
            if (!selectable) selectable = s;
        }
    }
    // A disabled nested canvas hides its content; one that sorts on its own is drawn by itself.
    if (!isTop && nested && (!nested->enabled() || nested->overrideSorting())) {
        out.resize(firstGraphic);
        return;
    }
    if (group) state = state.under(*group);
    Color tint = selectable ? selectable->currentTint() : Color::white();
    for (size_t i = firstGraphic; i < out.size(); ++i) {
        CanvasGraphic& item = out[i];
        item.sortingOrder = sortCanvas->renderOrder();
        item.color = multiply(item.color, tint);
        item.color.a *= state.alpha;
        item.isInteractable = state.isInteractable;
        item.isBlockingRaycasts = state.isBlockingRaycasts;
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        collect(t->child(i)->gameObject(), sortCanvas, false, state, out);
}
}  // namespace

const std::vector<Canvas*>& Canvas::allCanvases() {
    return enabledCanvases;
}

std::vector<CanvasGraphic> Canvas::graphicsInDrawOrder() {
    struct SortRoot {
        Canvas* canvas;
        int order;
        std::vector<int> path;
    };
    std::vector<SortRoot> roots;
    for (Canvas* c : enabledCanvases)
        if (c->isSortingRoot()) roots.push_back({c, c->order, hierarchyPath(c->transform())});
    std::stable_sort(roots.begin(), roots.end(), [](const SortRoot& a, const SortRoot& b) {
        return a.order != b.order ? a.order < b.order : a.path < b.path;
    });
    std::vector<CanvasGraphic> out;
    for (const SortRoot& r : roots) {
        GroupState above = groupsAt(r.canvas->transform()->parent());
        collect(r.canvas->gameObject(), r.canvas, true, above, out);
    }
    return out;
}

void Canvas::forceUpdateCanvases() {
    for (Canvas* c : enabledCanvases) c->rectTransform()->refresh();
}

Canvas* Canvas::parentCanvas() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->getComponentInParent<Canvas>(true) : nullptr;
}

bool Canvas::isRootCanvas() const {
    return parentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) c = p;
    return const_cast<Canvas*>(c);
}

int Canvas::renderOrder() const {
    const Canvas* c = this;
    while (!c->isOverridingSorting) {
        Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return c->order;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root->reference.x > 0.f ? float(Screen::width()) / root->reference.x : 1.f;
}

RectTransform* Canvas::rectTransform() const {
    GameObject* go = gameObject();
    if (auto* r = go->getComponent<RectTransform>()) return r;
    return go->addComponent<RectTransform>();
}

void Canvas::awake() {
    rectTransform()->refresh();
}

void Canvas::onEnable() {
    enabledCanvases.push_back(this);
}
void Canvas::onDisable() {
    std::erase(enabledCanvases, this);
}

void Canvas::update() {
    if (isRootCanvas()) rectTransform()->refresh();
}

}  // namespace engine
