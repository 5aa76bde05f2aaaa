/*
 * Builds the interface object trees in code: the fade template, the loading scene and the screens
 * of the game scene. The builders share a pattern: make a canvas with a sorting order, lay out
 * named children with the ui_parts helpers, then add the component that runs the screen once its
 * children exist. Names from GameSceneNames and LoadingSceneNames are the link to those
 * components, since few references are handed over directly. buildSceneObjects() runs the game
 * screens' builders in turn and passes the HUD object on to the start screen, which becomes its
 * child.
 */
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
#include "game/common/CanvasOrders.h"
#include "game/common/GameSceneNames.h"
#include "game/common/LoadingSceneNames.h"
#include "game/content/AssetLibrary.h"
#include "game/content/Palette.h"
#include "game/content/UiParts.h"
#include "game/level/LevelInfo.h"
#include "game/ui/FadeEffectConfig.h"
#include "game/ui/FailScreen.h"
#include "game/ui/GDPRPopUp.h"
#include "game/ui/GameStartLoadingOverlay.h"
#include "game/ui/LoadingSceneController.h"
#include "game/ui/MobileTopOffsetUI.h"
#include "game/ui/ReviveScreen.h"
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

using ui_parts::element;
using ui_parts::kCenter;
using ui_parts::label;
using ui_parts::paint;
using ui_parts::stretch;
using ui_parts::write;

// Anchors are fractions of the parent with y pointing up, so offsets from these top anchors go
// down with negative y: {36, -60} from kTopLeft is 36 to the right and 60 below the corner.
const Vec2 kTop{0.5f, 1.f};
const Vec2 kTopLeft{0.f, 1.f};
const Vec2 kTopRight{1.f, 1.f};

// A rounded button with a centred label "Label".
engine::Button* button(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                       Vec2 size, Color fill, const std::string& text, int fontSize,
                       Color textColor = Palette::white) {
    GameObject* go = element(name, parent, anchor, pivot, position, size);
    // Half the height as corner radius gives fully round ends. This image is the part that takes
    // the taps, as write() switches them off for the label.
    paint(go, fill, ImageShape::RoundedRectangle, size.y * 0.5f, true);
    write(stretch("Label", go), text, fontSize, textColor);
    return go->addComponent<engine::Button>();
}

// A white round button over the scene: a dark rim around its face keeps it in sight on pale
// floors and skies.
engine::Button* outlinedButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot,
                               Vec2 position, Vec2 size, const std::string& text, int fontSize) {
    GameObject* go = element(name, parent, anchor, pivot, position, size);
    // The rim is the button's own image and the tap target; the face is only paint on top. Both
    // the face's inset and its smaller radius use the same 6, which keeps the curves parallel: at
    // 124 high the rim has radius 62, the face is 112 high with radius 56.
    paint(go, Palette::ink.withAlpha(0.7f), ImageShape::RoundedRectangle, size.y * 0.5f, true);
    paint(stretch("Face", go, 6.f), Color(1, 1, 1, 0.95f), ImageShape::RoundedRectangle, size.y * 0.5f - 6.f);
    write(stretch("Label", go), text, fontSize, Palette::inkText);
    return go->addComponent<engine::Button>();
}

GameObject* rootCanvas(const std::string& name, int sortingOrder) {
    // Created without a parent, so the canvas stands at the top of the scene, and its sorting
    // order decides which canvases it covers.
    GameObject* go = GameObject::create(name);
    go->addComponent<engine::Canvas>()->setSortingOrder(sortingOrder);
    return go;
}

// A full-screen backdrop that also keeps taps from reaching what lies below.
void backdrop(GameObject* window) {
    paint(stretch("Dim", window), Palette::dim, ImageShape::Rectangle, 0.f, true);
}

GameObject* card(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* go = element(name, parent, kCenter, kCenter, position, size);
    // Left out as a tap target, so in a window with a backdrop the taps between the buttons end at
    // the "Dim" image.
    paint(go, Palette::paper, ImageShape::RoundedRectangle, 56.f);
    return go;
}

