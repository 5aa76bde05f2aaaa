/*
 * Builds a fixed battle scene that uses many of the engine's features at once: sky, fog, light,
 * meshes, world text, particles and a HUD. The build function sets the global render settings
 * first, then creates the objects through small helpers and adds the HUD last. It returns pointers
 * to a few objects and the counts of soldiers and cards. After that the scene moves by itself, as
 * each soldier carries a component that swings it around the place where it was set down.
 */
#include "tests/engine/backend/DemoScene.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace backendtest {

using namespace engine;

namespace {

// Position and scale are local, so they count from the parent if there is one and from the world
// otherwise. The material is shared, not made per object, which lets a whole army use one.
GameObject* meshObject(const std::string& name, PrimitiveType type, const std::shared_ptr<Material>& material,
                       Vec3 position, Vec3 scale, Transform* parent = nullptr) {
    GameObject* go = GameObject::create(name, parent);
    go->transform()->setLocalPosition(position);
    go->transform()->setLocalScale(scale);
    go->addComponent<MeshRenderer>(Mesh::primitive(type), material);
    return go;
}

RectTransform* element(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* rect = GameObject::create(name, parent)->addComponent<RectTransform>();
    // Both anchors are the same point, so the element does not stretch with its parent and the
    // size delta is its full size. With the pivot in the middle, the position places the element's
    // centre relative to that anchor.
    rect->setAnchors(anchor, anchor);
    rect->setPivot({0.5f, 0.5f});
    rect->setAnchoredPosition(position);
    rect->setSizeDelta(size);
    return rect;
}

Image* panel(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size, Color color,
             ImageShape shape = ImageShape::RoundedRectangle, float radius = 24.f) {
    auto* image = element(name, parent, anchor, position, size)->gameObject()->addComponent<Image>();
    image->setColor(color);
    image->setShape(shape);
    image->setCornerRadius(radius);
    return image;
}

Text* label(const std::string& name, Transform* parent, Vec2 position, Vec2 size, const std::string& text,
            int fontSize, Color color = Color::white(), TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto* t = element(name, parent, {0.5f, 0.5f}, position, size)->gameObject()->addComponent<Text>();
    t->setText(text);
    t->setFontSize(fontSize);
    t->setColor(color);
    t->setAlignment(alignment);
    // A label lies on top of its panel, so it must not catch the pointer in the panel's place.
    t->setRaycastTarget(false);
    return t;
}

// Positions are offsets from the anchor with y upward, so elements at the top edge need a negative
// y and those at the bottom a positive one.
void buildHud(DemoScene& scene) {
    auto* canvas = GameObject::create("HUD")->addComponent<Canvas>();
    Transform* root = canvas->transform();

    // The centre is 110 below the top edge and the bar 150 high, so 110 - 75 = 35 units stay free
    // above it.
    Transform* top = panel("TopBar", root, {0.5f, 1.f}, {0, -110}, {1000, 150},
                           Color(0.08f, 0.1f, 0.16f, 0.72f), ImageShape::RoundedRectangle, 40.f)
                         ->transform();
    label("Level", top, {0, 28}, {400, 60}, "LEVEL 7", 44, Color(0.95f, 0.95f, 1.f));
    panel("Progress", top, {0.5f, 0.5f}, {0, -36}, {560, 26}, Color(1, 1, 1, 0.18f),
          ImageShape::RoundedRectangle, 13.f);
    // Has the position and size of the track and is created after it, to lie over it. The fill
    // amount then shows 62 percent of the bar while the rectangle keeps its full size.
    auto* fill = panel("ProgressFill", top, {0.5f, 0.5f}, {0, -36}, {560, 26}, Color::hex(0x5bd46a),
                       ImageShape::RoundedRectangle, 13.f);
    fill->setFillAmount(0.62f);

    Transform* blue = panel("PlayerBadge", root, {0.f, 0.f}, {150, 230}, {190, 190}, Color::hex(0x2f6fe8),
                            ImageShape::Circle)
                          ->transform();
    // This label is handed out through the scene, so that a caller can change the number later;
    // the enemy's is not kept.
    scene.playerCount = label("PlayerCount", blue, {0, 0}, {190, 100}, "200", 72);
    Transform* red = panel("EnemyBadge", root, {1.f, 0.f}, {-150, 230}, {190, 190}, Color::hex(0xe0463a),
                           ImageShape::Circle)
                         ->transform();
    label("EnemyCount", red, {0, 0}, {190, 100}, "200", 72);

    Transform* message = panel("CoinMessage", root, {0.5f, 0.5f}, {0, -330}, {720, 130}, Color(1, 1, 1, 0.9f),
                               ImageShape::RoundedRectangle, 32.f)
                             ->transform();
    label("CoinText", message, {0, 0}, {700, 120}, "Heads! You move first", 52, Color::hex(0x23283a));

    // The radius of 70 is half the height of 140, which makes the ends full half circles.
    Transform* button = panel("FightButton", root, {0.5f, 0.f}, {0, 150}, {480, 140}, Color::hex(0xf2b33d),
                              ImageShape::RoundedRectangle, 70.f)
                            ->transform();
    label("FightText", button, {0, 0}, {460, 120}, "FIGHT!", 68, Color::hex(0x3a2606));
}

}  // namespace

