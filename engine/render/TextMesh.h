// TextMesh: a text label in the 3D scene, in the plane of its transform (reading along +x,
// lines stacked down -y, facing -z like a Quad). Line height is characterSize x fontSize / 10
// local units. Glyph metrics belong to the window backend's font, so nothing is measured here.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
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

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::string content;
    float charSize = 1.f;
    int size = 10;
    Color textColor = Color::white();
    TextAnchor textAnchor = TextAnchor::MiddleCenter;
    TextAlignment textAlignment = TextAlignment::Center;
    float spacing = 1.f;
};

}  // namespace engine
