// The shipped game scene as the player sees it, at every window shape: what the cameras frame,
// and whether the armies can be read (every soldier in view, the larger ones not hidden behind
// the crowd or a number label).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/army/ArmyController.h"
#include "game/army/ArmyFormation.h"
#include "game/army/Character.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/GameScenes.h"
#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/CardPlayer.h"
#include "game/duel/CardsMode.h"
#include "game/duel/CoinFlipMoveDraw.h"
#include "game/duel/CoinFlipTutorial.h"
#include "game/level/GameSettings.h"
#include "game/map/GameMapsManager.h"
#include "game/ui/ScreenChangeOverlay.h"
#include "game/ui/FailScreen.h"
#include "game/ui/StartScreen.h"
#include "game/ui/WinScreen.h"
#include "game/ui/UIManager.h"
#include "game/common/RectTransformExtensions.h"
#include "game/common/SceneObjectHelper.h"
#include "tests/game/ui/ScreensFixtures.h"
#include "tests/support/TestRuntime.h"

using namespace game;
using engine::GameObject;
using engine::Rect;
using engine::Vec3;

namespace {

// A camera placement held by value. load() records two of these and look() later gives either one
// to the main camera, so the recorded views stay usable after that camera has been moved.
struct Pose {
    Vec3 position;
    engine::Quat rotation;
    float fov;
};

// Negative sides count as zero. Without the clamp, a rect with both sides negative would give a
// positive product.
float area(const Rect& r) {
    return std::max(0.f, r.width) * std::max(0.f, r.height);
}

// Rects that don't meet give a rect of zero size rather than a negative one. With x from 0 to 10
// and from 15 to 20, x0 is 15 and x1 is 10, so the width is clamped to 0 and area() reports no
// overlap.
Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The screen rectangle of an upright box standing on `foot`.
Rect screenBox(const engine::Camera* cam, Vec3 foot, float radius, float height) {
    // The bounds start inverted, so the first projected corner replaces all four of them.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // All eight corners are projected, because under perspective any of them can be the outermost
    // on the screen. The result is the upright rectangle around them, so it can be larger than the
    // outline of the box itself.
    for (float dx : {-radius, radius})
        for (float dz : {-radius, radius})
            for (float dy : {0.f, height}) {
                Vec3 s = cam->worldToScreenPoint(foot + Vec3(dx, dy, dz));
                x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
            }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Collects the live controllers and skips empty references. The list is built anew on every call,
// so it follows scene loads; don't keep its raw pointers across a load().
std::vector<ArmyController*> armies() {
    std::vector<ArmyController*> list;
    for (const auto& a : ArmyController::AllArmyControllers)
        if (a) list.push_back(a.get());
    return list;
}

// The box is in screen pixels. Depth is the projected z at mid-body, where a larger value is
// farther away. The type is the index of the formation within its army, not an id of its own.
// shownSoldiers() fills the fields by position, so their order matters.
struct Soldier {
    Rect box;
    float depth;
    int type;
    std::string name;
};

// The shown soldiers of both armies as `cam` sees them (a body about 1 unit wide and 2.2 tall
// at template size).
std::vector<Soldier> shownSoldiers(const engine::Camera* cam) {
    std::vector<Soldier> all;
    for (ArmyController* army : armies())
        for (size_t f = 0; f < army->allFormations.size(); ++f)
            for (const auto& ref : army->allFormations[f]->characters()) {
                // Empty slots and inactive characters are left out, so pooled or hidden soldiers
                // neither count as faults nor cover others.
                Character* c = ref.get();
                if (!c || !c->gameObject()->activeInHierarchy()) continue;
                Vec3 scale = c->transform()->lossyScale();
                Vec3 foot = c->transform()->position();
                all.push_back({screenBox(cam, foot, 0.5f * scale.x, 2.2f * scale.y),
                               cam->worldToScreenPoint(foot + Vec3(0, 1.1f * scale.y, 0)).z, int(f),
                               c->gameObject()->name()});
            }
    return all;
}

// The screen rectangle of a camera-facing number label (digits about 0.62 of the line height wide).
Rect labelRect(const engine::Camera* cam, const engine::TextMesh* text) {
    // World height of one text line: a character size of 1 with font size 40 gives 4 units. Half
    // of it is projected along the camera's up axis, which makes halfH half the line's height in
    // pixels at the label's distance.
    const float line = text->characterSize() * float(text->fontSize()) / 10.f;
    Vec3 at = text->transform()->position();
    Vec3 c = cam->worldToScreenPoint(at);
    Vec3 up = cam->worldToScreenPoint(at + cam->transform()->up() * (line * 0.5f));
    float halfH = std::abs(up.y - c.y);
    // Three characters with a halfH of 20 pixels give a halfW of 37.2, so a label of 74.4 by 40.
    // An empty text is still measured as one character wide.
    float halfW = halfH * 0.62f * float(std::max<size_t>(1, text->text().size()));
    return {c.x - halfW, c.y - halfH, 2.f * halfW, 2.f * halfH};
}

// Share of `r` covered by the union of `covers`, sampled on a grid.
float coveredShare(const Rect& r, const std::vector<Rect>& covers) {
    // The samples are the centres of a 12 by 12 grid, 144 in all. A cover over exactly the left
    // half of the rect contains 6 of the 12 columns, which gives 72 / 144 = 0.5.
    int hit = 0, n = 0;
    for (int i = 0; i < 12; ++i)
        for (int k = 0; k < 12; ++k, ++n) {
            float x = r.xMin() + r.width * (float(i) + 0.5f) / 12.f;
            float y = r.yMin() + r.height * (float(k) + 0.5f) / 12.f;
            for (const Rect& c : covers)
                if (x >= c.xMin() && x <= c.xMax() && y >= c.yMin() && y <= c.yMax()) {
                    // A sample counts once however many covers contain it. Adding up the overlap
                    // areas instead would count overlapping covers twice.
                    ++hit;
                    break;
                }
        }
    return float(hit) / float(n);
}

// Tests call load() first, which builds the scene and records both views. show() then sets the
// army sizes, look() places the main camera, and the helpers above measure what it projects.
class GameViewTest : public ::testing::Test {
protected:
    testsupport::TestRuntime rt;

    // Builds the scene from the default assets directory for one window shape. The resolution and
    // level are set before the scene loads, so it starts with both in place. The return type is
    // void because the ASSERT macros need it.
    void load(const screenstest::WindowSize& size, int level = 1) {
        engine::Screen::setResolution(size.width, size.height);
        GameSettings::setCurLevel(level);
        ContentErrors errors;
        GameContent::set(GameContent::load(GameContent::defaultAssetsDir(), errors));
        ASSERT_TRUE(errors.empty()) << errors.text();
        AssetLibrary::build(GameContent::get());
        GameScenes::registerAll();
        engine::SceneManager::loadScene(GameScenes::kGame);
        rt.frames(2);
        if (level > 1) {
            // The map opens over the level first; the player's click on a hex closes it.
            ASSERT_TRUE(rt.runUntil([] { return GameMapsManager::current && !GameMapsManager::isLoadingMap; }, 3.f));
            GameMapsManager::Close();
            // Waits for both the map and the screen change overlay to be gone, so that the views
            // are recorded from the level itself.
            ASSERT_TRUE(rt.runUntil([] { return !GameMapsManager::current && !ScreenChangeOverlay::IsActive; }, 4.f));
        }
        engine::Camera* cam = engine::Camera::main();
        ASSERT_TRUE(cam && CardPlayer::current && CardPlayer::current->playerMoveCamera);
        // Copied before any look(), which overwrites the main camera's own position, rotation and
        // field of view.
        mainView = {cam->transform()->position(), cam->transform()->rotation(), cam->fieldOfView()};
        const engine::Camera* pick = CardPlayer::current->playerMoveCamera.get();
        // The pick view's field of view is the camera's own plus the player's addonFOV: 40 and 5
        // would give 45.
        pickView = {pick->transform()->position(), pick->transform()->rotation(),
                    pick->fieldOfView() + CardPlayer::current->addonFOV};
    }

    // Both views are shown through the main camera; the pick camera only supplies its pose. The
    // camera is returned so that the call can be passed straight to a measuring helper.
    static engine::Camera* look(const Pose& pose) {
        engine::Camera* cam = engine::Camera::main();
        cam->transform()->setPositionAndRotation(pose.position, pose.rotation);
        cam->setFieldOfView(pose.fov);
        return cam;
    }

    // Both sides show `n` at once.
    void show(int32_t n) {
        // onNumberChanged() is given no number, so the new one is stored in both players before
        // the armies are told.
        for (auto& p : CardsMode::current->players) p->number = n;
        for (ArmyController* army : armies()) army->onNumberChanged(true);
    }

    // What is wrong with how `cam` shows the armies: soldiers off the screen (when `isWhole`),
    // soldiers behind a number label, larger soldiers hidden behind nearer ones.
    static std::vector<std::string> unreadable(const engine::Camera* cam, bool isWhole) {
        // Faults are gathered as text instead of stopping at the first, so a failed comparison
        // with an empty list prints every soldier concerned.
        std::vector<std::string> faults;
        const Rect screen{0, 0, float(engine::Screen::width()), float(engine::Screen::height())};
        std::vector<Rect> labels;
        for (auto& p : CardsMode::current->players)
            if (p->numberTF) labels.push_back(labelRect(cam, p->numberTF.get()));
        std::vector<Soldier> soldiers = shownSoldiers(cam);
        for (const Soldier& s : soldiers) {
            // A tenth of the box may lie outside: a box of 10 by 20 pixels needs at least 180 of
            // its 200 in view.
            if (isWhole && area(intersection(s.box, screen)) < 0.9f * area(s.box))
                faults.push_back(s.name + " off the screen");
            // Each label is tested on its own and depth is ignored, so a soldier standing in front
            // of a number also counts once more than a quarter of its box overlaps.
            for (const Rect& l : labels)
                if (area(intersection(s.box, l)) > 0.25f * area(s.box)) faults.push_back(s.name + " behind a number");
            // Soldiers of the first formation may be hidden by the crowd; they are held only to
            // the two checks above.
            if (s.type == 0) continue;
            std::vector<Rect> nearer;
            // The margin of 0.1 keeps out the soldier itself and those at nearly the same depth.
            // Soldiers of both armies can be the nearer ones.
            for (const Soldier& o : soldiers)
                if (o.depth < s.depth - 0.1f) nearer.push_back(o.box);
            // The limit is strict: 72 of the 144 samples covered still passes, 73 does not.
            if (coveredShare(s.box, nearer) > 0.5f) faults.push_back(s.name + " hidden by the crowd");
        }
        return faults;
    }

    // Rewritten by every load(), since the window shape and level can change the cameras.
    Pose mainView, pickView;
};

TEST_F(GameViewTest, BothArmiesReadAtAGlanceInTheMainAndThePickView) {
    for (const screenstest::WindowSize& size : screenstest::windowSizes()) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        load(size);
        // 50 is one 40 and ten singles; 130 two 40s and fifty singles; 400 nine 40s and forty.
        for (int32_t n : {50, 130, 400}) {
            SCOPED_TRACE(n);
            show(n);
            EXPECT_EQ(unreadable(look(mainView), true), std::vector<std::string>{});
            // The pick view may cut soldiers off at the screen's edge, but the number and crowd
            // checks still apply.
            EXPECT_EQ(unreadable(look(pickView), false), std::vector<std::string>{});
        }
    }
}

TEST_F(GameViewTest, TheTableTheBasesAndTheRowEndsFitEveryWindowShape) {
    for (const screenstest::WindowSize& size : screenstest::windowSizes()) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        load(size);
        show(50);
        const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
        auto onScreen = [&](const engine::Camera* cam, Vec3 p, const char* what) {
            Vec3 s = cam->worldToScreenPoint(p);
            // The depth is tested too, because a point behind the camera can still project to
            // coordinates inside the window.
            EXPECT_TRUE(s.z > 0.f && s.x >= 0.f && s.x <= w && s.y >= 0.f && s.y <= h)
                << what << " at " << p.x << ", " << p.y << ", " << p.z << " shows at " << s.x << ", " << s.y;
        };
        engine::Camera* cam = look(mainView);
        for (ArmyController* army : armies()) {
            // The base's towers, and both ends of the widest line.
            Vec3 base = army->baseObject->transform()->position();
            onScreen(cam, base + Vec3(0, 8, 0), "base");
            for (const auto& f : army->allFormations)
                for (const auto& c : f->characters())
                    if (c && c->gameObject()->activeInHierarchy())
                        onScreen(cam, c->transform()->position(), "soldier");
        }
        // The deal area, the deck and both players' piles in both views.
        for (const Pose& pose : {mainView, pickView}) {
            cam = look(pose);
            // The four corners of an area 40 by 30 units around the origin, 1.2 units up.
            for (float x : {-20.f, 20.f})
                for (float z : {-15.f, 15.f}) onScreen(cam, Vec3(x, 1.2f, z), "deal corner");
            onScreen(cam, CardsMode::current->deckPosTr->position(), "deck");
            for (auto& p : CardsMode::current->players)
                onScreen(cam, p->cardsPos(), "pile");
        }
    }
}