// "ProgressFill" (the track) with "Fill" growing to the right from its left edge.
engine::RectTransform* progressBar(GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                                   Color trackColor, Color fillColor) {
    GameObject* bar = element(LoadingSceneNames::kProgressFill, parent, anchor, kCenter, position, size);
    paint(bar, trackColor, ImageShape::RoundedRectangle, size.y * 0.5f);
    GameObject* fill = GameObject::create(LoadingSceneNames::kFill, bar->transform());
    auto* rect = fill->addComponent<engine::RectTransform>();
    // Both anchors sit on the track's left edge, from bottom to top. The height therefore follows
    // the track (a size delta of 0), while the x size delta is the width itself. With the pivot at
    // x 0, a change of width moves only the right end.
    rect->setAnchors({0, 0}, {0, 1});
    rect->setPivot({0.f, 0.5f});
    rect->setAnchoredPosition({0, 0});
    // Starts at the full width of the track, so a bar that nobody drives looks complete.
    rect->setSizeDelta({size.x, 0.f});
    paint(fill, fillColor, ImageShape::RoundedRectangle, size.y * 0.5f);
    return rect;
}

void titleLogo(GameObject* parent, Vec2 anchor, Vec2 position, int fontSize) {
    // The shadow is the same text moved 6 right and 8 down, and comes before the gold copy that
    // has to lie over it.
    label("TitleShadow", parent, anchor, position + Vec2(6, -8), {1000, 160}, "TALLYFRONT", fontSize,
          Color(0.f, 0.f, 0.f, 0.35f));
    label("Title", parent, anchor, position, {1000, 160}, "TALLYFRONT", fontSize, Palette::gold);
}

GameObject* buildHud() {
    GameObject* hud = rootCanvas("HUD", CanvasOrders::kHud);

    // The readouts are stacked by hand: this one is 100 high and starts 60 down, so it ends at
    // 160, and the keys start at 176. Changing one height means moving the next readout.
    GameObject* money = element(GameSceneNames::kMoneyField, hud, kTopLeft, kTopLeft, {36, -60}, {300, 100});
    paint(money, Palette::glass, ImageShape::RoundedRectangle, 50.f);
    // The icon's centre is at 52 and it is 72 wide, so it runs from 16 to 88, and the number
    // starts at 104, leaving 16 on either side of the icon.
    GameObject* coin = element(GameSceneNames::kMoneyIcon, money, {0.f, 0.5f}, kCenter, {52, 0}, {72, 72});
    paint(coin, Palette::gold, ImageShape::Circle);
    paint(element("Rim", coin, kCenter, kCenter, {0, 0}, {48, 48}), Palette::goldDark, ImageShape::Circle);
    label("Mark", coin, kCenter, {0, 0}, {72, 72}, "$", 40, Palette::gold);
    // Anchor, pivot and alignment are all on the left, so longer numbers extend to the right and
    // the first digit stays beside the icon. The box ends at 284 within the 300 wide readout.
    write(element(GameSceneNames::kMoneyTF, money, {0.f, 0.5f}, {0.f, 0.5f}, {104, 0}, {180, 80}), "0", 52,
          Palette::white, TextAnchor::MiddleLeft);

    GameObject* keys = element(GameSceneNames::kKeysField, hud, kTopLeft, kTopLeft, {36, -176}, {220, 100});
    paint(keys, Palette::glass, ImageShape::RoundedRectangle, 50.f);
    GameObject* gem = element("KeysIcon", keys, {0.f, 0.5f}, kCenter, {52, 0}, {72, 72});
    paint(gem, Palette::violet, ImageShape::Circle);
    label("Mark", gem, kCenter, {0, 2}, {72, 72}, "\u25C6", 40, Palette::white);
    write(element(GameSceneNames::kKeysTF, keys, {0.f, 0.5f}, {0.f, 0.5f}, {104, 0}, {100, 80}), "0", 52,
          Palette::white, TextAnchor::MiddleLeft);

    // The pivot is the button's top right corner, so this one takes 36 to 160 from the right edge.
    // The home button starts at 184, a gap of 24.
    outlinedButton(GameSceneNames::kIngameRestartBtn, hud, kTopRight, kTopRight, {-36, -60}, {124, 124}, "\u21BB", 72);
    outlinedButton(GameSceneNames::kHomeBtn, hud, kTopRight, kTopRight, {-184, -60}, {124, 124}, "\u2302", 68);

    // The level being played, in the middle of the top bar (the start screen's title covers it
    // until the level starts).
    GameObject* level = element("LevelInfo", hud, kTop, kCenter, {70, -110}, {300, 90});
    paint(level, Palette::glass, ImageShape::RoundedRectangle, 45.f);
    write(stretch(GameSceneNames::kLevelTF, level), "", 50, Palette::white);
    level->addComponent<LevelInfo>();

    hud->addComponent<UIManager>();
    hud->addComponent<MobileTopOffsetUI>()->offsetObjectChildNames =
        "MoneyFiled, KeysField, IngameRestartBtn, HomeBtn, LevelInfo";
    return hud;
}