void DemoMarch::start() {
    // Taken once, so the soldier must already stand in its place when the component starts.
    origin = transform()->localPosition();
}

// Works from the stored origin and the clock instead of adding to the last position, so soldiers
// do not drift and the frame rate does not matter. One swing takes 2 * pi / 2.2, about 2.9 s.
void DemoMarch::update() {
    float t = Time::time() * 2.2f + phase;
    transform()->setLocalPosition(origin + Vec3(0.f, 0.f, std::sin(t) * amplitude));
}

// With 0 soldiers per side the armies stay empty and the rest is built as usual. The render
// settings changed here are global and stay in force after the call.
DemoScene DemoScene::build(int soldiersPerSide) {
    DemoScene scene;

    auto sky = Material::create(MaterialKind::Sky, Color::hex(0x5c8fd6), "Sky");
    sky->setColor("_HorizonColor", Color::hex(0xd7e6f2));
    sky->setColor("_BottomColor", Color::hex(0xb9c9d6));
    sky->setFloat("_Exponent", 0.7f);
    RenderSettings::setSkybox(sky);
    RenderSettings::setAmbientSkyColor(Color(0.62f, 0.68f, 0.78f));
    RenderSettings::setAmbientEquatorColor(Color(0.5f, 0.52f, 0.54f));
    RenderSettings::setAmbientGroundColor(Color(0.33f, 0.3f, 0.27f));
    RenderSettings::setFog(true);
    RenderSettings::setFogMode(FogMode::Linear);
    // The same colour as the sky's horizon, so that the far ground fades into the sky without a
    // visible edge.
    RenderSettings::setFogColor(Color::hex(0xd7e6f2));
    // The camera is about 87 units from the point it looks at, so there the fog covers (87 - 70) /
    // 120, about 14 percent, and the middle of the scene stays clear.
    RenderSettings::setFogStartDistance(70.f);
    RenderSettings::setFogEndDistance(190.f);

    GameObject* sun = GameObject::create("Sun");
    sun->transform()->setEulerAngles({52.f, -35.f, 0.f});
    Light* light = sun->addComponent<Light>();
    light->setColor(Color(1.f, 0.96f, 0.88f));
    light->setIntensity(0.62f);

    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0.f, 58.f, -62.f});
    // Must follow setPosition, since the direction is worked out from where the camera stands.
    cam->transform()->lookAt({0.f, 0.f, 3.f});
    scene.camera = cam->addComponent<Camera>();
    scene.camera->setFieldOfView(50.f);

    auto ground = Material::create(MaterialKind::Lit, Color::hex(0x7fb069), "Ground");
    meshObject("Ground", PrimitiveType::Cube, ground, {0, -0.5f, 0}, {70, 1, 140});
    auto path = Material::create(MaterialKind::Lit, Color::hex(0xd9c48f), "Path");
    // The ground's top is at -0.5 + 0.5 = 0 and the path's at 0.05. The small step keeps the two
    // surfaces from flickering through each other.
    meshObject("Path", PrimitiveType::Cube, path, {0, -0.45f, 0}, {30, 1, 90});

    auto blue = Material::create(MaterialKind::Lit, Color::hex(0x2f6fe8), "Player");
    auto red = Material::create(MaterialKind::Lit, Color::hex(0xe0463a), "Enemy");
    auto skin = Material::create(MaterialKind::Lit, Color::hex(0xf1c9a5), "Skin");
    for (int side = 0; side < 2; ++side) {
        const auto& body = side == 0 ? blue : red;
        // Side 0 stands at negative z, the camera's side, and side 1 mirrors it.
        float dir = side == 0 ? -1.f : 1.f;
        for (int i = 0; i < soldiersPerSide; ++i) {
            // Rows of 20, centred on x = 0, each further row 1.2 behind the last. Soldier 45 has
            // column 5 and row 2, so x = (5 - 9.5) * 1.2 = -5.4 and z = 24 + 2.4 = 26.4 away from
            // the middle.
            int col = i % 20, row = i / 20;
            Vec3 at((float(col) - 9.5f) * 1.2f, 0.f, dir * (24.f + float(row) * 1.2f));
            GameObject* soldier = GameObject::create("Soldier");
            soldier->transform()->setPosition(at);
            // Body and head are children of the soldier, so moving the soldier alone carries both
            // along.
            meshObject("Body", PrimitiveType::Capsule, body, {0, 0.5f, 0}, {0.55f, 0.38f, 0.55f},
                       soldier->transform());
            meshObject("Head", PrimitiveType::Sphere, skin, {0, 1.05f, 0}, {0.36f, 0.36f, 0.36f},
                       soldier->transform());
            auto* march = soldier->addComponent<DemoMarch>();
            // Seven phases do not divide a row of 20 evenly, so the pattern shifts from row to
            // row: soldier 0 gets 0 and soldier 20, right behind, 6 * 0.9 = 5.4. The 1.7 keeps the
            // two armies out of step.
            march->phase = float(i % 7) * 0.9f + float(side) * 1.7f;
            ++scene.soldierCount;
        }
    }

    struct CardLook {
        uint32_t color;
        const char* text;
    };
    // The split literals are needed: a hex escape takes in as many hex digits as follow it, so the
    // "5" or "2" would become part of the last escape.
    const std::array<CardLook, 5> cards = {{{0x49b35c, "+12"},
                                            {0xd6453d,
                                             "\xe2\x88\x92"
                                             "5"},
                                            {0x8a53c9,
                                             "\xc3\xb7"
                                             "2"},
                                            {0xe8b32e, "+1 move"},
                                            {0x8d9099, "?"}}};
    auto cardBack = Material::create(MaterialKind::Lit, Color::hex(0xf4f1ea), "CardEdge");
    for (size_t i = 0; i < cards.size(); ++i) {
        // The five cards are centred on x = 0, from -18.4 to 18.4. They are 8 wide and 9.2 apart,
        // which leaves gaps of 1.2.
        float x = (float(i) - 2.f) * 9.2f;
        GameObject* card = GameObject::create("Card");
        card->transform()->setPosition({x, 0.6f, -2.f});
        meshObject("Edge", PrimitiveType::Cube, cardBack, {0, 0, 0}, {8.f, 0.4f, 10.f}, card->transform());
        // Each face needs a material of its own for its colour, while the edges share one.
        auto face = Material::create(MaterialKind::Lit, Color::hex(cards[i].color), "Face");
        // The edge block ends at 0.2 above the card's centre, the face reaches 0.22 and the text
        // floats at 0.24, so each layer stays visible above the one below.
        meshObject("Face", PrimitiveType::Cube, face, {0, 0.21f, 0}, {7.2f, 0.02f, 9.2f}, card->transform());
        GameObject* text = GameObject::create("Label", card->transform());
        text->transform()->setLocalPosition({0, 0.24f, 0});
        // Turns the upright text flat, to be read from above.
        text->transform()->setLocalEulerAngles({90.f, 0.f, 0.f});
        auto* mesh = text->addComponent<TextMesh>();
        mesh->setText(cards[i].text);
        // Card 3 has the longest text, "+1 move", and needs the smaller size to fit.
        mesh->setFontSize(i == 3 ? 20 : 34);
        mesh->setColor(Color::white());
        // The glow below is attached to this card, so it must be set before the loop ends.
        if (i == 0) scene.firstCard = card;
        ++scene.cardCount;
    }
    auto glow = Material::create(MaterialKind::Glow, Color(1.f, 0.85f, 0.35f, 0.9f), "Glow");
    glow->setFloat("_BlendOffset", 12.f);
    glow->setFloat("_SpeedMul", 1.2f);
    // The quad is 11 by 13 under a card of 8 by 10, so a rim of 1.5 shows on each side. It lies
    // within the thickness of the card, which hides its middle.
    GameObject* halo = meshObject("Glow", PrimitiveType::Quad, glow, {0, 0.05f, 0}, {11.f, 13.f, 1.f},
                                  scene.firstCard->transform());
    halo->transform()->setLocalEulerAngles({90.f, 0.f, 0.f});

    auto gold = Material::create(MaterialKind::Lit, Color::hex(0xf0c239), "Coin");
    GameObject* coin = meshObject("Coin", PrimitiveType::Coin, gold, {0, 6.f, 8.f}, {4.f, 4.f, 4.f});
    coin->transform()->setEulerAngles({-60.f, 0.f, 0.f});

    GameObject* sparks = GameObject::create("Sparks");
    sparks->transform()->setPosition({0, 1.f, 12.f});
    // Turns the emitter upward; the gravity set below then pulls the sparks back down.
    sparks->transform()->setEulerAngles({-90.f, 0.f, 0.f});
    auto* ps = sparks->addComponent<ParticleSystem>();
    ps->startLifetime = FloatRange(0.8f, 1.6f);
    ps->startSpeed = FloatRange(4.f, 8.f);
    ps->startSize = FloatRange(0.3f, 0.7f);
    ps->startColor = ColorRange(Color(1.f, 0.9f, 0.4f), Color(1.f, 0.5f, 0.2f));
    ps->gravityModifier = 0.6f;
    // At 60 a second and a life of at most 1.6 s, no more than about 96 sparks are alive at once.
    ps->rateOverTime = 60.f;
    ps->material = Material::create(MaterialKind::Glow, Color::white(), "Sparks");

    // Takes the scene by reference, because it fills in the player's count label before the scene
    // is returned.
    buildHud(scene);
    return scene;
}

}  // namespace backendtest