// The result windows: nothing of the scene's floating numbers shows around or under them.
TEST_F(GameViewTest, NoNumberShowsAroundAResultWindow) {
    for (const screenstest::WindowSize& size : screenstest::windowSizes()) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        for (bool isWin : {true, false}) {
            // The scene is loaded again for each outcome, so the second window doesn't open over
            // the first.
            load(size);
            engine::Camera* cam = look(mainView);
            if (isWin) {
                WinScreen::Activate(false, nullptr);
            } else {
                FailScreen::Activate(false, nullptr);
            }
            rt.frames(1);
            // The two screens are different types, so both pointers are cast to their common base
            // for the conditional to have one type.
            GameObject* window = (isWin ? static_cast<engine::Behaviour*>(WinScreen::current.get())
                                        : static_cast<engine::Behaviour*>(FailScreen::current.get()))
                                     ->gameObject();
            Rect panel = RectTransformExtensions::getWorldRect(
                SceneObjectHelper::getChildByName(window, "Panel")->getComponent<engine::RectTransform>());
            for (auto& p : CardsMode::current->players) {
                // A hidden number passes. One that is still active must lie clear of the panel.
                if (!p->numberTF->gameObject()->activeInHierarchy()) continue;
                Rect label = labelRect(cam, p->numberTF.get());
                EXPECT_LE(area(intersection(label, panel)), 1.f) << "a number under the window";
            }
        }
    }
}

