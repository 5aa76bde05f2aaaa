/*
 * Follows the level flow content from its JSON text to the running scenes. The shipped files must
 * load without an error, and each broken text must give a message that names the file and the
 * field. Templates built from the records must keep their scenery and camera target when copied.
 * The scene tests then check object order, camera framing, overlaps on the portrait screen and
 * lookups that fail. Errors gather in a ContentErrors object instead of stopping the test, so each
 * check uses one of its own and prints its text on failure.
 */
#include <set>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/content/GameScenes.h"
#include "game/duel/CoinFlipMoveDraw.h"
#include "game/duel/CoinFlipTutorial.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelObject.h"
#include "game/map/GameMap.h"
#include "game/map/GameMapsManager.h"
#include "game/map/MapHex.h"
#include "game/ui/LoadingSceneController.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/game/ui/ScreensFixtures.h"

using namespace game;
using engine::GameObject;

namespace {

TEST(FlowContentTest, TheShippedThemesAndLevelObjectsLoadCleanAndCoverEveryTheme) {
    GameContent content;
    ContentErrors errors;
    // Themes come first, because the settingsID of a level object is checked against them.
    LevelFlowContent::loadThemes(GameContent::defaultAssetsDir(), content, errors);
    LevelFlowContent::loadLevelObjects(GameContent::defaultAssetsDir(), content, errors);
    ASSERT_TRUE(errors.empty()) << errors.text();
    ASSERT_GE(content.themes.size(), 6u);
    ASSERT_GE(content.levelObjects.size(), 20u);

    // Colours are kept as red, green and blue triples, so two themes with the same colour fall
    // together into one entry.
    std::set<std::tuple<float, float, float>> skies, fogs;
    for (const SettingConfig& t : content.themes) {
        SCOPED_TRACE("theme " + std::to_string(t.settingID));
        EXPECT_TRUE(t.skyBox);
        EXPECT_TRUE(t.changeSkyColor && t.changeEquatorColor && t.changeGroundColor && t.changeFogColor &&
                    t.changeVerticalFogColor);
        EXPECT_FALSE(t.ambienceSoundID.empty());
        skies.insert({t.skyColor.r, t.skyColor.g, t.skyColor.b});
        fogs.insert({t.fogColor.r, t.fogColor.g, t.fogColor.b});
    }
    // As many different colours as themes means that no two themes share a sky, and the next line
    // asks the same of the fog.
    EXPECT_EQ(skies.size(), content.themes.size());
    EXPECT_EQ(fogs.size(), content.themes.size());

    std::set<int> used;
    for (size_t i = 0; i < content.levelObjects.size(); ++i) {
        const LevelObjectRecord& lo = content.levelObjects[i];
        used.insert(lo.settingsID);
        EXPECT_GE(lo.props.size(), 10u) << lo.name;
        // Neighbouring levels look different.
        if (i > 0) {
            EXPECT_NE(lo.settingsID, content.levelObjects[i - 1].settingsID) << lo.name;
        }
    }
    // Each settingsID names an existing theme, or the load would have reported it, so equal counts
    // mean that no theme is left unused.
    EXPECT_EQ(used.size(), content.themes.size());
}

// A text to parse and the message it must give, with the path to the field. Both point at string
// literals, which live for the whole run.
struct BadCase {
    const char* json;
    const char* message;
};

TEST(FlowContentTest, BadThemesAreReportedWithFileAndField) {
    for (BadCase c : {
             // The cases run from text that is not JSON, through unknown, empty and missing
             // fields, to values of the wrong kind. Indexes count from 0, and of two equal ids the
             // later entry is reported: the second theme with settingID 0 is themes[1]. A misspelt
             // field is answered with the nearest known name.
             BadCase{"{", "themes.json: is not valid JSON"},
             BadCase{R"({"theme": []})", R"(themes.json: "theme" is not a known field; did you mean "themes"?)"},
             BadCase{R"({"themes": []})", "themes.json: themes: is empty"},
             BadCase{R"({"themes": [{"name": "x"}]})", "themes.json: themes[0].settingID: is missing"},
             BadCase{R"({"themes": [{"settingID": 1.5}]})",
                     "themes.json: themes[0].settingID: must be a whole number from -1000000 to 1000000, not 1.5"},
             BadCase{R"({"themes": [{"settingID": 0}, {"settingID": 0}]})",
                     "themes.json: themes[1].settingID: 0 is used by an earlier theme"},
             BadCase{R"({"themes": [{"settingID": 0, "fogColor": "#12345"}]})",
                     R"(themes.json: themes[0].fogColor: "#12345" is not a colour (#RRGGBB or #RRGGBBAA))"},
             BadCase{R"({"themes": [{"settingID": 0, "skyColor": 3}]})",
                     "themes.json: themes[0].skyColor: must be a text, not 3"},
             BadCase{R"({"themes": [{"settingID": 0, "skyBox": {"top": "#000000", "bottom": "#000000"}}]})",
                     "themes.json: themes[0].skyBox.horizon: is missing"},
             BadCase{R"({"themes": [{"settingID": 0, "fogColour": "#000000"}]})",
                     R"(themes.json: themes[0]: "fogColour" is not a known field; did you mean "fogColor"?)"},
         }) {
        ContentErrors errors;
        LevelFlowContent::parseThemes(c.json, "themes.json", errors);
        // Looks for the expected message among all those reported, so further errors from the same
        // text do no harm.
        EXPECT_TRUE(errors.contains(c.message)) << c.json << "\n" << errors.text();
    }
}

TEST(FlowContentTest, BadLevelObjectsAreReportedWithFileAndField) {
    // A single theme with id 0, so 0 is a valid settingsID in the cases below and 9 names nothing.
    std::vector<SettingConfig> themes(1);
    themes[0].settingID = 0;
    // Puts the body behind a valid name and settingsID, so the fault lies in the body alone. The
    // body follows a comma and must bring its own props, since a level object needs them.
    auto one = [](const std::string& body) {
        return R"({"levelObjects": [{"name": "A", "settingsID": 0, )" + body + "}]}";
    };
    // Props at x 50 stand clear of the field, so those cases meet the fault they are meant for.
    // Only the sphere at x 0, z 10 stands on the field, and as the second prop it is reported as
    // props[1]. Wrong values are printed back in compact form: [50, 0] in the text becomes [50,0]
    // in the message.
    std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"levelObjects": [{"name": "A", "settingsID": 9, "props": []}]})",
         "lo.json: levelObjects[0].settingsID: 9 names no theme of assets/themes.json"},
        {R"({"levelObjects": [{"name": "A", "settingsID": 0, "props": []}, {"name": "A", "settingsID": 0, "props": []}]})",
         R"(lo.json: levelObjects[1].name: "A" is used twice)"},
        {R"({"levelObjects": [{"settingsID": 0, "props": []}]})",
         "lo.json: levelObjects[0].name: is missing"},
        {one(R"("props": {})"), "lo.json: levelObjects[0].props: must be a list"},
        {one(R"("props": [{"mesh": "Cone", "position": [50, 0, 0]}])"),
         R"(lo.json: levelObjects[0].props[0].mesh: "Cone" is not a mesh)"},
        {one(R"("props": [{"mesh": "Cube", "position": [50, 0]}])"),
         "lo.json: levelObjects[0].props[0].position: must be three numbers [x, y, z] from -2000 to 2000, not [50,0]"},
        {one(R"("props": [{"mesh": "Cube", "position": [50, 0, 0], "scale": [1, 0, 1]}])"),
         "lo.json: levelObjects[0].props[0].scale: must be above 0 on every axis"},
        {one(R"("props": [{"mesh": "Cube", "position": [50, 0, 0], "kind": "shiny"}])"),
         R"(lo.json: levelObjects[0].props[0].kind: "shiny" is not lit, unlit or glow)"},
        {one(R"("props": [{"mesh": "Cube", "position": [50, 0, 0]}, {"mesh": "Sphere", "position": [0, 1, 10]}])"),
         "lo.json: levelObjects[0].props[1]: stands on the field (x 0, z 10) and would hide the duel"},
        {one(R"("camera": {"addDist": -2}, "props": [])"),
         "lo.json: levelObjects[0].camera.addDist: must be a number from 0 to 500, not -2"},
        {one(R"("camera": {"lookAt": "Tower"}, "props": [])"),
         R"(lo.json: levelObjects[0].camera.lookAt: "Tower" names no prop of this level object)"},
        {one(R"("camera": {"followX": "yes"}, "props": [])"),
         R"(lo.json: levelObjects[0].camera.followX: must be true or false, not "yes")"},
    };
    for (const auto& [json, message] : cases) {
        // New for each case, so a message from an earlier text cannot satisfy a later one.
        ContentErrors errors;
        LevelFlowContent::parseLevelObjects(json, "lo.json", themes, errors);
        EXPECT_TRUE(errors.contains(message)) << json << "\n" << errors.text();
    }

    // A flat floor patch may cover the field.
    ContentErrors errors;
    // The patch is 0.2 high with its centre at -0.1, so its top lies at height 0 and hides
    // nothing, though it spreads 100 units across the field.
    auto ok = LevelFlowContent::parseLevelObjects(
        one(R"("props": [{"mesh": "Cube", "position": [0, -0.1, 0], "scale": [100, 0.2, 100]}])"), "lo.json",
        themes, errors);
    EXPECT_TRUE(errors.empty()) << errors.text();
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0].props[0].primitive, engine::PrimitiveType::Cube);
}

