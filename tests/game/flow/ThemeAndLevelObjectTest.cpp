/*
 * Checks how a level dresses its scene: theme colours, skybox and haze, ambience sound, camera
 * distance, camera follow and the level label. The scene tests load the game scene for successive
 * levels and compare with the first state, since a theme must be laid over the initial look and
 * not over the previous level's. The smaller fixtures build a store with a haze object and a level
 * template, or a camera and a target, by hand. Order matters there: fields are set on inactive
 * objects, and activation then sets things going.
 */
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelObject.h"
#include "tests/game/flow/FlowFixture.h"

using namespace game;
using engine::Color;
using engine::GameObject;
using engine::RenderSettings;
using engine::Vec3;

namespace {

Color verticalFogColor() {
    GameObject* fog = SceneObjectHelper::getSceneObjectByName("VerticalFog");
    return fog->getComponent<engine::MeshRenderer>()->sharedMaterial()->color();
}

class ThemeSceneTest : public flowtest::FlowTest {};

TEST_F(ThemeSceneTest, EachLevelShowsOnlyItsOwnThemeOverTheInitialOne) {
    loadGame();
    // The first store of a process survives later loads, so this pointer is still good at the end
    // of the test. The colours are copied to have values that a later load cannot change.
    const GameSettings* store = GameSettings::instance.get();
    const Color initialSky = store->initSkyColor;
    const Color initialFog = store->initFogColor;
    const Color initialEquator = store->initEquatorColor;
    const Color authoredHaze = Color::hex(0xE2F1FB, 0.6f);
    EXPECT_EQ(initialSky, Color::hex(0x637485));

    // Level 1 plays template "First" with theme 0: sky, fog and the haze band.
    EXPECT_EQ(RenderSettings::ambientSkyColor(), Color::hex(0x102030));
    EXPECT_EQ(RenderSettings::fogColor(), Color::hex(0x405060));
    EXPECT_EQ(RenderSettings::ambientEquatorColor(), initialEquator);
    EXPECT_EQ(verticalFogColor(), Color::hex(0x708090));
    EXPECT_EQ(GameSettings::GetCurrentSettingAmbienceSoundID(), "birds");

    // Level 2, theme 1, overrides the equator only; the rest is back at the initial theme.
    GameSettings::setCurLevel(2);
    loadGame();
    EXPECT_EQ(RenderSettings::ambientSkyColor(), initialSky);
    EXPECT_EQ(RenderSettings::fogColor(), initialFog);
    EXPECT_EQ(RenderSettings::ambientEquatorColor(), Color::hex(0xA0B0C0));
    EXPECT_EQ(verticalFogColor(), authoredHaze);
    EXPECT_EQ(GameSettings::GetCurrentSettingAmbienceSoundID(), "wind");
    EXPECT_EQ(GameSettings::CurLevelObject()->gameObject()->name(), "Second");

    // Level 3 loops back to the first template.
    GameSettings::setCurLevel(3);
    loadGame();
    EXPECT_EQ(GameSettings::CurLevelObject()->gameObject()->name(), "First");
    EXPECT_EQ(RenderSettings::ambientSkyColor(), Color::hex(0x102030));
    EXPECT_EQ(store->initSkyColor, initialSky);
}

TEST_F(ThemeSceneTest, TheThemesAmbiencePlaysWithItsLevelAndCrossfadesWhenTheThemeChanges) {
    using engine::Audio;
    // Audio has to run and know both sounds before the scene loads, because the load is what
    // starts the theme's bed by its id.
    Audio::start({});
    std::vector<engine::SoundRecipe> beds(2);
    for (size_t i = 0; i < beds.size(); ++i) {
        beds[i].id = i == 0 ? "birds" : "wind";
        beds[i].group = engine::SoundGroup::Ambience;
        beds[i].isLoop = true;
        beds[i].length = 8.f;
        beds[i].sampleRate = 8000;
        beds[i].layers.resize(1);
        beds[i].layers[0].wave = engine::Waveform::Noise;
    }
    Audio::loadSounds(beds);
    loadGame();
    EXPECT_EQ(Audio::currentAmbience(), "birds");
    rt.seconds(2.f);
    EXPECT_EQ(Audio::activeVoices(), 1);

    GameSettings::setCurLevel(2);
    loadGame();
    EXPECT_EQ(Audio::currentAmbience(), "wind");
    EXPECT_EQ(Audio::activeVoices(), 2) << "the old bed fades out under the new one";
    rt.seconds(Audio::kAmbienceFadeSeconds + 0.1f);
    EXPECT_EQ(Audio::activeVoices(), 1);
    // Level 4 has the same theme as level 2: the bed goes on without a seam.
    GameSettings::setCurLevel(4);
    // The count is read right after the load: a bed started anew would show here as a second
    // voice, like after the change to level 2.
    loadGame();
    EXPECT_EQ(Audio::currentAmbience(), "wind");
    EXPECT_EQ(Audio::activeVoices(), 1);
}

TEST_F(ThemeSceneTest, TheCameraMovesBackByTheLevelsDistanceOnceEachLoad) {
    loadGame();
    Vec3 base = engine::Camera::main()->transform()->position();
    Vec3 forward = engine::Camera::main()->transform()->forward();
    EXPECT_NEAR(base.y, 92.f, 1e-3f);
    // The level is loaded twice because an offset added to an already moved camera would end 8
    // units back after the second pass instead of 4.
    for (int pass = 0; pass < 2; ++pass) {
        GameSettings::setCurLevel(2);
        loadGame();
        Vec3 moved = engine::Camera::main()->transform()->position();
        EXPECT_NEAR(glm::length(moved - (base - forward * 4.f)), 0.f, 1e-3f);
    }
}

// The store on its own, with hand-made themes, a haze object and one level template.
class ThemeTest : public testsupport::EngineTest {
protected:
    // The render settings and the haze must be in place before the first store wakes, as it takes
    // them as the initial look that themes are laid over.
    void SetUp() override {
        RenderSettings::setAmbientSkyColor(kInitSky);
        RenderSettings::setAmbientEquatorColor(kInitEquator);
        RenderSettings::setAmbientGroundColor(kInitGround);
        RenderSettings::setFogColor(kInitFog);
        RenderSettings::setSkybox(initSkyBox);
        GameObject* fog = GameObject::create("VerticalFog");
        fog->addComponent<engine::MeshRenderer>(engine::Mesh::primitive(engine::PrimitiveType::Quad),
                                                hazeMaterial);
        {
            // The template belongs to the asset scene, so it does not count as a level object left
            // in the play scene, which a level load removes.
            engine::SceneManager::CreationScope scope(engine::SceneManager::assetScene());
            tmpl = GameObject::create("Level");
            tmpl->setActive(false);
            tmpl->addComponent<LevelObject>();
        }
    }

