// CanvasOrders: the sorting orders of every screen-space canvas of the game, lowest drawn
// first, in one list so that a new screen can be slotted in between.
#pragma once

namespace game {

struct CanvasOrders {
    // The HUD; its readouts sort on their own canvases just above it.
    static constexpr int kHud = 0;
    static constexpr int kHudReadouts = 2;
    // The world map's title bar.
    static constexpr int kMapTitle = 5;
    static constexpr int kStartScreen = 20;
    static constexpr int kMapHint = 20;
    // The coin flip sits above the start screen's title, below the revive and result windows;
    // its hint just above it.
    static constexpr int kCoinFlip = 25;
    static constexpr int kCoinFlipHint = 26;
    static constexpr int kRevive = 30;
    static constexpr int kResults = 40;
    static constexpr int kSettings = 50;
    static constexpr int kConsent = 60;
    // The start-up cover, over every screen of the game scene.
    static constexpr int kStartUpCover = 100;
    // Level and scene changes, over everything.
    static constexpr int kTransition = 1000;
};

}  // namespace game
