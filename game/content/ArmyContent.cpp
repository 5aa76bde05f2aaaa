#include "game/content/ArmyContent.h"
#include "game/common/GameSceneNames.h"
#include "game/content/Palette.h"
#include "game/content/SceneParts.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/army/ArmyController.h"
#include "game/army/ArmyControllerDirect.h"
#include "game/army/ArmyFormation.h"
#include "game/army/Character.h"
#include "game/army/FightModeController.h"
#include "game/army/VFXManager.h"
#include "game/content/AssetLibrary.h"

namespace game {

namespace {

using scene_parts::meshObject;

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::PrimitiveType;
using engine::Vec3;

// Root scale per soldier type: the smallest soldier stands about 1 unit tall; the game's
// formations scale them up further (FormationLayout::charactersScale). Each larger type is
// plainly bigger than the last, so an army reads at a glance.
constexpr std::array<float, 4> kTypeScale{0.5f, 0.85f, 1.2f, 1.55f};

struct SidePalette {
    Color body;
    Color dark;
    Color burstA;
    Color burstB;
};
const SidePalette kPlayerPalette{Color::hex(0x2f6fe0), Color::hex(0x1a3b85), Color::hex(0x7fb2ff),
                                 Color::hex(0x1d4fb8)};
const SidePalette kAiPalette{Color::hex(0xe0402f), Color::hex(0x8a1d1d), Color::hex(0xff9a7f),
                             Color::hex(0xb81d1d)};
const Color kSkin = Color::hex(0xf1c27d);
const Color kMetal = Color::hex(0xc9d1d9);
const Color kVisor = Color::hex(0x20242a);

// The soldier's pieces: the body in the side's colour, the gear (head, armour, sword) in one
// vertex-coloured mesh per side and type, and a soft shadow. Bodies and shadows share one mesh
// over both sides and all types (types differ by the root's scale), so every soldier on the
// field draws in about ten instanced batches.
struct SoldierLook {
    std::shared_ptr<Material> body;
    std::shared_ptr<Material> gear;
    std::shared_ptr<Material> shadow;
    std::array<std::shared_ptr<const engine::Mesh>, 4> gearByType;
};

struct Part {
    PrimitiveType type;
    Vec3 pos;
    Vec3 scale;
    Color color = Color::white();
};

// Appends a primitive placed at `pos` with `scale` (in the soldier's own space) to `into`.
void appendPart(engine::Mesh& into, const Part& p, engine::MeshDetail detail) {
    std::shared_ptr<const engine::Mesh> part = engine::Mesh::primitive(p.type, detail);
    uint32_t base = uint32_t(into.positions.size());
    for (size_t i = 0; i < part->positions.size(); ++i) {
        into.positions.push_back(part->positions[i] * p.scale + p.pos);
        into.normals.push_back(engine::math::normalized(part->normals[i] / p.scale));
        into.uvs.push_back(part->uvs[i]);
        into.colors.push_back(p.color);
    }
    for (uint32_t index : part->indices) into.indices.push_back(base + index);
}

// The parts as one mesh, with a coarser copy of the same parts (every colour kept) for soldiers
// that stand small on the screen.
std::shared_ptr<const engine::Mesh> mergedMesh(const std::string& name, const std::vector<Part>& parts) {
    auto build = [&](engine::MeshDetail detail) {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->name = detail == engine::MeshDetail::Low ? name + "Low" : name;
        for (const Part& p : parts) appendPart(*mesh, p, detail);
        mesh->recalculateBounds();
        return mesh;
    };
    std::shared_ptr<engine::Mesh> mesh = build(engine::MeshDetail::High);
    mesh->lowDetail = build(engine::MeshDetail::Low);
    return mesh;
}

using P = PrimitiveType;

const std::shared_ptr<const engine::Mesh>& bodyMesh() {
    static const auto mesh =
        mergedMesh("SoldierBody", {{P::Capsule, Vec3(0.f, 0.8f, 0.f), Vec3(1.f, 0.8f, 1.f)}});
    return mesh;
}

const std::shared_ptr<const engine::Mesh>& shadowMesh() {
    static const auto mesh =
        mergedMesh("SoldierShadow", {{P::Coin, Vec3(0.f, 0.03f, 0.f), Vec3(1.5f, 0.1f, 1.5f)}});
    return mesh;
}

// A head with a visor facing the run, a belt and a sword in the right hand for every type. The
// larger types wear their worth where every camera sees it: gold shoulders and a gold helmet
// with a banner on the back from type 1 (the 40s), a steel helmet, steel shield and white banner
// on type 2, a gold shield, crown and gold banner on type 3. Each type keeps its own gear mesh,
// so a simplified look for distant soldiers must keep these colours apart too.
std::shared_ptr<const engine::Mesh> gearMesh(const std::string& name, int type, Color dark) {
    const Color wood = Color::hex(0x6b4a2f);
    const Color white = Color::hex(0xf4f4f0);
    std::vector<Part> parts = {
        {P::Sphere, Vec3(0.f, 1.85f, 0.f), Vec3(0.7f), kSkin},
        {P::Cube, Vec3(0.f, 1.88f, 0.3f), Vec3(0.42f, 0.1f, 0.12f), kVisor},
        {P::Cylinder, Vec3(0.f, 0.75f, 0.f), Vec3(1.04f, 0.08f, 1.04f), dark},
        {P::Cube, Vec3(0.6f, 1.25f, 0.22f), Vec3(0.1f, 1.f, 0.16f), kMetal},
        {P::Cube, Vec3(0.6f, 0.78f, 0.22f), Vec3(0.34f, 0.08f, 0.2f), Palette::gold},
    };
    if (type >= 1) {
        const Color helmet = type == 2 ? kMetal : Palette::gold;
        parts.push_back({P::Sphere, Vec3(0.f, 2.02f, -0.02f), Vec3(0.8f, 0.44f, 0.8f), helmet});
        for (float side : {-1.f, 1.f})
            parts.push_back({P::Sphere, Vec3(side * 0.5f, 1.42f, 0.f), Vec3(0.5f, 0.36f, 0.5f), Palette::gold});
        parts.push_back({P::Cube, Vec3(0.f, 1.15f, 0.48f), Vec3(0.7f, 0.6f, 0.1f), Palette::gold});
        const Color flag = type == 2 ? white : Palette::gold;
        parts.push_back({P::Cube, Vec3(-0.3f, 2.4f, -0.5f), Vec3(0.09f, 2.4f, 0.09f), wood});
        parts.push_back({P::Cube, Vec3(-0.72f, 3.25f, -0.5f), Vec3(0.8f, 0.6f, 0.05f), flag});
        parts.push_back({P::Cube, Vec3(-0.72f, 3.25f, -0.5f), Vec3(0.5f, 0.2f, 0.07f), dark});
    }
    if (type >= 2)
        parts.push_back(
            {P::Cube, Vec3(-0.58f, 0.95f, 0.16f), Vec3(0.12f, 0.95f, 0.72f), type == 3 ? Palette::gold : kMetal});
    if (type == 3) {
        parts.push_back({P::Cylinder, Vec3(0.f, 2.3f, 0.f), Vec3(0.62f, 0.2f, 0.62f), Palette::gold});
        for (float a : {0.f, 90.f, 180.f, 270.f}) {
            float r = glm::radians(a);
            parts.push_back({P::Cube, Vec3(std::sin(r) * 0.26f, 2.5f, std::cos(r) * 0.26f),
                             Vec3(0.12f, 0.2f, 0.12f), Palette::gold});
        }
    }
    return mergedMesh(name, parts);
}

SoldierLook soldierLook(const SidePalette& p, const std::string& side, const std::shared_ptr<Material>& gear,
                        const std::shared_ptr<Material>& shadow) {
    SoldierLook look;
    look.body = Material::create(engine::MaterialKind::Lit, p.body, side + "SoldierBody");
    look.gear = gear;
    look.shadow = shadow;
    for (int t = 0; t < 4; ++t)
        look.gearByType[size_t(t)] = gearMesh(side + "SoldierGear" + std::to_string(t), t, p.dark);
    return look;
}

// Below this share of the screen's height a soldier draws its coarser meshes.
constexpr float kLodScreenHeight = 0.1f;

void addPiece(GameObject* go, const std::shared_ptr<const engine::Mesh>& mesh,
              const std::shared_ptr<Material>& m) {
    auto* r = go->addComponent<engine::MeshRenderer>(mesh);
    r->setSharedMaterial(m);
    r->setLodScreenHeight(kLodScreenHeight);
}

// A soldier whose origin is at its feet. Its renderers sit on its own object: a soldier has no
// child objects, so moving, showing and hiding hundreds of them touches one object each.
GameObject* soldierTemplate(const std::string& name, int type, bool isPlayer, const SoldierLook& look) {
    GameObject* go = GameObject::create(name);
    float s = kTypeScale[size_t(type)];
    go->transform()->setLocalScale(Vec3(s));
    if (!isPlayer) go->transform()->setLocalRotation(engine::math::euler(0.f, 180.f, 0.f));

    addPiece(go, bodyMesh(), look.body);
    addPiece(go, look.gearByType[size_t(type)], look.gear);
    addPiece(go, shadowMesh(), look.shadow);

    auto* collider = go->addComponent<engine::CapsuleCollider>();
    collider->setCenter(Vec3(0.f, 1.1f, 0.f));
    collider->setRadius(0.5f);
    collider->setHeight(2.2f);

    auto* rb = go->addComponent<engine::Rigidbody>();
    rb->setIsKinematic(true);
    rb->setUseGravity(false);
    rb->setConstraints(engine::RigidbodyConstraints::FreezePositionY |
                       engine::RigidbodyConstraints::FreezeRotation);
    // Bigger soldiers shove smaller ones aside.
    float rel = s / kTypeScale[0];
    rb->setMass(rel * rel * rel);

    auto* c = go->addComponent<Character>();
    c->speed = 20.f;
    c->lives = 1;
    go->setActive(false);
    return go;
}

// A pop of the side's colours where a soldier falls, about the soldier's size.
void burstEffect(GameObject* parent, const char* name, const SidePalette& p) {
    GameObject* go = GameObject::create(name, parent->transform());
    auto* ps = go->addComponent<engine::ParticleSystem>();
    ps->duration = 0.5f;
    ps->isLooping = false;
    ps->isPlayOnAwake = false;
    ps->startLifetime = {0.4f, 0.8f};
    ps->startSpeed = {5.f, 11.f};
    ps->startSize = {0.45f, 1.f};
    ps->startColor = {p.burstA, p.burstB};
    ps->gravityModifier = 1.6f;
    ps->rateOverTime = 0.f;
    ps->burstCount = 16;
    ps->maxParticles = 40;
    ps->shape = engine::ParticleShape::Sphere;
    ps->shapeRadius = 1.2f;
}

// A small keep in the side's colours between two towers, its gate towards the formations: the
// soldiers walk out of it and back into it.
GameObject* armyBase(GameObject* army, bool isPlayer, const SidePalette& p) {
    float dir = isPlayer ? 1.f : -1.f;
    GameObject* base = GameObject::create("Base", army->transform());
    base->transform()->setLocalPosition(
        Vec3(-dir * ArmyContent::kBaseSide, 0.f, -dir * ArmyContent::kBaseDepth));
    base->transform()->setLocalRotation(engine::math::euler(0.f, dir * 90.f, 0.f));
    using engine::MaterialKind;
    using P = PrimitiveType;
    auto team = Material::create(MaterialKind::Lit, p.body, "BaseBanner");
    auto dark = Material::create(MaterialKind::Lit, p.dark, "BaseStone");
    auto stone = Material::create(MaterialKind::Lit, Color::hex(0xb3a896), "BaseWall");
    auto door = Material::create(MaterialKind::Lit, Color::hex(0x3b2a1c), "BaseGate");
    auto wood = Material::create(MaterialKind::Lit, Color::hex(0x6b4a2f), "BasePole");
    meshObject("Platform", base->transform(), P::HexPrism, dark, Vec3(0.f, 0.15f, 0.f),
               Vec3(12.f, 0.3f, 12.f));
    meshObject("Keep", base->transform(), P::Cube, stone, Vec3(0.f, 2.9f, -1.4f), Vec3(6.4f, 5.2f, 5.6f));
    meshObject("Roof", base->transform(), P::Cube, team, Vec3(0.f, 5.9f, -1.4f), Vec3(7.2f, 0.9f, 6.4f));
    meshObject("Gate", base->transform(), P::Cube, door, Vec3(0.f, 1.9f, 1.4f), Vec3(2.6f, 3.2f, 0.3f));
    meshObject("Banner", base->transform(), P::Cube, team, Vec3(0.f, 4.4f, 1.45f), Vec3(2.2f, 1.4f, 0.12f));
    for (float side : {-1.f, 1.f}) {
        meshObject("Tower", base->transform(), P::Cylinder, stone, Vec3(side * 4.1f, 4.1f, -1.4f),
                   Vec3(2.4f, 3.8f, 2.4f));
        meshObject("TowerRoof", base->transform(), P::Sphere, team, Vec3(side * 4.1f, 8.2f, -1.4f),
                   Vec3(2.9f, 2.f, 2.9f));
    }
    meshObject("Pole", base->transform(), P::Cylinder, wood, Vec3(0.f, 8.f, -1.4f), Vec3(0.2f, 1.7f, 0.2f));
    meshObject("Flag", base->transform(), P::Cube, team, Vec3(0.f, 9.1f, -0.5f), Vec3(0.1f, 1.2f, 1.8f));
    return base;
}

}  // namespace

void ArmyContent::buildTemplates(AssetLibrary& library) {
    using engine::MaterialKind;
    // White, so the gear shows its own vertex colours.
    auto gear = Material::create(MaterialKind::Lit, Color::white(), "SoldierGear");
    // A soft dark blob that grounds the soldier on any floor colour.
    auto shadow = Material::create(MaterialKind::Unlit, Color(0.f, 0.f, 0.f, 0.28f), "SoldierShadow");
    const SoldierLook player = soldierLook(kPlayerPalette, "Player", gear, shadow);
    const SoldierLook ai = soldierLook(kAiPalette, "AI", gear, shadow);
    for (int t = 0; t < 4; ++t) {
        library.playerSoldiers[size_t(t)] =
            soldierTemplate("PlayerSoldier" + std::to_string(t), t, true, player);
        library.aiSoldiers[size_t(t)] = soldierTemplate("AISoldier" + std::to_string(t), t, false, ai);
    }
}

std::vector<ArmyContent::FormationLayout> ArmyContent::gameFormations() {
    // Lines of ten, a soldier's width plus a little apart, so that a crowd reads as a crowd
    // and the front block is about half the table wide. The first four 40s stand in a row of
    // their own in front of the singles, where both cameras see them.
    constexpr float s = kCharactersScale;
    return {{50, 5, 3.f, 2.6f, s}, {50, 5, 4.f, 4.f, s, 4}, {50, 5, 5.2f, 5.2f, s}, {50, 5, 6.6f, 6.6f, s}};
}

namespace {

// `count` slots in lines of `perLine` from the line at depth `z` backwards, each line filled
// from its centre outwards as ArmyFormation lays out its own lines, the first slots of each
// side `centreGap` apart; `dir` mirrors the computer's side.
std::vector<Vec3> lineSlots(int count, int perLine, float gap, float linesGap, float z, float dir,
                            float centreGap = 0.f) {
    std::vector<Vec3> slots;
    perLine = std::max(1, perLine);
    for (int line = 0; int(slots.size()) < count; ++line) {
        int k = std::min(perLine, count - int(slots.size()));
        bool isSplit = centreGap > 0.f || k % 2 == 0;
        float first = centreGap > 0.f ? (centreGap + gap) * 0.5f : gap * 0.5f;
        for (int d = 0; d < k; ++d) {
            float x = 0.f;
            if (isSplit) {
                x = first + gap * float(d / 2);
            } else {
                x = gap * std::floor(float(d) * 0.5f + 0.5f);
            }
            slots.emplace_back(d % 2 == 0 ? dir * x : -dir * x, 0.f, -dir * (z + linesGap * float(line)));
        }
    }
    return slots;
}

}  // namespace

GameObject* ArmyContent::createArmy(const std::string& name, bool isPlayer,
                                    const std::array<engine::Ref<GameObject>, 4>& soldiers,
                                    const std::vector<FormationLayout>& formations, float frontDistance,
                                    bool isDirectLives) {
    float dir = isPlayer ? 1.f : -1.f;
    GameObject* army = GameObject::create(name);
    // Built inactive: in a running scene the controller's creation step must find everything set.
    army->setActive(false);
    army->transform()->setPosition(Vec3(0.f, 0.f, -dir * frontDistance));
    std::vector<engine::Ref<Character>> types;

    // Depth behind the front line: first the front rows, then block by block backwards.
    float depth = 0.f;
    std::vector<float> frontRowDepth(formations.size(), 0.f);
    for (size_t i = 0; i < formations.size(); ++i) {
        if (formations[i].frontRowSlots <= 0) continue;
        frontRowDepth[i] = depth;
        depth += formations[i].gap;
    }
    for (size_t i = 0; i < formations.size(); ++i) {
        const FormationLayout& layout = formations[i];
        GameObject* go = GameObject::create("Formation" + std::to_string(i), army->transform());
        auto* f = go->addComponent<ArmyFormation>();
        f->numCharacters = layout.numCharacters;
        f->numLines = layout.numLines;
        f->gap = layout.gap;
        f->linesGap = layout.linesGap;
        f->charactersScale = layout.charactersScale;
        const int front = std::clamp(layout.frontRowSlots, 0, layout.numCharacters);
        if (front > 0) {
            // Slot markers: the front row, then the rest in lines behind the blocks before it.
            const int rest = layout.numCharacters - front;
            const int restLines = std::max(1, layout.numLines - 1);
            const int perLine = std::max(1, (rest + restLines - 1) / restLines);
            // The middle of the row stays free for the army's number.
            std::vector<Vec3> slots =
                lineSlots(front, front, layout.gap, layout.linesGap, frontRowDepth[i], dir, kNumberGap);
            for (const Vec3& p : lineSlots(rest, perLine, layout.gap, layout.linesGap, depth, dir))
                slots.push_back(p);
            for (size_t k = 0; k < slots.size(); ++k)
                GameObject::create("Slot" + std::to_string(k), go->transform())
                    ->transform()
                    ->setLocalPosition(slots[k]);
            // Each front slot counts as a line of its own, so a lone 40 keeps its place beside
            // the number instead of being centred under it.
            f->numInLines.assign(size_t(front), 1);
            for (int left = rest; left > 0; left -= perLine) f->numInLines.push_back(std::min(perLine, left));
            if (rest > 0) depth += layout.linesGap * float((rest + perLine - 1) / perLine - 1) + kFormationSpacing + layout.gap * 0.5f;
        } else {
            float blockDepth = layout.linesGap * float(std::max(1, layout.numLines) - 1);
            go->transform()->setLocalPosition(Vec3(0.f, 0.f, -dir * (depth + blockDepth * 0.5f)));
            depth += blockDepth + kFormationSpacing + layout.gap * 0.5f;
        }
        if (i < soldiers.size() && soldiers[i]) types.emplace_back(soldiers[i]->getComponent<Character>());
    }
    GameObject* base = armyBase(army, isPlayer, isPlayer ? kPlayerPalette : kAiPalette);
    ArmyController* controller =
        isDirectLives ? army->addComponent<ArmyControllerDirect>() : army->addComponent<ArmyController>();
    controller->isPlayer = isPlayer;
    controller->charactersChangeMoveSpeed = 25.f;
    controller->baseCharacters = std::move(types);
    controller->baseObject = base;
    army->setActive(true);
    return army;
}

void ArmyContent::buildSceneObjects(const AssetLibrary& library) {
    createArmy("PlayerArmy", true, library.playerSoldiers, gameFormations());
    createArmy("AIArmy", false, library.aiSoldiers, gameFormations());
    buildFightObjects();
}

void ArmyContent::buildFightObjects(int killEffectPool) {
    // Marks the fight view only; the fight mode deactivates it. Behind and above the player's
    // army, close enough that the clash in the middle fills the screen.
    GameObject* fightCamera = GameObject::create(GameSceneNames::kFightCamera);
    Vec3 viewPos(0.f, 56.f, -68.f);
    fightCamera->transform()->setPositionAndRotation(viewPos, engine::math::lookRotation(-viewPos));
    fightCamera->addComponent<engine::Camera>()->setFieldOfView(40.f);
    // The main camera takes this field of view at the fight: both armies stay whole on narrow screens.
    scene_parts::fitNarrowScreens(fightCamera, 1.78f, 0.055f);

    GameObject* fight = GameObject::create("FightModeController");
    GameObject* win = GameObject::create(GameSceneNames::kWinVFX, fight->transform());
    win->transform()->setLocalPosition(Vec3(0.f, 1.f, 0.f));
    win->transform()->setLocalRotation(engine::math::euler(-90.f, 0.f, 0.f));
    auto* confetti = win->addComponent<engine::ParticleSystem>();
    confetti->duration = 2.f;
    confetti->isLooping = true;
    confetti->startLifetime = {2.5f, 4.f};
    confetti->startSpeed = {10.f, 18.f};
    confetti->startSize = {0.6f, 1.2f};
    confetti->startColor = {Palette::gold, Color::white()};
    confetti->gravityModifier = 0.6f;
    confetti->rateOverTime = 120.f;
    confetti->maxParticles = 600;
    confetti->shape = engine::ParticleShape::Cone;
    confetti->shapeAngle = 35.f;
    confetti->shapeRadius = 8.f;
    // Streamers in the player's colours, shown and hidden with the confetti.
    GameObject* streamers = GameObject::create("Streamers", win->transform());
    auto* blue = streamers->addComponent<engine::ParticleSystem>();
    blue->duration = 2.f;
    blue->isLooping = true;
    blue->startLifetime = {2.f, 3.5f};
    blue->startSpeed = {12.f, 20.f};
    blue->startSize = {0.5f, 1.f};
    blue->startColor = {kPlayerPalette.burstA, Color::white()};
    blue->gravityModifier = 0.7f;
    blue->rateOverTime = 60.f;
    blue->maxParticles = 300;
    blue->shape = engine::ParticleShape::Cone;
    blue->shapeAngle = 25.f;
    blue->shapeRadius = 6.f;
    win->setActive(false);
    fight->addComponent<FightModeController>();

    GameObject* vfx = GameObject::create("VFXManager");
    // Inactive while built: in a running scene the manager's creation step must see its settings.
    vfx->setActive(false);
    burstEffect(vfx, "PlayerKillVFX", kPlayerPalette);
    burstEffect(vfx, "AIKillVFX", kAiPalette);
    vfx->addComponent<VFXManager>()->poolPrewarm = killEffectPool;
    vfx->setActive(true);
}

}  // namespace game