// The win and fail windows: a card with a headline, and "RestartBtn" below it.
template <class Window>
void buildResultWindow(const std::string& name, const std::string& headline, Color headlineColor,
                       const std::string& badge, Color badgeColor, const std::string& message,
                       const std::string& action, Color actionColor, int32_t levelOffset) {
    // The win and fail windows share this tree and differ only in the arguments and in the
    // component type given as Window.
    GameObject* window = rootCanvas(name, CanvasOrders::kResults);
    window->addComponent<engine::CanvasGroup>();
    backdrop(window);
    GameObject* panel = card("Panel", window, {0, 60}, {880, 940});
    GameObject* medal = element("Badge", panel, kTop, kCenter, {0, -195}, {240, 240});
    paint(medal, badgeColor, ImageShape::Circle);
    label("Mark", medal, kCenter, {0, 0}, {240, 240}, badge, 140, Palette::white);
    // The level this window ends, between the badge and the headline.
    GameObject* level = element("LevelInfo", panel, kCenter, kCenter, {0, 118}, {400, 50});
    // Counted from the card's middle, the badge ends at 470 - 195 - 120 = 155 and the headline's
    // box starts at 70. This line spans 93 to 143, so there is little room to enlarge any of the
    // three.
    write(stretch(GameSceneNames::kLevelTF, level), "", 42, Palette::mutedText);
    // The win window passes -1 and the fail window 0, so the win window refers to the level before
    // the one that an offset of 0 stands for.
    level->addComponent<LevelInfo>()->levelOffset = levelOffset;
    label("Headline", panel, kCenter, {0, 10}, {800, 120}, headline, 84, headlineColor);
    label("Message", panel, kCenter, {0, -100}, {760, 100}, message, 44, Palette::mutedText);
    // A child of the window, not of the card, so its position counts from the window's centre. It
    // spans -380 to -220 and the card ends at 60 - 470 = -410, which keeps it inside; moving the
    // card does not move the button.
    button(GameSceneNames::kRestartBtn, window, kCenter, kCenter, {0, -300}, {640, 160}, actionColor, action, 66);
    // Added last, when the backdrop, card and button are already in place to be found.
    window->addComponent<Window>();
}

void buildReviveScreen() {
    GameObject* canvas = rootCanvas("ReviveCanvas", CanvasOrders::kRevive);
    // The popup itself grows and shrinks, so it is not the canvas.
    GameObject* popup = card("ReviveScreen", canvas, {0, 40}, {860, 820});
    // These two hang from the card's top edge, while the bar and buttons further down are placed
    // from its middle.
    label("Headline", popup, kTop, {0, -120}, {780, 110}, "Keep fighting?", 76, Palette::inkText);
    label("Message", popup, kTop, {0, -230}, {760, 90}, "Watch a short video to bring your army back.", 40,
          Palette::mutedText);
    engine::RectTransform* fill =
        progressBar(popup, kCenter, {0, 20}, {640, 44}, Palette::track, Palette::green);
    // progressBar() returns the fill's rect, but ReviveScreen is given an Image. It is the one
    // paint() put on that same object, so the lookup finds it.
    auto* bar = fill->gameObject()->getComponent<engine::Image>();
    button(GameSceneNames::kReviveBtnPrefix, popup, kCenter, kCenter, {0, -150}, {600, 150}, Palette::green,
           "\u25B6  Revive", 62);
    // The fill is clear so that only the words show, yet the image is still set to take taps,
    // which makes the target the whole 420 by 90 area.
    button(GameSceneNames::kNoThanksBtnPrefix, popup, kCenter, kCenter, {0, -300}, {420, 90}, Color::clear(),
           "No, thanks", 44, Palette::mutedText);
    auto* revive = popup->addComponent<ReviveScreen>();
    revive->reviveTimeout = 5.f;
    revive->delayNoThanksBtnAppear = 1.f;
    revive->progressBarObject = bar;
}