// Every moment of the coin call, at every window shape: the call (question, coin, buttons,
// hint), then the result; with the start screen's title, the readouts and the gear, both numbers
// and both armies. No two of them overlap.
TEST_F(GameViewTest, TheCoinCallCoversNeitherArmiesNorNumbersNorItself) {
    for (const screenstest::WindowSize& size : screenstest::windowSizes()) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        // Level 2 takes load() through opening and closing the map before the coin call is
        // measured.
        load(size, 2);
        CoinFlipMoveDraw* draw = CoinFlipMoveDraw::current.get();
        ASSERT_TRUE(draw && StartScreen::current && UIManager::current);
        engine::Camera* cam = look(mainView);
        using Part = std::pair<std::string, Rect>;
        // Pairs a rect with a name, which is used only to say which two parts overlap when a check
        // fails.
        auto ui = [](const std::string& name, const engine::GameObject* go) {
            return Part{name, RectTransformExtensions::getWorldRect(go->getComponent<engine::RectTransform>())};
        };
        // Parts that must stay clear in every moment. They are measured once and appended to each
        // moment's own parts below.
        std::vector<Part> always = {ui("title", SceneObjectHelper::getChildByName(StartScreen::current->gameObject(), "Plaque")),
                                    ui("money", UIManager::current->moneyField.get()),
                                    ui("keys", UIManager::current->keysField.get()),
                                    ui("question", SceneObjectHelper::getChildByName(
                                                       SceneObjectHelper::getChildByName(draw->overlay->gameObject(), "Banner"), "Title"))};
        if (StartScreen::current->settingsBtn) always.push_back(ui("gear", StartScreen::current->settingsBtn->gameObject()));
        for (auto& p : CardsMode::current->players)
            always.push_back({p->isPlayer ? "player's number" : "computer's number", labelRect(cam, p->numberTF.get())});
        for (ArmyController* army : armies()) {
            // The block the army's shown soldiers stand in.
            Rect box{0, 0, 0, 0};
            // The first soldier's box replaces the zero rect. Otherwise the block would stretch to
            // the screen's corner at 0, 0.
            bool isFirst = true;
            for (const Soldier& s : shownSoldiers(cam))
                if (s.name.find(army->gameObject()->name()) != std::string::npos) {
                    if (isFirst) box = s.box;
                    float x0 = std::min(box.xMin(), s.box.xMin()), y0 = std::min(box.yMin(), s.box.yMin());
                    float x1 = std::max(box.xMax(), s.box.xMax()), y1 = std::max(box.yMax(), s.box.yMax());
                    box = {x0, y0, x1 - x0, y1 - y0};
                    isFirst = false;
                }
            always.push_back({army->gameObject()->name(), box});
        }
        // The coin swells to 1.7 times its size in the middle of the spin.
        Part coin = ui("coin", draw->coinCont.get());
        Part swollen = coin;
        // Grown around the centre, 0.85 being half of 1.7: a coin 100 pixels wide centred at x 300
        // spans 215 to 385.
        swollen.second = {coin.second.center().x - coin.second.width * 0.85f,
                          coin.second.center().y - coin.second.height * 0.85f, coin.second.width * 1.7f,
                          coin.second.height * 1.7f};
        auto* hint = GameObject::findObjectOfType<CoinFlipTutorial>(true);
        ASSERT_TRUE(hint);
        Part pointer = ui("hint", SceneObjectHelper::getChildByName(hint->gameObject(), "Pointer"));
        // With its tip below it.
        pointer.second.y -= 20.f * (pointer.second.height / 80.f);
        // The height grows only after y has moved, since both steps read it. At 80 pixels y drops
        // by 20 and the height becomes 100; in the other order y would drop by 25.
        pointer.second.height += 20.f * (pointer.second.height / 80.f);
        // Only parts listed in the same moment are compared, so the swollen coin isn't checked
        // against the buttons or the hint.
        std::vector<std::vector<Part>> moments = {
            {coin, ui("heads", draw->headsBtn->gameObject()), ui("tails", draw->tailsBtn->gameObject()), pointer},
            {swollen},
            {coin, ui("win", draw->winInform.get())},
            {coin, ui("lose", draw->loseInform.get())}};
        for (auto& parts : moments) {
            parts.insert(parts.end(), always.begin(), always.end());
            for (size_t i = 0; i < parts.size(); ++i)
                for (size_t k = i + 1; k < parts.size(); ++k)
                    EXPECT_LE(area(intersection(parts[i].second, parts[k].second)), 1.f)
                        << parts[i].first << " and " << parts[k].first;
        }
    }
}

}  // namespace
