#include "game/content/ArmyContent.h"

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

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::PrimitiveType;
using engine::Vec3;

// Root scale per soldier type: the smallest soldier stands about 1 unit tall.
constexpr std::array<float, 4> kTypeScale{0.5f, 0.7f, 0.95f, 1.25f};

struct SidePalette {
    Color body;
    Color dark;
    Color burstA;
    Color burstB;
};
const SidePalette kPlayerPalette{Color::hex(0x2f6fe0), Color::hex(0x1a3b85), Color::hex(0x6fa8ff),
                                 Color::hex(0x1d4fb8)};
const SidePalette kAiPalette{Color::hex(0xe0402f), Color::hex(0x8a1d1d), Color::hex(0xff8a6f),
                             Color::hex(0xb81d1d)};
const Color kSkin = Color::hex(0xf1c27d);
const Color kMetal = Color::hex(0xb8c2cc);
const Color kGold = Color::hex(0xf5c542);
const Color kVisor = Color::hex(0x20242a);

// Shared materials, so that a crowd of soldiers draws in a handful of instanced batches.
struct SoldierMaterials {
    std::shared_ptr<Material> body, dark, skin, visor, metal, gold;
};

SoldierMaterials materialsFor(const SidePalette& p, const std::string& side) {
    using engine::MaterialKind;
    return {Material::create(MaterialKind::Lit, p.body, side + "SoldierBody"),
            Material::create(MaterialKind::Lit, p.dark, side + "SoldierDark"),
            Material::create(MaterialKind::Lit, kSkin, "SoldierSkin"),
            Material::create(MaterialKind::Lit, kVisor, "SoldierVisor"),
            Material::create(MaterialKind::Lit, kMetal, "SoldierMetal"),
            Material::create(MaterialKind::Lit, kGold, "SoldierGold")};
}

// Appends a primitive placed at `pos` with `scale` (in the soldier's own space) to `into`.
void appendPart(engine::Mesh& into, PrimitiveType type, Vec3 pos, Vec3 scale) {
    std::shared_ptr<const engine::Mesh> part = engine::Mesh::primitive(type);
    uint32_t base = uint32_t(into.positions.size());
    for (size_t i = 0; i < part->positions.size(); ++i) {
        into.positions.push_back(part->positions[i] * scale + pos);
        into.normals.push_back(engine::math::normalized(part->normals[i] / scale));
        into.uvs.push_back(part->uvs[i]);
    }
    for (uint32_t index : part->indices) into.indices.push_back(base + index);
}

struct Part {
    PrimitiveType type;
    Vec3 pos;
    Vec3 scale;
};

// One renderer per colour on the soldier's own object: a soldier has no child objects, so
// moving, showing and hiding hundreds of them touches one object each.
void addPiece(GameObject* go, const std::string& name, const std::shared_ptr<Material>& m,
              std::initializer_list<Part> parts) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    for (const Part& p : parts) appendPart(*mesh, p.type, p.pos, p.scale);
    mesh->recalculateBounds();
    go->addComponent<engine::MeshRenderer>(std::move(mesh))->setSharedMaterial(m);
}

// A soldier whose origin is at its feet: a capsule body with a belt, a head with a visor facing
// its run, and more armour the bigger the type.
GameObject* soldierTemplate(const std::string& name, int type, bool isPlayer, const SoldierMaterials& m) {
    GameObject* go = GameObject::create(name);
    float s = kTypeScale[size_t(type)];
    go->transform()->setLocalScale(Vec3(s));
    if (!isPlayer) go->transform()->setLocalRotation(engine::math::euler(0.f, 180.f, 0.f));

    const Part body{PrimitiveType::Capsule, Vec3(0.f, 0.8f, 0.f), Vec3(1.f, 0.8f, 1.f)};
    const Part belt{PrimitiveType::Cylinder, Vec3(0.f, 0.75f, 0.f), Vec3(1.04f, 0.08f, 1.04f)};
    const Part helmet{PrimitiveType::Sphere, Vec3(0.f, 2.02f, -0.02f), Vec3(0.78f, 0.42f, 0.78f)};
    const Part shield{PrimitiveType::Cube, Vec3(0.56f, 0.95f, 0.18f), Vec3(0.12f, 0.9f, 0.7f)};
    const Part crest{PrimitiveType::Cylinder, Vec3(0.f, 2.35f, 0.f), Vec3(0.16f, 0.18f, 0.16f)};
    addPiece(go, name + "Body", m.body, {body});
    if (type == 0) {
        addPiece(go, name + "Dark", m.dark, {belt});
    } else {
        addPiece(go, name + "Dark", m.dark, {belt, helmet});
    }
    addPiece(go, name + "Skin", m.skin, {{PrimitiveType::Sphere, Vec3(0.f, 1.85f, 0.f), Vec3(0.7f)}});
    addPiece(go, name + "Visor", m.visor,
             {{PrimitiveType::Cube, Vec3(0.f, 1.88f, 0.3f), Vec3(0.42f, 0.1f, 0.12f)}});
    if (type == 2) addPiece(go, name + "Shield", m.metal, {shield});
    if (type == 3) addPiece(go, name + "Shield", m.gold, {shield, crest});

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
    c->lifes = 1;
    go->setActive(false);
    return go;
}

GameObject* part(GameObject* parent, const char* name, PrimitiveType mesh, const std::shared_ptr<Material>& m,
                 Vec3 localPos, Vec3 localScale) {
    GameObject* go = GameObject::create(name, parent->transform());
    go->transform()->setLocalPosition(localPos);
    go->transform()->setLocalScale(localScale);
    go->addComponent<engine::MeshRenderer>(engine::Mesh::primitive(mesh))->setSharedMaterial(m);
    return go;
}