TEST(FlowContentTest, MissingFilesAreNamed) {
    testsupport::TempDir empty;
    GameContent content;
    ContentErrors errors;
    // Both loads run, so the second file is reported as well even though no theme was read before
    // it.
    LevelFlowContent::loadThemes(empty.path(), content, errors);
    LevelFlowContent::loadLevelObjects(empty.path(), content, errors);
    EXPECT_TRUE(errors.contains("assets/themes.json: is missing"));
    EXPECT_TRUE(errors.contains("assets/level_objects.json: is missing"));
}

TEST(FlowContentTest, ALevelTemplateKeepsItsSceneryAndItsCameraTargetInTheCopy) {
    testsupport::TestRuntime rt;
    std::vector<SettingConfig> themes(1);
    ContentErrors errors;
    GameContent content;
    content.levelObjects = LevelFlowContent::parseLevelObjects(
        R"({"levelObjects": [{"name": "Tower Level", "settingsID": 0,
            "camera": {"followX": true, "addDist": 3, "lookAt": "Tower"},
            "props": [{"name": "Rock", "mesh": "Sphere", "position": [40, 1, 0], "color": "#808080"},
                      {"name": "Tower", "mesh": "Cylinder", "position": [-40, 5, 60], "kind": "glow"}]}]})",
        "lo.json", themes, errors);
    ASSERT_TRUE(errors.empty()) << errors.text();
    AssetLibrary library;
    {
        // Objects made inside this block go to the asset scene. The scope ends with the block, so
        // the copy made further down is not created under it.
        engine::SceneManager::CreationScope scope(engine::SceneManager::assetScene());
        LevelFlowContent::buildTemplates(content, library);
    }
    ASSERT_EQ(library.levelsPrefabs.size(), 1u);
    GameObject* tmpl = library.levelsPrefabs[0].get();
    // The template stays inactive, so it takes no part in a running scene; only copies of it are
    // meant to be used.
    EXPECT_FALSE(tmpl->activeSelf());
    auto* lo = tmpl->getComponent<LevelObject>();
    ASSERT_NE(lo, nullptr);
    EXPECT_EQ(lo->settingsID, 0);
    EXPECT_TRUE(lo->cameraFollowX);
    EXPECT_FLOAT_EQ(lo->cameraAddDist, 3.f);
    GameObject* scenery = SceneObjectHelper::getChildByName(tmpl, "Scenery");
    ASSERT_NE(scenery, nullptr);
    // Both props hang under the one Scenery child, so they are copied together with the level.
    EXPECT_EQ(scenery->transform()->childCount(), 2);
    GameObject* tower = SceneObjectHelper::getChildByName(scenery, "Tower");
    // The lookAt name from the text has become a reference to the transform of the prop with that
    // name.
    EXPECT_EQ(lo->cameraLookAtObject.get(), tower->transform());
    EXPECT_EQ(tower->getComponent<engine::MeshRenderer>()->sharedMaterial()->kind(),
              engine::MaterialKind::Glow);

    GameObject* copy = engine::Object::instantiate(tmpl);
    auto* copied = copy->getComponent<LevelObject>();
    // The target must be the tower inside the copy. Had it stayed on the template, the camera of
    // the running level would look at an object of the asset scene.
    EXPECT_EQ(copied->cameraLookAtObject.get(),
              SceneObjectHelper::getChildByName(SceneObjectHelper::getChildByName(copy, "Scenery"), "Tower")
                  ->transform());
}

