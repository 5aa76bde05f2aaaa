#include "game/content/ScreensContent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleButton.h"
#include "game/content/AssetLibrary.h"
#include "game/content/UiParts.h"
#include "game/level/LevelInfo.h"
#include "game/ui/FadeEffectConfig.h"
#include "game/ui/FailScreen.h"
#include "game/ui/GDPRPopUp.h"
#include "game/ui/GameStartLoadingOverlay.h"
#include "game/ui/LoadingSceneController.h"
#include "game/ui/MobileTopOffsetUI.h"
#include "game/ui/ReviveScreen.h"
#include "game/ui/ScreenChangeOverlay.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/StartScreen.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinScreen.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::ImageShape;
using engine::TextAnchor;
using engine::Vec2;

namespace {

// Laid out for the 1080 x 1920 reference; the root canvases scale by width, so taller
// screens get more height, which the top bars take up through MobileTopOffsetUI.
namespace palette {
constexpr Color ink = Color::hex(0x1b2340);
constexpr Color inkText = Color::hex(0x2b2d42);
constexpr Color mutedText = Color::hex(0x6c7591);
constexpr Color paper = Color::hex(0xfbf8f1);
constexpr Color gold = Color::hex(0xffc53d);
constexpr Color goldDark = Color::hex(0xd99a00);
constexpr Color green = Color::hex(0x2ec27e);
constexpr Color orange = Color::hex(0xff8c2e);
constexpr Color red = Color::hex(0xe5484d);
constexpr Color blue = Color::hex(0x3a86ff);
constexpr Color violet = Color::hex(0x9b6bff);
constexpr Color track = Color::hex(0xd9dce6);
constexpr Color white = Color::white();
constexpr Color dim = Color(0.f, 0.f, 0.f, 0.6f);
constexpr Color glass = Color(0.06f, 0.08f, 0.16f, 0.55f);
}  // namespace palette

// Sorting orders of the game scene's canvases. The HUD stays at 0 so that its readouts, which
// sort on their own at 2, draw above it.
constexpr int kHudOrder = 0;
constexpr int kStartOrder = 20;
constexpr int kReviveOrder = 30;
constexpr int kResultOrder = 40;
constexpr int kSettingsOrder = 50;
constexpr int kConsentOrder = 60;
constexpr int kCoverOrder = 100;

using ui_parts::element;
using ui_parts::kCenter;
using ui_parts::label;
using ui_parts::paint;
using ui_parts::stretch;
using ui_parts::write;

const Vec2 kTop{0.5f, 1.f};
const Vec2 kTopLeft{0.f, 1.f};
const Vec2 kTopRight{1.f, 1.f};

// A rounded button with a centred label "Label".
engine::Button* button(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                       Vec2 size, Color fill, const std::string& text, int fontSize,
                       Color textColor = palette::white) {
    GameObject* go = element(name, parent, anchor, pivot, position, size);
    paint(go, fill, ImageShape::RoundedRectangle, size.y * 0.5f, true);
    write(stretch("Label", go), text, fontSize, textColor);
    return go->addComponent<engine::Button>();
}

// A white round button over the scene: a dark rim around its face keeps it in sight on pale
// floors and skies.
engine::Button* outlinedButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot,
                               Vec2 position, Vec2 size, const std::string& text, int fontSize) {
    GameObject* go = element(name, parent, anchor, pivot, position, size);
    paint(go, palette::ink.withAlpha(0.7f), ImageShape::RoundedRectangle, size.y * 0.5f, true);
    paint(stretch("Face", go, 6.f), Color(1, 1, 1, 0.95f), ImageShape::RoundedRectangle, size.y * 0.5f - 6.f);
    write(stretch("Label", go), text, fontSize, palette::inkText);
    return go->addComponent<engine::Button>();
}

GameObject* rootCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::create(name);
    go->addComponent<engine::Canvas>()->setSortingOrder(sortingOrder);
    return go;
}

// A full-screen backdrop that also keeps taps from reaching what lies below.
void backdrop(GameObject* window) {
    paint(stretch("Dim", window), palette::dim, ImageShape::Rectangle, 0.f, true);
}

