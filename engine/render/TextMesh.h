// TextMesh: a text label in the 3D scene, in the plane of its transform (reading along +x,
// lines stacked down -y, facing -z like a Quad), or turned to face the camera. Line height is
// characterSize x fontSize / 10 local units. Glyph metrics belong to the window backend's font,
// so nothing is measured here.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/OrderedRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class TextMesh : public Cloneable<TextMesh> {
public:
    TextMesh() { ticks = false; }

    // Every enabled text mesh of an active object, in the order they were enabled.
    static const std::vector<TextMesh*>& allTextMeshes();

    const std::string& text() const { return content; }
    void setText(std::string value) { content = std::move(value); }
    // Scales the whole text.
    float characterSize() const { return charSize; }
    void setCharacterSize(float size) { charSize = size; }
    int fontSize() const { return size; }
    void setFontSize(int value) { size = value; }
    Color color() const { return textColor; }
    void setColor(Color c) { textColor = c; }
    TextAnchor anchor() const { return textAnchor; }
    void setAnchor(TextAnchor a) { textAnchor = a; }
    TextAlignment alignment() const { return textAlignment; }
    void setAlignment(TextAlignment a) { textAlignment = a; }
    // Distance between baselines, in line heights.
    float lineSpacing() const { return spacing; }
    void setLineSpacing(float value) { spacing = value; }
    // A label floating over the scene: drawn upright in the plane of the screen of every camera
    // that sees it, at its position and scale (its own rotation is ignored), and over whatever
    // else that camera draws.
    bool isFacingCamera() const { return facingCamera; }
    void setIsFacingCamera(bool value) { facingCamera = value; }
    // A rim around the glyphs so the text reads over any background; the width is a share of
    // the line height (0 draws none; the font's distance field holds up to about 0.1).
    Color outlineColor() const { return rimColor; }
    void setOutlineColor(Color c) { rimColor = c; }
    float outlineWidth() const { return rimWidth; }
    void setOutlineWidth(float value) { rimWidth = value; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // Its place among the enabled ones.
    RegistrySlot registrySlot;
    std::string content;
    float charSize = 1.f;
    int size = 10;
    Color textColor = Color::white();
    TextAnchor textAnchor = TextAnchor::MiddleCenter;
    TextAlignment textAlignment = TextAlignment::Center;
    float spacing = 1.f;
    bool facingCamera = false;
    Color rimColor = Color::black();
    float rimWidth = 0.f;
};

}  // namespace engine