class GameSceneLayoutTest : public flowtest::FlowTest {};

TEST_F(GameSceneLayoutTest, TheProgressObjectsComeFirstAndTheViewShowsBothArmiesAndTheTable) {
    engine::SceneManager::loadScene(1);
    rt.frames(1);
    std::vector<std::string> persistent;
    // Collected in root order, because the order itself is tested: ABTest has to stand before
    // GameSettings, so that a new test version can erase the data before the store reads it.
    for (GameObject* root : engine::SceneManager::persistentScene().rootGameObjects())
        persistent.push_back(root->name());
    // The soldiers' idle breathing is created by its start-up hook after the first scene.
    EXPECT_EQ(persistent, (std::vector<std::string>{"ABTest", "GameSettings", "IdleCharactersAnim"}));
    std::vector<std::string> roots;
    for (GameObject* root : engine::SceneManager::activeScene().rootGameObjects())
        roots.push_back(root->name());
    // The comparison is ordered and complete, so a new root object in the game scene needs an
    // entry here at its own place.
    std::vector<std::string> expected = {"Main Camera",       "Directional Light", "Ground",
                                         "VerticalFog",       "GameController",    "CoinFlipMoveDraw",
                                         "CoinFlipTutorial",  "CardClickTutorial", "APIManager",
                                         "AttributionManual", "EventSystem",       "First"};
    EXPECT_EQ(roots, expected);

    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // The deal area of the table, both front blocks of ten soldiers a line (five lines deep, up to
    // the heads) and both bases on their flanks.
    for (engine::Vec3 p : {engine::Vec3(-23, 1, -12), engine::Vec3(23, 1, -12), engine::Vec3(-23, 1, 12),
                           engine::Vec3(23, 1, 12), engine::Vec3(-14, 0, -35), engine::Vec3(14, 0, -23),
                           engine::Vec3(-14, 3.5f, 35), engine::Vec3(14, 3.5f, 23), engine::Vec3(-20, 0, -24),
                           engine::Vec3(20, 8, 24)}) {
        engine::Vec3 s = cam->worldToScreenPoint(p);
        // A point behind the camera could still give x and y inside the screen, so it must first
        // be shown to lie in front.
        EXPECT_GT(s.z, 0.f);
        EXPECT_GT(s.x, 0.f) << p.x << "," << p.z;
        EXPECT_LT(s.x, 1080.f) << p.x << "," << p.z;
        EXPECT_GT(s.y, 0.f) << p.x << "," << p.z;
        EXPECT_LT(s.y, 1920.f) << p.x << "," << p.z;
    }
}