    // A level load with these themes and this theme number.
    void play(std::vector<SettingConfig> themes, int settingsID) {
        tmpl->getComponent<LevelObject>()->settingsID = settingsID;
        GameObject* go = GameObject::create("GameSettings");
        go->setActive(false);
        auto* gs = go->addComponent<GameSettings>();
        gs->CLEAR_SAVES = false;
        gs->levelsPrefabs.emplace_back(tmpl.get());
        // After the first call the living store is an older one and the new store merely triggers
        // the level setup on it, so the themes must reach both. The copy comes before the move,
        // which gives the vector's contents away.
        if (GameSettings::instance) GameSettings::instance->settingsConfig = themes;
        gs->settingsConfig = std::move(themes);
        go->setActive(true);
    }

    static SettingConfig theme(int id) {
        SettingConfig t;
        t.settingID = id;
        return t;
    }

    const Color kInitSky = Color::hex(0x111111), kInitEquator = Color::hex(0x222222),
                kInitGround = Color::hex(0x333333), kInitFog = Color::hex(0x444444);
    std::shared_ptr<engine::Material> initSkyBox = engine::Material::create(engine::MaterialKind::Sky);
    std::shared_ptr<engine::Material> hazeMaterial =
        engine::Material::create(engine::MaterialKind::Unlit, Color::hex(0x555555));
    engine::Ref<GameObject> tmpl;
};

TEST_F(ThemeTest, OnlyTheFlaggedOverridesOfTheFirstMatchingThemeApply) {
    auto sky = engine::Material::create(engine::MaterialKind::Sky);
    // The colours are filled in but their change flags stay off, so red anywhere would mean a flag
    // was ignored. The skybox has no such flag: setting it is enough. Theme 1 comes first to show
    // that the id is matched, not the position.
    SettingConfig skyOnly = theme(3);
    skyOnly.skyBox = sky;
    skyOnly.skyColor = skyOnly.fogColor = skyOnly.equatorColor = skyOnly.groundColor = Color::hex(0xFF0000);
    skyOnly.verticalFogColor = Color::hex(0xFF0000);
    play({theme(1), skyOnly}, 3);
    EXPECT_EQ(RenderSettings::skybox(), sky);
    EXPECT_EQ(RenderSettings::ambientSkyColor(), kInitSky);
    EXPECT_EQ(RenderSettings::ambientEquatorColor(), kInitEquator);
    EXPECT_EQ(RenderSettings::ambientGroundColor(), kInitGround);
    EXPECT_EQ(RenderSettings::fogColor(), kInitFog);
    EXPECT_EQ(verticalFogColor(), Color::hex(0x555555));

    // Both themes have id 5; green from the first must win over the second. The skybox of the
    // previous play must be gone too, although this theme does not name one.
    SettingConfig first = theme(5), second = theme(5);
    first.changeGroundColor = true;
    first.groundColor = Color::hex(0x00FF00);
    first.changeVerticalFogColor = true;
    first.verticalFogColor = Color::hex(0x0000FF);
    second.changeGroundColor = true;
    second.groundColor = Color::hex(0xFF00FF);
    play({first, second}, 5);
    EXPECT_EQ(RenderSettings::skybox(), initSkyBox);
    EXPECT_EQ(RenderSettings::ambientGroundColor(), Color::hex(0x00FF00));
    EXPECT_EQ(verticalFogColor(), Color::hex(0x0000FF));
    // The renderer got its own copy: the shared material keeps its authored colour.
    EXPECT_EQ(hazeMaterial->color(), Color::hex(0x555555));

    // No theme here has id -1, and the empty list has none at all; both leave the initial look.
    play({first}, -1);
    EXPECT_EQ(RenderSettings::ambientGroundColor(), kInitGround);
    play({}, 5);
    EXPECT_EQ(RenderSettings::ambientGroundColor(), kInitGround);
    EXPECT_EQ(GameSettings::GetCurrentSettingAmbienceSoundID(), "");
}

TEST_F(ThemeTest, GrabbingAThemeCopiesTheRenderSettingsAndTheHazeButNoFlags) {
    SettingConfig grabbed;
    grabbed.grabTheme();
    EXPECT_EQ(grabbed.skyBox, initSkyBox);
    EXPECT_EQ(grabbed.skyColor, kInitSky);
    EXPECT_EQ(grabbed.equatorColor, kInitEquator);
    EXPECT_EQ(grabbed.groundColor, kInitGround);
    EXPECT_EQ(grabbed.fogColor, kInitFog);
    EXPECT_EQ(grabbed.verticalFogColor, Color::hex(0x555555));
    EXPECT_FALSE(grabbed.changeSkyColor || grabbed.changeFogColor || grabbed.changeVerticalFogColor);
}

TEST_F(ThemeTest, ALevelObjectLeftInTheSceneByItsAuthorNeverPlays) {
    GameObject* stray = GameObject::create("Stray");
    stray->addComponent<LevelObject>();
    engine::Ref<GameObject> strayRef(stray);
    // Without isRuntime the object switches itself off on being added, and the next level load
    // destroys it, as the Ref then shows.
    EXPECT_FALSE(stray->activeSelf());
    play({}, 0);
    EXPECT_FALSE(strayRef);
    ASSERT_NE(GameSettings::CurLevelObject(), nullptr);
    EXPECT_TRUE(GameSettings::CurLevelObject()->isRuntime);
    EXPECT_TRUE(GameSettings::CurLevelObject()->gameObject()->activeSelf());
}

class CameraLookTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        GameObject* camGo = GameObject::create("Main Camera");
        camGo->setTag("MainCamera");
        camGo->addComponent<engine::Camera>();
        cam = camGo->transform();
        cam->setPosition({0.f, 2.f, -10.f});
        target = GameObject::create("Target")->transform();
        target->setPosition({10.f, 5.f, 20.f});
        GameObject* go = GameObject::create("Level");
        go->setActive(false);
        level = go->addComponent<LevelObject>();
        // Set before activation, since a level object without this mark switches itself off.
        level->isRuntime = true;
        level->cameraLookAtObject = target;
        level->cameraFollowX = true;
        level->cameraFollowY = true;
        go->setActive(true);
    }

    engine::Transform* cam = nullptr;
    engine::Transform* target = nullptr;
    LevelObject* level = nullptr;
};