GameObject* card(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* go = element(name, parent, kCenter, kCenter, position, size);
    paint(go, palette::paper, ImageShape::RoundedRectangle, 56.f);
    return go;
}

// "ProgressFill" (the track) with "Fill" growing to the right from its left edge.
engine::RectTransform* progressBar(GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                                   Color trackColor, Color fillColor) {
    GameObject* bar = element("ProgressFill", parent, anchor, kCenter, position, size);
    paint(bar, trackColor, ImageShape::RoundedRectangle, size.y * 0.5f);
    GameObject* fill = GameObject::create("Fill", bar->transform());
    auto* rect = fill->addComponent<engine::RectTransform>();
    rect->setAnchors({0, 0}, {0, 1});
    rect->setPivot({0.f, 0.5f});
    rect->setAnchoredPosition({0, 0});
    rect->setSizeDelta({size.x, 0.f});
    paint(fill, fillColor, ImageShape::RoundedRectangle, size.y * 0.5f);
    return rect;
}

void titleLogo(GameObject* parent, Vec2 anchor, Vec2 position, int fontSize) {
    label("TitleShadow", parent, anchor, position + Vec2(6, -8), {1000, 160}, "TALLYFRONT", fontSize,
          Color(0.f, 0.f, 0.f, 0.35f));
    label("Title", parent, anchor, position, {1000, 160}, "TALLYFRONT", fontSize, palette::gold);
}

GameObject* buildHud() {
    GameObject* hud = rootCanvas("HUD", kHudOrder);

    GameObject* money = element("MoneyFiled", hud, kTopLeft, kTopLeft, {36, -60}, {300, 100});
    paint(money, palette::glass, ImageShape::RoundedRectangle, 50.f);
    GameObject* coin = element("MoneyIcon", money, {0.f, 0.5f}, kCenter, {52, 0}, {72, 72});
    paint(coin, palette::gold, ImageShape::Circle);
    paint(element("Rim", coin, kCenter, kCenter, {0, 0}, {48, 48}), palette::goldDark, ImageShape::Circle);
    label("Mark", coin, kCenter, {0, 0}, {72, 72}, "$", 40, palette::gold);
    write(element("MoneyTF", money, {0.f, 0.5f}, {0.f, 0.5f}, {104, 0}, {180, 80}), "0", 52, palette::white,
          TextAnchor::MiddleLeft);

    GameObject* keys = element("KeysField", hud, kTopLeft, kTopLeft, {36, -176}, {220, 100});
    paint(keys, palette::glass, ImageShape::RoundedRectangle, 50.f);
    GameObject* gem = element("KeysIcon", keys, {0.f, 0.5f}, kCenter, {52, 0}, {72, 72});
    paint(gem, palette::violet, ImageShape::Circle);
    label("Mark", gem, kCenter, {0, 2}, {72, 72}, "\u25C6", 40, palette::white);
    write(element("KeysTF", keys, {0.f, 0.5f}, {0.f, 0.5f}, {104, 0}, {100, 80}), "0", 52, palette::white,
          TextAnchor::MiddleLeft);

    outlinedButton("IngameRestartBtn", hud, kTopRight, kTopRight, {-36, -60}, {124, 124}, "\u21BB", 72);
    outlinedButton("HomeBtn", hud, kTopRight, kTopRight, {-184, -60}, {124, 124}, "\u2302", 68);

    // The level being played, in the middle of the top bar (the start screen's title covers it
    // until the level starts).
    GameObject* level = element("LevelInfo", hud, kTop, kCenter, {70, -110}, {300, 90});
    paint(level, palette::glass, ImageShape::RoundedRectangle, 45.f);
    write(stretch("LevelTF", level), "", 50, palette::white);
    level->addComponent<LevelInfo>();

    hud->addComponent<UIManager>();
    hud->addComponent<MobileTopOffsetUI>()->offsetObjectChildsNames =
        "MoneyFiled, KeysField, IngameRestartBtn, HomeBtn, LevelInfo";
    return hud;
}

