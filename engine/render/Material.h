// Material: how a surface is shaded. Shared data held through shared_ptr: every renderer
// that shares a material sees its changes; Renderer::material() gives a renderer its own copy.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// The shader family the renderer picks. Lit: hemisphere ambient, the directional light and
// fog; Unlit: the colour as it is; Glow: additive, pulsing by "_BlendOffset" and "_SpeedMul";
// Sky: the background of cameras that clear to the skybox.
enum class MaterialKind { Lit, Unlit, Glow, Sky };

class Material {
public:
    explicit Material(MaterialKind kind = MaterialKind::Lit, Color color = Color::white(),
                      std::string name = {});

    static std::shared_ptr<Material> create(MaterialKind kind = MaterialKind::Lit,
                                            Color color = Color::white(), std::string name = {});
    // A new material with the same kind, name and properties.
    std::shared_ptr<Material> copy() const { return std::make_shared<Material>(*this); }

    MaterialKind kind() const { return materialKind; }
    const std::string& name() const { return materialName; }
    void setName(std::string value) { materialName = std::move(value); }

    // The main colour, property "_Color".
    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }

    bool hasProperty(std::string_view property) const;
    // 0 when the material has no such float.
    float getFloat(std::string_view property) const;
    void setFloat(std::string_view property, float value);
    // Transparent black when the material has no such colour.
    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, Color value);

private:
    MaterialKind materialKind;
    std::string materialName;
    std::vector<std::pair<std::string, float>> floatProps;
    std::vector<std::pair<std::string, Color>> colorProps;
};

}  // namespace engine