// Under the HUD's object, which the world map hides with the rest of the level, on a canvas
// of its own that sorts above the HUD.
void buildStartScreen(GameObject* hud) {
    GameObject* screen = stretch("StartScreen", hud);
    auto* canvas = screen->addComponent<engine::Canvas>();
    // A canvas nested in another one sorts with its parent unless it overrides this; without the
    // flag the order set next would not lift the screen above the HUD.
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(CanvasOrders::kStartScreen);
    // Only small elements: the map and the coin flip below take the other taps. The title sits
    // in the top bar between the readouts and the gear, on an opaque plaque, so that it covers
    // neither army nor their numbers (which would show through a glass one).
    GameObject* plaque = element("Plaque", screen, kTop, kCenter, {70, -125}, {540, 150});
    // The plaque has to hide the HUD's level readout: it is 540 by 150 around {70, -125}, the
    // readout 300 by 90 around {70, -110}. At a width of 1080 it runs from 340 to 880, between the
    // money readout ending at 336 and the gear starting at 920. Keep these in step when moving
    // one.
    paint(plaque, Palette::ink, ImageShape::RoundedRectangle, 40.f);
    label("TitleShadow", plaque, kCenter, Vec2(4, 16), {500, 80}, "TALLYFRONT", 62, Color(0.f, 0.f, 0.f, 0.35f));
    label("Title", plaque, kCenter, {0, 20}, {500, 80}, "TALLYFRONT", 62, Palette::gold);
    label("Tagline", plaque, kCenter, {0, -40}, {500, 44}, "Pick the cards. Grow your army.", 30,
          Color(1, 1, 1, 0.9f));
    // Same corner, offset and size as the HUD's restart button, so while this screen is up the
    // gear lies exactly over that button.
    outlinedButton(GameSceneNames::kSettingsBtn, screen, kTopRight, kTopRight, {-36, -60}, {124, 124}, "\u2699", 72);
    screen->addComponent<StartScreen>();
    // The list holds names of direct children of the screen, separated by commas; a new element in
    // the top bar needs its name here to move with the others.
    screen->addComponent<MobileTopOffsetUI>()->offsetObjectChildNames = "SettingsBtn, Plaque";
}

// A settings row: the whole row is the switch; "On" and "Off" show its state.
void settingsSwitch(const std::string& name, GameObject* parent, float y, const std::string& text,
                    bool isOn) {
    GameObject* row = element(name, parent, kTop, kTop, {0, y}, {720, 130});
    // The row's image is the tap target; the knobs and pills on it are plain paint and leave the
    // taps to the row.
    paint(row, Color::hex(0xeef0f5), ImageShape::RoundedRectangle, 36.f, true);
    write(element("Label", row, {0.f, 0.5f}, {0.f, 0.5f}, {40, 0}, {440, 100}), text, 50, Palette::inkText,
          TextAnchor::MiddleLeft);
    // "On" and "Off" have the same place and size and are told apart by colour and by the knob's
    // side, so they are meant to be seen one at a time.
    GameObject* on = element("On", row, {1.f, 0.5f}, {1.f, 0.5f}, {-36, 0}, {150, 76});
    paint(on, Palette::green, ImageShape::RoundedRectangle, 38.f);
    paint(element("Knob", on, {1.f, 0.5f}, {1.f, 0.5f}, {-8, 0}, {60, 60}), Palette::white,
          ImageShape::Circle);
    GameObject* off = element("Off", row, {1.f, 0.5f}, {1.f, 0.5f}, {-36, 0}, {150, 76});
    paint(off, Palette::track, ImageShape::RoundedRectangle, 38.f);
    paint(element("Knob", off, {0.f, 0.5f}, {0.f, 0.5f}, {8, 0}, {60, 60}), Palette::white,
          ImageShape::Circle);
    auto* toggle = row->addComponent<engine::ToggleButton>();
    toggle->onObject = on;
    toggle->offObject = off;
    // The state is set after both objects are assigned, so that the switch knows which ones stand
    // for on and off.
    toggle->setIsOn(isOn);
}