void burstEffect(GameObject* parent, const char* name, const SidePalette& p) {
    GameObject* go = GameObject::create(name, parent->transform());
    auto* ps = go->addComponent<engine::ParticleSystem>();
    ps->duration = 0.5f;
    ps->isLooping = false;
    ps->isPlayOnAwake = false;
    ps->startLifetime = {0.35f, 0.7f};
    ps->startSpeed = {3.f, 7.f};
    ps->startSize = {0.12f, 0.3f};
    ps->startColor = {p.burstA, p.burstB};
    ps->gravityModifier = 1.2f;
    ps->rateOverTime = 0.f;
    ps->burstCount = 14;
    ps->maxParticles = 40;
    ps->shape = engine::ParticleShape::Sphere;
    ps->shapeRadius = 0.3f;
}

GameObject* armyBase(GameObject* army, bool isPlayer, const SidePalette& p) {
    float dir = isPlayer ? 1.f : -1.f;
    GameObject* base = GameObject::create("Base", army->transform());
    base->transform()->setLocalPosition(
        Vec3(-dir * ArmyContent::kBaseSide, 0.f, -dir * ArmyContent::kBaseDepth));
    base->transform()->setLocalRotation(engine::math::euler(0.f, dir * 90.f, 0.f));
    using engine::MaterialKind;
    auto team = Material::create(MaterialKind::Lit, p.body, "BaseBanner");
    auto dark = Material::create(MaterialKind::Lit, p.dark, "BaseStone");
    auto stone = Material::create(MaterialKind::Lit, Color::hex(0x8d8478), "BaseWall");
    part(base, "Platform", PrimitiveType::HexPrism, dark, Vec3(0.f, 0.1f, 0.f), Vec3(8.f, 0.2f, 8.f));
    for (float side : {-1.f, 1.f}) {
        part(base, "Tower", PrimitiveType::Cylinder, stone, Vec3(side * 3.6f, 2.4f, 0.f),
             Vec3(1.4f, 2.4f, 1.4f));
        part(base, "Roof", PrimitiveType::Sphere, team, Vec3(side * 3.6f, 4.9f, 0.f), Vec3(1.6f, 1.1f, 1.6f));
    }
    part(base, "Gate", PrimitiveType::Cube, stone, Vec3(0.f, 4.2f, 0.f), Vec3(6.f, 0.9f, 0.9f));
    part(base, "Banner", PrimitiveType::Cube, team, Vec3(0.f, 3.1f, 0.5f), Vec3(2.f, 1.4f, 0.08f));
    return base;
}

}  // namespace

void ArmyContent::buildTemplates(AssetLibrary& library) {
    SoldierMaterials player = materialsFor(kPlayerPalette, "Player");
    SoldierMaterials ai = materialsFor(kAiPalette, "AI");
    for (int t = 0; t < 4; ++t) {
        library.playerSoldiers[size_t(t)] =
            soldierTemplate("PlayerSoldier" + std::to_string(t), t, true, player);
        library.aiSoldiers[size_t(t)] = soldierTemplate("AISoldier" + std::to_string(t), t, false, ai);
    }
}

std::vector<ArmyContent::FormationLayout> ArmyContent::gameFormations() {
    // Lines grow with the soldiers so that every block is about as wide as the table.
    return {{50, 3, 1.2f, 1.3f}, {50, 3, 1.7f, 1.9f}, {50, 4, 2.3f, 2.5f}, {50, 5, 3.f, 3.2f}};
}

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

    // Depth behind the front line, walking backwards block by block.
    float depth = 0.f;
    for (size_t i = 0; i < formations.size(); ++i) {
        const FormationLayout& layout = formations[i];
        GameObject* go = GameObject::create("Formation" + std::to_string(i), army->transform());
        float blockDepth = layout.linesGap * float(std::max(1, layout.numLines) - 1);
        go->transform()->setLocalPosition(Vec3(0.f, 0.f, -dir * (depth + blockDepth * 0.5f)));
        auto* f = go->addComponent<ArmyFormation>();
        f->numCharacters = layout.numCharacters;
        f->numLines = layout.numLines;
        f->gap = layout.gap;
        f->linesGap = layout.linesGap;
        depth += blockDepth + kFormationSpacing + layout.gap * 0.5f;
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
    // Marks the fight view only; the fight mode deactivates it.
    GameObject* fightCamera = GameObject::create("FightCamera");
    Vec3 viewPos(0.f, 40.f, -50.f);
    fightCamera->transform()->setPositionAndRotation(viewPos, engine::math::lookRotation(-viewPos));
    fightCamera->addComponent<engine::Camera>()->setFieldOfView(50.f);

    GameObject* fight = GameObject::create("FightModeController");
    GameObject* win = GameObject::create("WinVFX", fight->transform());
    win->transform()->setLocalPosition(Vec3(0.f, 1.f, 0.f));
    win->transform()->setLocalRotation(engine::math::euler(-90.f, 0.f, 0.f));
    auto* confetti = win->addComponent<engine::ParticleSystem>();
    confetti->duration = 2.f;
    confetti->isLooping = true;
    confetti->startLifetime = {2.5f, 4.f};
    confetti->startSpeed = {10.f, 18.f};
    confetti->startSize = {0.35f, 0.7f};
    confetti->startColor = {kGold, Color::white()};
    confetti->gravityModifier = 0.6f;
    confetti->rateOverTime = 120.f;
    confetti->maxParticles = 600;
    confetti->shape = engine::ParticleShape::Cone;
    confetti->shapeAngle = 35.f;
    confetti->shapeRadius = 8.f;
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