// The win and fail windows: a card with a headline, and "RestartBtn" below it.
template <class Window>
void buildResultWindow(const std::string& name, const std::string& headline, Color headlineColor,
                       const std::string& badge, Color badgeColor, const std::string& message,
                       const std::string& action, Color actionColor, int32_t levelOffset) {
    GameObject* window = rootCanvas(name, kResultOrder);
    window->addComponent<engine::CanvasGroup>();
    backdrop(window);
    GameObject* panel = card("Panel", window, {0, 60}, {880, 940});
    GameObject* medal = element("Badge", panel, kTop, kCenter, {0, -195}, {240, 240});
    paint(medal, badgeColor, ImageShape::Circle);
    label("Mark", medal, kCenter, {0, 0}, {240, 240}, badge, 140, palette::white);
    // The level this window ends, between the badge and the headline.
    GameObject* level = element("LevelInfo", panel, kCenter, kCenter, {0, 118}, {400, 50});
    write(stretch("LevelTF", level), "", 42, palette::mutedText);
    level->addComponent<LevelInfo>()->levelOffset = levelOffset;
    label("Headline", panel, kCenter, {0, 10}, {800, 120}, headline, 84, headlineColor);
    label("Message", panel, kCenter, {0, -100}, {760, 100}, message, 44, palette::mutedText);
    button("RestartBtn", window, kCenter, kCenter, {0, -300}, {640, 160}, actionColor, action, 66);
    window->addComponent<Window>();
}

void buildReviveScreen() {
    GameObject* canvas = rootCanvas("ReviveCanvas", kReviveOrder);
    // The popup itself grows and shrinks, so it is not the canvas.
    GameObject* popup = card("ReviveScreen", canvas, {0, 40}, {860, 820});
    label("Headline", popup, kTop, {0, -120}, {780, 110}, "Keep fighting?", 76, palette::inkText);
    label("Message", popup, kTop, {0, -230}, {760, 90}, "Watch a short video to bring your army back.", 40,
          palette::mutedText);
    engine::RectTransform* fill =
        progressBar(popup, kCenter, {0, 20}, {640, 44}, palette::track, palette::green);
    auto* bar = fill->gameObject()->getComponent<engine::Image>();
    button("ExtraBlocksBtn", popup, kCenter, kCenter, {0, -150}, {600, 150}, palette::green, "\u25B6  Revive",
           62);
    button("NoThanksBtn", popup, kCenter, kCenter, {0, -300}, {420, 90}, Color::clear(), "No, thanks", 44,
           palette::mutedText);
    auto* revive = popup->addComponent<ReviveScreen>();
    revive->reviveTimeout = 5.f;
    revive->delayNoThanksBtnApear = 1.f;
    revive->progressBarObject = bar;
}

// Under the HUD's object, which the world map hides with the rest of the level, on a canvas
// of its own that sorts above the HUD.
void buildStartScreen(GameObject* hud) {
    GameObject* screen = stretch("StartScreen", hud);
    auto* canvas = screen->addComponent<engine::Canvas>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(kStartOrder);
    // Only small elements: the map and the coin flip below take the other taps. The title sits
    // in the top bar between the readouts and the gear, on an opaque plaque, so that it covers
    // neither army nor their numbers (which would show through a glass one).
    GameObject* plaque = element("Plaque", screen, kTop, kCenter, {70, -125}, {540, 150});
    paint(plaque, palette::ink, ImageShape::RoundedRectangle, 40.f);
    label("TitleShadow", plaque, kCenter, Vec2(4, 16), {500, 80}, "TALLYFRONT", 62, Color(0.f, 0.f, 0.f, 0.35f));
    label("Title", plaque, kCenter, {0, 20}, {500, 80}, "TALLYFRONT", 62, palette::gold);
    label("Tagline", plaque, kCenter, {0, -40}, {500, 44}, "Pick the cards. Grow your army.", 30,
          Color(1, 1, 1, 0.9f));
    outlinedButton("SettingsBtn", screen, kTopRight, kTopRight, {-36, -60}, {124, 124}, "\u2699", 72);
    screen->addComponent<StartScreen>();
    screen->addComponent<MobileTopOffsetUI>()->offsetObjectChildsNames = "SettingsBtn, Plaque";
}

