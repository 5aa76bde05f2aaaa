/*
 * Tracks whether a renderer's material is shared or its own, and copies a shared one the first
 * time material() asks for it.
 */
#include "engine/render/Renderer.h"

namespace engine {

Renderer::Renderer(const Renderer& o) : Behaviour(o), shared(o.shared) {}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    shared = std::move(m);
    isOwnMaterial = false;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (!isOwnMaterial) {
        std::shared_ptr<Material> own = shared ? shared->copy() : Material::create();
        own->setName(own->name() + " (Instance)");
        shared = std::move(own);
        isOwnMaterial = true;
    }
    return shared;
}

void Renderer::setMaterial(std::shared_ptr<Material> m) {
    shared = std::move(m);
    // Null counts as not owned, so the next material() call creates one.
    isOwnMaterial = shared != nullptr;
}

}  // namespace engine