void buildSettingsPopup() {
    GameObject* window = rootCanvas("SettingsPopup", CanvasOrders::kSettings);
    window->addComponent<engine::CanvasGroup>();
    backdrop(window);

    // The iOS layout (restore purchases) has nothing to offer here; the set-up hides it.
    GameObject* ios = card(GameSceneNames::kIosContainer, window, {0, 0}, {860, 600});
    label("Title", ios, kTop, {0, -110}, {760, 110}, "Settings", 72, Palette::inkText);

    GameObject* android = card(GameSceneNames::kAndroidContainer, window, {0, 0}, {860, 1060});
    label("Title", android, kTop, {0, -110}, {760, 110}, "Settings", 72, Palette::inkText);
    // The pivot is the centre, 40 in from the corner, and the button is 120 wide, so it sticks out
    // 20 beyond the card's edges on purpose of its layout.
    button(GameSceneNames::kCloseBtn, android, kTopRight, kCenter, {-40, -40}, {120, 120}, Palette::red,
           "\u2715", 56);

    // Covers the whole card, so offsets below count from the card's own edges although the buttons
    // are one level deeper.
    GameObject* buttons = stretch(GameSceneNames::kButtons, android);
    button(GameSceneNames::kPrivacyPolicyBtn, buttons, {0.5f, 0.f}, {0.5f, 0.f}, {0, 80}, {620, 140},
           Palette::blue, "Privacy policy", 54);
    // A single vibrate button with on and off looks; this layout uses the switch instead.
    engine::Button* vibrate = button(GameSceneNames::kVibrateBtn, buttons, kTop, kTop, {0, -580}, {620, 120},
                                     Palette::violet, "", 50);
    // The button's own label is empty because the words come from these two children, which share
    // the same area and must not show together.
    write(stretch("EnabledState", vibrate->gameObject()), "Vibration: on", 50, Palette::white);
    write(stretch("DisabledState", vibrate->gameObject()), "Vibration: off", 50, Palette::white);
    // The plain sound and ambience buttons take nearly the same places as the switch rows: 250 to
    // 370 down against 230 to 360 for sound. They are alternatives, not neighbours.
    button(GameSceneNames::kSoundBtn, buttons, kTop, kTop, {0, -250}, {620, 120}, Palette::violet, "Sound",
           50);
    button(GameSceneNames::kAmbienceBtn, buttons, kTop, kTop, {0, -410}, {620, 120}, Palette::violet,
           "Ambience", 50);
    // Rows are 130 high and 160 apart, which leaves gaps of 30. The last one ends 680 down, and
    // the privacy button starts at 840 on the 1060 high card.
    settingsSwitch(GameSceneNames::kSoundSwitch, buttons, -230, "Sound", true);
    settingsSwitch(GameSceneNames::kAmbienceSwitch, buttons, -390, "Ambience", true);
    settingsSwitch(GameSceneNames::kHapticSwitch, buttons, -550, "Vibration", true);

    window->addComponent<SettingsPopup>();
}

void buildConsentPopup() {
    GameObject* window = rootCanvas("GDPRPopUp", CanvasOrders::kConsent);
    window->addComponent<engine::CanvasGroup>();
    backdrop(window);
    GameObject* panel = card("Panel", window, {0, 40}, {900, 1120});
    label("Headline", panel, kTop, {0, -120}, {800, 110}, "Your privacy", 76, Palette::inkText);
    label("Body", panel, kTop, {0, -320}, {780, 340},
          "We count how the game is played to make it better. Read how we handle your data in our terms of "
          "service and our privacy policy.",
          42, Palette::mutedText);
    // The three buttons belong to the window and count from its centre, unlike the texts, which
    // hang from the card's top. The body's box ends 110 above the centre and this button starts at
    // 15, so a longer text has about 95 to spare.
    button("TermsOfServiceBtn", window, kCenter, kCenter, {0, -40}, {620, 110}, Color::hex(0xe8f0ff),
           "Terms of service", 46, Palette::blue);
    button(GameSceneNames::kPrivacyPolicyBtn, window, kCenter, kCenter, {0, -180}, {620, 110},
           Color::hex(0xe8f0ff), "Privacy policy", 46, Palette::blue);
    button(GameSceneNames::kAcceptBtn, window, kCenter, kCenter, {0, -360}, {620, 150}, Palette::green,
           "Accept", 62);
    window->addComponent<GDPRPopUp>();
}