TEST_F(GameSceneLayoutTest, TheCoinFlipOverlayFitsThePortraitScreenWithoutOverlaps) {
    loadGame();
    // Level 1 hides the draw at once, so the layout is checked on level 2, which has a coin flip.
    GameSettings::setCurLevel(2);
    loadGame();
    // Taken after the second load, which replaced the draw of the first.
    CoinFlipMoveDraw* draw = CoinFlipMoveDraw::current.get();
    // The whole game scene: every label on its plaque, the coin's letters on its faces.
    EXPECT_EQ(screenstest::labelsOffTheirPlaque(), std::vector<std::string>{});
    auto rectOf = [](GameObject* go) {
        return RectTransformExtensions::getWorldRect(go->getComponent<engine::RectTransform>());
    };
    GameObject* overlay = draw->overlay->gameObject();
    GameObject* title =
        SceneObjectHelper::getChildByName(SceneObjectHelper::getChildByName(overlay, "Banner"), "Title");
    // The coin-flip hint's tag over its whole bob, 40 units down.
    GameObject* hint = GameObject::findObjectOfType<CoinFlipTutorial>(true)->gameObject();
    engine::Rect tag = rectOf(SceneObjectHelper::getChildByName(hint, "Pointer"));
    tag.y -= 20.f;
    tag.height += 20.f;
    using Part = std::pair<std::string, engine::Rect>;
    // Both result messages are measured where they are laid out, so no spin has to be played for
    // either outcome.
    const Part coin{"Coin", rectOf(draw->coinCont.get())}, question{"Title", rectOf(title)},
        heads{"HeadsBtn", rectOf(draw->headsBtn->gameObject())},
        tails{"TailsBtn", rectOf(draw->tailsBtn->gameObject())},
        win{"WinInform", rectOf(draw->winInform.get())}, lose{"LoseInform", rectOf(draw->loseInform.get())},
        pointer{"hint", tag};
    // What shows together: the call with its hint, then the result after the spin.
    const std::vector<std::vector<Part>> moments = {
        {coin, question, heads, tails, pointer}, {coin, question, win}, {coin, question, lose}};
    // Each moment is checked by itself. The two messages may share a place, because they stand in
    // different moments and are not compared with each other.
    for (const auto& parts : moments) {
        for (const auto& [name, r] : parts) {
            SCOPED_TRACE(name);
            EXPECT_GE(r.xMin(), 0.f);
            EXPECT_LE(r.xMax(), 1080.f);
            EXPECT_GE(r.yMin(), 0.f);
            EXPECT_LE(r.yMax(), 1920.f);
        }
        // Starting k after i compares each pair once and no part with itself.
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t k = i + 1; k < parts.size(); ++k) {
                const engine::Rect &a = parts[i].second, &b = parts[k].second;
                // Two rectangles overlap only when they do so on both axes. The comparisons are
                // strict, so parts that just touch pass: one ending at x 500 and another beginning
                // there are not reported.
                bool overlaps =
                    a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
                EXPECT_FALSE(overlaps) << parts[i].first << " and " << parts[k].first;
            }
    }
    // Tappable at a thumb's size, and labels that fit their boxes.
    EXPECT_GE(heads.second.height, 120.f);
    // Hidden texts are included, so labels that show only after the spin are measured too.
    for (auto* text : draw->gameObject()->getComponentsInChildren<engine::Text>(true)) {
        auto r = rectOf(text->gameObject());
        // One line of text must fit its box in height. With the smallest size of 48 allowed below,
        // no text box can be lower than 48.
        EXPECT_LE(float(text->fontSize()), r.height) << text->text();
        EXPECT_GE(text->fontSize(), 48) << text->text();
    }
}