// A settings row: the whole row is the switch; "On" and "Off" show its state.
void settingsSwitch(const std::string& name, GameObject* parent, float y, const std::string& text,
                    bool isOn) {
    GameObject* row = element(name, parent, kTop, kTop, {0, y}, {720, 130});
    paint(row, Color::hex(0xeef0f5), ImageShape::RoundedRectangle, 36.f, true);
    write(element("Label", row, {0.f, 0.5f}, {0.f, 0.5f}, {40, 0}, {440, 100}), text, 50, palette::inkText,
          TextAnchor::MiddleLeft);
    GameObject* on = element("On", row, {1.f, 0.5f}, {1.f, 0.5f}, {-36, 0}, {150, 76});
    paint(on, palette::green, ImageShape::RoundedRectangle, 38.f);
    paint(element("Knob", on, {1.f, 0.5f}, {1.f, 0.5f}, {-8, 0}, {60, 60}), palette::white,
          ImageShape::Circle);
    GameObject* off = element("Off", row, {1.f, 0.5f}, {1.f, 0.5f}, {-36, 0}, {150, 76});
    paint(off, palette::track, ImageShape::RoundedRectangle, 38.f);
    paint(element("Knob", off, {0.f, 0.5f}, {0.f, 0.5f}, {8, 0}, {60, 60}), palette::white,
          ImageShape::Circle);
    auto* toggle = row->addComponent<engine::ToggleButton>();
    toggle->onObject = on;
    toggle->offObject = off;
    toggle->setIsOn(isOn);
}

void buildSettingsPopup() {
    GameObject* window = rootCanvas("SettingsPopup", kSettingsOrder);
    window->addComponent<engine::CanvasGroup>();
    backdrop(window);

    // The iOS layout (restore purchases) has nothing to offer here; the set-up hides it.
    GameObject* ios = card("IOS_CONT", window, {0, 0}, {860, 600});
    label("Title", ios, kTop, {0, -110}, {760, 110}, "Settings", 72, palette::inkText);

    GameObject* android = card("Android_CONT", window, {0, 0}, {860, 1060});
    label("Title", android, kTop, {0, -110}, {760, 110}, "Settings", 72, palette::inkText);
    button("CloseBtn", android, kTopRight, kCenter, {-40, -40}, {120, 120}, palette::red, "\u2715", 56);

    GameObject* buttons = stretch("Buttons", android);
    button("PrivacyPolicyBtn", buttons, {0.5f, 0.f}, {0.5f, 0.f}, {0, 80}, {620, 140}, palette::blue,
           "Privacy policy", 54);
    // A single vibrate button with on and off looks; this layout uses the switch instead.
    engine::Button* vibrate =
        button("VibrateBtn", buttons, kTop, kTop, {0, -580}, {620, 120}, palette::violet, "", 50);
    write(stretch("EnabledState", vibrate->gameObject()), "Vibration: on", 50, palette::white);
    write(stretch("DisabledState", vibrate->gameObject()), "Vibration: off", 50, palette::white);
    button("SoundBtn", buttons, kTop, kTop, {0, -250}, {620, 120}, palette::violet, "Sound", 50);
    button("AmbienceBtn", buttons, kTop, kTop, {0, -410}, {620, 120}, palette::violet, "Ambience", 50);
    settingsSwitch("SoundSwitch", buttons, -230, "Sound", true);
    settingsSwitch("AmbienceSwitch", buttons, -390, "Ambience", true);
    settingsSwitch("HapticSwitch", buttons, -550, "Vibration", true);

    window->addComponent<SettingsPopup>();
}