void buildStartupCover() {
    GameObject* cover = rootCanvas("GameStartLoadingOverlay", CanvasOrders::kStartUpCover);
    // Painted on the canvas object itself and set to take taps, so the screens beneath are neither
    // seen nor pressed while the cover is up.
    paint(cover, Palette::ink, ImageShape::Rectangle, 0.f, true);
    titleLogo(cover, kCenter, {0, 120}, 130);
    label("Loading", cover, kCenter, {0, -40}, {800, 80}, "Loading\u2026", 48, Color(1, 1, 1, 0.7f));
    cover->addComponent<GameStartLoadingOverlay>();
}

}  // namespace

void ScreensContent::buildTemplates(AssetLibrary& library) {
    GameObject* fader = rootCanvas("LevelsChangeFader", CanvasOrders::kTransition);
    paint(fader, Palette::ink, ImageShape::Rectangle, 0.f, true);
    fader->addComponent<engine::CanvasGroup>();
    // The track is clear, so only the gold fill is seen. The anchor puts the bar a quarter of the
    // way up the screen, 480 on a 1920 high one.
    engine::RectTransform* fill =
        progressBar(fader, {0.5f, 0.25f}, {0, 0}, {560, 28}, Color::clear(), Palette::gold);
    // The bar is for the load; it goes once the new scene is in.
    fader->addComponent<FadeEffectConfig>()->objectToHideOnSceneLoad = {
        // The fill's parent is the track; hiding it takes the fill along.
        fill->transform()->parent()->gameObject()};
    // Kept inactive because this object is the stored template and must not cover the screen
    // itself; whoever shows a fader made from it has to activate that one.
    fader->setActive(false);
    library.levelsChangeFaderPrefab = fader;
}

void ScreensContent::buildLoadingScene(engine::SceneBuild& build) {
    // The lambda captures nothing, so it stays valid even if the step runs after this function has
    // returned.
    build.step([] {
        GameObject* cameraObject = GameObject::create("Main Camera");
        cameraObject->setTag("MainCamera");
        auto* camera = cameraObject->addComponent<engine::Camera>();
        camera->setClearFlags(engine::CameraClearFlags::SolidColor);
        // The same ink as the canvas is painted with, so the background keeps one colour even
        // where or when the canvas is not drawn.
        camera->setBackgroundColor(Palette::ink);

        GameObject::create("EventSystem")->addComponent<engine::EventSystem>();

        GameObject* ui = rootCanvas(LoadingSceneNames::kUi, 0);
        paint(ui, Palette::ink);
        titleLogo(ui, kCenter, {0, 220}, 140);
        label("Tagline", ui, kCenter, {0, 90}, {900, 70}, "Pick the cards. Grow your army.", 46,
              Color(1, 1, 1, 0.85f));
        progressBar(ui, kCenter, {0, -260}, {680, 40}, Color(1, 1, 1, 0.15f), Palette::gold);
        label("Loading", ui, kCenter, {0, -340}, {600, 70}, "Loading\u2026", 42, Color(1, 1, 1, 0.7f));

        // The controller gets no reference to the bar or the canvas, so the names from
        // LoadingSceneNames are what ties them together.
        GameObject::create("LoadingSceneController")->addComponent<LoadingSceneController>();
    });
}

void ScreensContent::buildSceneObjects() {
    GameObject::create("EventSystem")->addComponent<engine::EventSystem>();
    // Needed before buildStartScreen(), which hangs its screen under this object. Which canvas
    // covers which comes from the sorting orders, not from the order of these calls.
    GameObject* hud = buildHud();
    buildReviveScreen();
    buildResultWindow<WinScreen>("WinScreen", "Victory!", Palette::green, "\u2605", Palette::gold,
                                 "Your army won the battle.", "Next level", Palette::green, -1);
    buildResultWindow<FailScreen>("FailScreen", "Defeat", Palette::red, "\u2715", Palette::red,
                                  "The enemy army was bigger this time.", "Try again", Palette::orange, 0);
    buildStartScreen(hud);
    buildSettingsPopup();
    buildConsentPopup();
    buildStartupCover();
}

}  // namespace game