// The shipped content, its templates and the three scenes, as the program starts them.
void useShippedContent() {
    ContentErrors errors;
    // The order matters: the templates are built from the content set here, and the scenes are
    // registered last, when both are ready for loadScene.
    GameContent::set(GameContent::load(GameContent::defaultAssetsDir(), errors));
    // A failure here ends only this helper, and the calling test still runs on.
    ASSERT_TRUE(errors.empty()) << errors.text();
    AssetLibrary::build(GameContent::get());
    GameScenes::registerAll();
}

TEST(ShippedGameSceneTest, TheGameSceneStartsTheFirstLevelInItsTheme) {
    testsupport::TestRuntime rt;
    useShippedContent();
    engine::SceneManager::loadScene(GameScenes::kGame);
    // Long enough for the one-second delay after which level 1 starts without a coin flip.
    rt.seconds(1.5f);
    ASSERT_TRUE(GameController::current);
    EXPECT_TRUE(GameController::GameStarted);
    const LevelObjectRecord& first = GameContent::get().levelObjects.front();
    // The first record belongs to level 1. Its settingsID picks the theme, and since a repeated id
    // is a load error, at most one theme matches.
    for (const SettingConfig& t : GameContent::get().themes)
        if (t.settingID == first.settingsID) {
            EXPECT_EQ(engine::RenderSettings::ambientSkyColor(), t.skyColor);
        }
    // Failures logged while the scene was built and the level started are caught here, even if the
    // checks above passed.
    EXPECT_EQ(rt.log().count(engine::LogLevel::Error), 0);
}

// Like the game scene, the loading scene and the map over a level find every object they look up.
TEST(ShippedGameSceneTest, TheLoadingAndMapScenesBuildAndWakeWithEveryLookupFound) {
    testsupport::TestRuntime rt;
    useShippedContent();
    GameSettings::setCurLevel(3);

    engine::SceneManager::loadScene(GameScenes::kLoading);
    rt.frames(1);
    // Exactly one loader is expected, so loaders[0] below is the one that drives the scene.
    auto loaders = engine::GameObject::findObjectsOfType<LoadingSceneController>();
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_TRUE(loaders[0]->progressFill);
    // The loading scene has to move on to the map by itself; 5 s is only the limit of the wait.
    ASSERT_TRUE(rt.runUntil([] { return engine::SceneManager::activeScene().buildIndex() == GameScenes::kMap; },
                            5.f));
    // Gives the objects of the map time to wake before their references are read.
    rt.frames(2);
    ASSERT_TRUE(GameMapsManager::current);
    EXPECT_TRUE(GameMapsManager::current->camera);
    GameMap* map = GameMap::current.get();
    ASSERT_TRUE(map);
    // Without a hex the loop below would pass and check nothing.
    ASSERT_FALSE(map->mapHexes.empty());
    for (const auto& hex : map->mapHexes) {
        // Names the hex in a failure, since the check below is the same for each of them.
        SCOPED_TRACE(hex->saveID);
        // Each hex needs all four state objects, whatever state it is in at level 3, because its
        // state changes as the player moves on.
        EXPECT_TRUE(hex->completeState && hex->unlockedState && hex->lockedState && hex->unavailableState);
    }
    // One runtime carries both scenes, so this count covers the loading scene as well as the map.
    EXPECT_EQ(rt.log().count(engine::LogLevel::Error), 0);
}

}  // namespace