void buildConsentPopup() {
    GameObject* window = rootCanvas("GDPRPopUp", kConsentOrder);
    window->addComponent<engine::CanvasGroup>();
    backdrop(window);
    GameObject* panel = card("Panel", window, {0, 40}, {900, 1120});
    label("Headline", panel, kTop, {0, -120}, {800, 110}, "Your privacy", 76, palette::inkText);
    label("Body", panel, kTop, {0, -320}, {780, 340},
          "We count how the game is played to make it better. Read how we handle your data in our terms of "
          "service and our privacy policy.",
          42, palette::mutedText);
    button("TermsOfServiceBtn", window, kCenter, kCenter, {0, -40}, {620, 110}, Color::hex(0xe8f0ff),
           "Terms of service", 46, palette::blue);
    button("PrivacyPolicyBtn", window, kCenter, kCenter, {0, -180}, {620, 110}, Color::hex(0xe8f0ff),
           "Privacy policy", 46, palette::blue);
    button("AcceptBtn", window, kCenter, kCenter, {0, -360}, {620, 150}, palette::green, "Accept", 62);
    window->addComponent<GDPRPopUp>();
}

void buildStartupCover() {
    GameObject* cover = rootCanvas("GameStartLoadingOverlay", kCoverOrder);
    paint(cover, palette::ink, ImageShape::Rectangle, 0.f, true);
    titleLogo(cover, kCenter, {0, 120}, 130);
    label("Loading", cover, kCenter, {0, -40}, {800, 80}, "Loading\u2026", 48, Color(1, 1, 1, 0.7f));
    cover->addComponent<GameStartLoadingOverlay>();
}

}  // namespace

void ScreensContent::buildTemplates(AssetLibrary& library) {
    GameObject* fader = rootCanvas("LevelsChangeFader", ScreenChangeOverlay::kTransitionOrder);
    paint(fader, palette::ink, ImageShape::Rectangle, 0.f, true);
    fader->addComponent<engine::CanvasGroup>();
    engine::RectTransform* fill =
        progressBar(fader, {0.5f, 0.25f}, {0, 0}, {560, 28}, Color::clear(), palette::gold);
    // The bar is for the load; it goes once the new scene is in.
    fader->addComponent<FadeEffectConfig>()->objectToHideOnSceneLoad = {
        fill->transform()->parent()->gameObject()};
    fader->setActive(false);
    library.levelsChangeFaderPrefab = fader;
}

void ScreensContent::buildLoadingScene(engine::SceneBuild& build) {
    build.step([] {
        GameObject* cameraObject = GameObject::create("Main Camera");
        cameraObject->setTag("MainCamera");
        auto* camera = cameraObject->addComponent<engine::Camera>();
        camera->setClearFlags(engine::CameraClearFlags::SolidColor);
        camera->setBackgroundColor(palette::ink);

        GameObject::create("EventSystem")->addComponent<engine::EventSystem>();

        GameObject* ui = rootCanvas("UI", 0);
        paint(ui, palette::ink);
        titleLogo(ui, kCenter, {0, 220}, 140);
        label("Tagline", ui, kCenter, {0, 90}, {900, 70}, "Pick the cards. Grow your army.", 46,
              Color(1, 1, 1, 0.85f));
        progressBar(ui, kCenter, {0, -260}, {680, 40}, Color(1, 1, 1, 0.15f), palette::gold);
        label("Loading", ui, kCenter, {0, -340}, {600, 70}, "Loading\u2026", 42, Color(1, 1, 1, 0.7f));

        GameObject::create("LoadingSceneController")->addComponent<LoadingSceneController>();
    });
}

void ScreensContent::buildSceneObjects() {
    GameObject::create("EventSystem")->addComponent<engine::EventSystem>();
    GameObject* hud = buildHud();
    buildReviveScreen();
    buildResultWindow<WinScreen>("WinScreen", "Victory!", palette::green, "\u2605", palette::gold,
                                 "Your army won the battle.", "Next level", palette::green, -1);
    buildResultWindow<FailScreen>("FailScreen", "Defeat", palette::red, "\u2715", palette::red,
                                  "The enemy army was bigger this time.", "Try again", palette::orange, 0);
    buildStartScreen(hud);
    buildSettingsPopup();
    buildConsentPopup();
    buildStartupCover();
}

}  // namespace game
