/*
 * Stores a material's named floats and colours in two vectors of name and value pairs, searched
 * from the front. Setters overwrite a matching entry or append a new one, so a name occurs at most
 * once in each vector, and getters return a default without adding anything.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

namespace {
// V is deduced as const or not, so getters receive a const iterator and setters one they can write
// through.
template <class V>
auto findProp(V& list, std::string_view property) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == property; });
}
}  // namespace

Material::Material(MaterialKind kind, Color color, std::string name)
    : materialKind(kind), materialName(std::move(name)) {
    // Nothing removes entries, so "_Color" is present from here on.
    colorProps.emplace_back("_Color", color);
}

std::shared_ptr<Material> Material::create(MaterialKind kind, Color color, std::string name) {
    return std::make_shared<Material>(kind, color, std::move(name));
}

bool Material::hasProperty(std::string_view property) const {
    return findProp(floatProps, property) != floatProps.end() ||
           findProp(colorProps, property) != colorProps.end();
}

float Material::getFloat(std::string_view property) const {
    auto it = findProp(floatProps, property);
    return it == floatProps.end() ? 0.f : it->second;
}

void Material::setFloat(std::string_view property, float value) {
    auto it = findProp(floatProps, property);
    if (it == floatProps.end()) {
        floatProps.emplace_back(std::string(property), value);
    } else {
        it->second = value;
    }
}

Color Material::getColor(std::string_view property) const {
    auto it = findProp(colorProps, property);
    return it == colorProps.end() ? Color::clear() : it->second;
}

void Material::setColor(std::string_view property, Color value) {
    auto it = findProp(colorProps, property);
    if (it == colorProps.end()) {
        colorProps.emplace_back(std::string(property), value);
    } else {
        it->second = value;
    }
}

}  // namespace engine
