// Text: a UI label drawn in its rectangle. Glyph metrics belong to the window backend's
// font, so nothing is measured here; a line is about fontSize canvas units high.
#pragma once

#include <string>
#include <utility>

#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Cloneable<Text, Graphic> {
public:
    const std::string& text() const { return content; }
    void setText(std::string value) { content = std::move(value); }
    int fontSize() const { return size; }
    void setFontSize(int value) { size = value; }
    // Where the block sits in the rectangle, and how its lines align.
    TextAnchor alignment() const { return anchor; }
    void setAlignment(TextAnchor value) { anchor = value; }

private:
    std::string content;
    int size = 14;
    TextAnchor anchor = TextAnchor::UpperLeft;
};

}  // namespace engine
