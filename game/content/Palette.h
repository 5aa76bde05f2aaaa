// Palette: the colours the game's builders share, so that a gold or a button blue is the same
// on every screen and in the world.
#pragma once

#include "engine/math/Math.h"

namespace game {

struct Palette {
    // Money, coins, the card backs' mark, the map's won hexes, the veterans' gear.
    static constexpr engine::Color gold = engine::Color::hex(0xf5c542);
    // Rims and letters on gold.
    static constexpr engine::Color goldDark = engine::Color::hex(0xb8862b);

    // Screens: text, panels and buttons.
    static constexpr engine::Color ink = engine::Color::hex(0x1b2340);
    static constexpr engine::Color inkText = engine::Color::hex(0x2b2d42);
    static constexpr engine::Color mutedText = engine::Color::hex(0x6c7591);
    static constexpr engine::Color paper = engine::Color::hex(0xfbf8f1);
    static constexpr engine::Color green = engine::Color::hex(0x2ec27e);
    static constexpr engine::Color orange = engine::Color::hex(0xff8c2e);
    static constexpr engine::Color red = engine::Color::hex(0xe5484d);
    static constexpr engine::Color blue = engine::Color::hex(0x3a86ff);
    static constexpr engine::Color violet = engine::Color::hex(0x9b6bff);
    static constexpr engine::Color track = engine::Color::hex(0xd9dce6);
    static constexpr engine::Color white = engine::Color::white();
    static constexpr engine::Color dim = engine::Color(0.f, 0.f, 0.f, 0.6f);
    static constexpr engine::Color glass = engine::Color(0.06f, 0.08f, 0.16f, 0.55f);
};

}  // namespace game