TEST_F(CameraLookTest, TheCameraSnapsWithForceThenClosesAQuarterOfTheGapPerStep) {
    level->updateCameraLook(true);
    // With force the camera takes x and y of the target in one step and keeps its own z of -10. No
    // sideways gap is left, so it looks straight ahead.
    EXPECT_NEAR(glm::length(cam->position() - Vec3(10.f, 5.f, -10.f)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::length(cam->forward() - Vec3(0.f, 0.f, 1.f)), 0.f, 1e-5f);

    target->setPosition({20.f, 15.f, 20.f});
    engine::Time::setFixedDeltaTime(0.02f);
    level->updateCameraLook(false);
    // t = 0.02 x 12 = 0.24 of the way, per axis; z stays.
    EXPECT_NEAR(cam->position().x, 12.4f, 1e-4f);
    EXPECT_NEAR(cam->position().y, 7.4f, 1e-4f);
    EXPECT_NEAR(cam->position().z, -10.f, 1e-4f);
    // The turn towards (dx, 0, 5) is limited to 2 x 0.02 degrees per step.
    Vec3 look = cam->forward();
    // Even the remaining gap of 7.6 asks for atan(7.6 x 0.03 / 5), about 2.6 degrees, so the limit
    // of 0.04 decides the result.
    EXPECT_NEAR(std::atan2(look.x, look.z) * engine::math::kRad2Deg, 0.04f, 1e-3f);
    EXPECT_NEAR(look.y, 0.f, 1e-5f);
    level->updateCameraLook(false);
    EXPECT_NEAR(cam->position().x, 12.4f + 0.24f * 7.6f, 1e-3f);

    // A longer step takes a larger share: 0.05 x 12 = 0.6, so x goes from 14.224 to about 17.69.
    engine::Time::setFixedDeltaTime(0.05f);
    level->updateCameraLook(false);
    EXPECT_NEAR(cam->position().x, 14.224f + 0.6f * (20.f - 14.224f), 1e-3f);

    level->updateCameraLook(true);
    EXPECT_NEAR(glm::length(cam->forward() - Vec3(0.f, 0.f, 1.f)), 0.f, 1e-5f);
    // Without a target even a forced call must do nothing: the camera stays at x = 20 although the
    // object moved to -50.
    level->cameraLookAtObject = nullptr;
    target->setPosition({-50.f, 0.f, 0.f});
    level->updateCameraLook(true);
    EXPECT_NEAR(cam->position().x, 20.f, 1e-3f);
}

TEST_F(CameraLookTest, WithoutFollowFlagsOnlyTheSidewaysTurnApplies) {
    level->cameraFollowX = level->cameraFollowY = false;
    level->updateCameraLook(true);
    EXPECT_NEAR(glm::length(cam->position() - Vec3(0.f, 2.f, -10.f)), 0.f, 1e-4f);
    Vec3 look = cam->forward();
    EXPECT_NEAR(look.y, 0.f, 1e-4f);
    // The camera at x = 0 has the target 10 to the side: 10 x 0.03 = 0.3 against a depth of 5
    // gives a slope of 0.06. The height gap of 3 adds no tilt, and force lifts the step limit on
    // the turn.
    EXPECT_NEAR(look.x / look.z, 10.f * 0.03f / 5.f, 1e-4f);
}

TEST(LevelInfoTest, TheLabelShowsThePrefixAndTheLevelCounter) {
    testsupport::TestRuntime rt;
    GameSettings::setCurLevel(7);
    GameObject* info = GameObject::create("LevelInfo");
    info->setActive(false);
    // The label is found as a child, so it is made before the component wakes. The bare object
    // below has no such child and must get through its first frame all the same.
    auto* text = GameObject::create("LevelTF", info->transform())->addComponent<engine::Text>();
    info->addComponent<LevelInfo>();
    info->setActive(true);
    GameObject* bare = GameObject::create("Bare");
    bare->addComponent<LevelInfo>();
    rt.frames(1);
    EXPECT_EQ(text->text(), "Level 7");
}

}  // namespace
