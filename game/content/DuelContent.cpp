#include "game/content/DuelContent.h"
#include "game/common/GameSceneNames.h"
#include "game/content/ContentFiles.h"
#include "game/content/ContentReader.h"
#include "game/content/Palette.h"
#include "game/content/SceneParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>


#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/common/SceneObjectHelper.h"
#include "game/content/ArmyContent.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/GameLayers.h"
#include "game/duel/AICardPlayer.h"
#include "game/duel/Card.h"
#include "game/duel/CardOperation.h"
#include "game/duel/CardPlayer.h"
#include "game/duel/CardsGlowEffect.h"
#include "game/duel/CardsMode.h"

namespace game {

namespace {

using Object = ContentReader::Object;

std::string at(const std::string& path, const char* list, size_t i) {
    return (path.empty() ? "" : path + ".") + list + "[" + std::to_string(i) + "]";
}

void readFirstMove(const Object& root, FirstMoveEnum& out) {
    const ContentReader::Json* j = root.find("firstMove");
    if (!j) return;
    if (j->is_string()) {
        const std::string& s = j->get_ref<const std::string&>();
        if (s == "PLAYER") return void(out = FirstMoveEnum::PLAYER);
        if (s == "AI") return void(out = FirstMoveEnum::AI);
        if (s == "RANDOM") return void(out = FirstMoveEnum::RANDOM);
    } else if (j->is_number_integer()) {
        int64_t v = j->get<int64_t>();
        if (v >= 0 && v <= 2) return void(out = FirstMoveEnum(int32_t(v)));
    }
    root.error("firstMove", ContentReader::excerpt(*j) + " is not \"PLAYER\", \"AI\" or \"RANDOM\" (or 0 to 2)");
}

void readCard(ContentReader& reader, const ContentReader::Json& j, const std::string& path, CardData& card) {
    Object o(reader, j, path);
    if (!o.isValid()) return;
    o.allowOnly({"cardOperation", "depth", "scale"});
    if (auto op = o.text("cardOperation", DuelContent::kMaxOperationLength)) {
        card.cardOperation = *op;
        if (auto reason = CardOperation::invalidReason(card.cardOperation)) o.error("cardOperation", *reason);
    }
    card.depth = o.integer("depth", -DuelContent::kMaxDepth, DuelContent::kMaxDepth).value_or(card.depth);
    card.scale = o.positive("scale", DuelContent::kMaxCardScale).value_or(card.scale);
}

void readDeal(ContentReader& reader, const ContentReader::Json& j, const std::string& path, DealData& deal) {
    Object o(reader, j, path);
    if (!o.isValid()) return;
    const int before = reader.errorCount();
    o.allowOnly({"sizeX", "sizeY", "cellSizeX", "cellSizeY", "cardsData"});
    deal.sizeX = o.integer("sizeX", 1, DuelContent::kMaxGridX, true).value_or(0);
    deal.sizeY = o.integer("sizeY", 1, DuelContent::kMaxGridY, true).value_or(0);
    deal.cellSizeX = o.positive("cellSizeX", DuelContent::kMaxCellSize).value_or(deal.cellSizeX);
    deal.cellSizeY = o.positive("cellSizeY", DuelContent::kMaxCellSize).value_or(deal.cellSizeY);
    if (const auto* cells = o.list("cardsData", DuelContent::kMaxCells, true)) {
        deal.cardsData.resize(cells->size());
        for (size_t i = 0; i < cells->size(); ++i) readCard(reader, (*cells)[i], at(path, "cardsData", i), deal.cardsData[i]);
    }
    if (reader.errorCount() != before) return;
    const int64_t cells = int64_t(deal.sizeX) * int64_t(deal.sizeY);
    if (int64_t(deal.cardsData.size()) < cells)
        return o.error("cardsData", "holds " + std::to_string(deal.cardsData.size()) + " of the sizeX \u00d7 sizeY = " +
                                        std::to_string(cells) + " cells");
    bool anyCard = false;
    for (int64_t i = 0; i < cells && !anyCard; ++i) anyCard = !deal.cardsData[size_t(i)].cardOperation.empty();
    if (!anyCard) o.error("", "has no cards");
}

void readLevel(ContentReader& reader, LevelDataAsset& level) {
    Object root = reader.rootObject();
    if (!root.isValid()) return;
    root.allowOnly({"startNumber", "firstMove", "deals"});
    level.startNumber = root.integer("startNumber", INT32_MIN, INT32_MAX).value_or(level.startNumber);
    readFirstMove(root, level.firstMove);
    const auto* deals = root.list("deals", DuelContent::kMaxDeals, true);
    if (!deals) return;
    if (deals->empty()) return root.error("deals", "is empty; a level needs at least one deal");
    level.deals.resize(deals->size());
    for (size_t i = 0; i < deals->size(); ++i) readDeal(reader, (*deals)[i], at("", "deals", i), level.deals[i]);
}

}  // namespace

void DuelContent::loadLevels(const std::filesystem::path& assetsDir, GameContent& content,
                             ContentErrors& errors) {
    namespace fs = std::filesystem;
    const fs::path dir = assetsDir / "levels";
    const std::string dirName = "assets/levels";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return errors.add(dirName, "", "is missing");
    const std::vector<fs::path> files = ContentFiles::jsonFilesIn(dir);
    if (files.size() > kMaxLevels)
        return errors.add(dirName, "", "holds " + std::to_string(files.size()) + " level records; at most " +
                                           std::to_string(kMaxLevels));
    for (const fs::path& path : files) {
        const std::string file = dirName + "/" + path.filename().string();
        std::optional<std::string> text = ContentFiles::read(path);
        if (!text) {
            errors.add(file, "", "cannot be read");
            continue;
        }
        if (auto level = parseLevel(*text, file, errors)) content.levels.push_back(std::move(level));
    }
    if (files.empty()) errors.add(dirName, "", "holds no level records (*.json)");
}

std::shared_ptr<LevelDataAsset> DuelContent::parseLevel(const std::string& jsonText, const std::string& file,
                                                        ContentErrors& errors) {
    ContentReader reader(file, errors);
    if (!reader.parse(jsonText)) return nullptr;
    auto level = std::make_shared<LevelDataAsset>();
    level->sourceName = file;
    readLevel(reader, *level);
    if (reader.errorCount() > 0) return nullptr;
    return level;
}

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// The card: 8 x 10 units, its faces on the top side, its back below.
constexpr float kCardWidth = 8.f;
// The table between the armies, and where their front lines stand (as the armies' content).
constexpr float kTableWidth = 56.f;
constexpr float kTableDepth = 38.f;
// The table top stands this high over the field, so no floor of a level covers it.
constexpr float kTableHeight = 1.2f;
constexpr float kArmyFront = ArmyContent::kFrontDistance;
constexpr float kCardLength = 10.f;
// The computer's number stands this far from the middle, on the far edge of the deal area.
constexpr float kAiNumberFromMiddle = 15.5f;
constexpr float kCardThickness = 0.3f;

GameObject* child(const char* name, GameObject* parent, Vec3 localPos = Vec3(0.f)) {
    GameObject* go = GameObject::create(name, parent->transform());
    go->transform()->setLocalPosition(localPos);
    return go;
}

// A lit cube with its own material.
GameObject* cube(const char* name, GameObject* parent, Vec3 localPos, Vec3 size, Color color) {
    return scene_parts::meshObject(name, parent->transform(), engine::PrimitiveType::Cube,
                                   engine::Material::create(engine::MaterialKind::Lit, color, name), localPos,
                                   size);
}

// A quad lying flat with its front up, its top edge towards +z.
GameObject* flatQuad(const char* name, GameObject* parent, Vec3 localPos, float width, float length,
                     std::shared_ptr<engine::Material> material) {
    return scene_parts::meshObject(name, parent->transform(), engine::PrimitiveType::Quad,
                                   std::move(material), localPos, {width, length, 1.f}, {90.f, 0.f, 0.f});
}

engine::TextMesh* label(const char* name, GameObject* parent, Vec3 localPos, engine::Quat rotation,
                        int fontSize, Color color) {
    GameObject* go = child(name, parent, localPos);
    go->transform()->setLocalRotation(rotation);
    auto* text = go->addComponent<engine::TextMesh>();
    text->setFontSize(fontSize);
    text->setColor(color);
    text->setAnchor(engine::TextAnchor::MiddleCenter);
    text->setAlignment(engine::TextAlignment::Center);
    return text;
}

Color darker(Color c) {
    return {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, c.a};
}

Color lighter(Color c) {
    return engine::math::lerp(c, Color::white(), 0.14f).withAlpha(c.a);
}

// A blocked card sinks back: darker and greyer, its kind still recognisable.
Color blockedShade(Color c) {
    const float grey = (c.r + c.g + c.b) / 3.f;
    return darker(engine::math::lerp(c, Color(grey, grey, grey, c.a), 0.35f));
}

// One face: a coloured panel and its label, free and blocked.
void buildFace(GameObject* card, const char* name, Color panel, Color text, bool glows) {
    GameObject* face = child(name, card, {0.f, kCardThickness * 0.5f, 0.f});
    auto material = [&](Color c, const char* suffix) {
        return engine::Material::create(engine::MaterialKind::Lit, c, std::string(name) + suffix);
    };
    const Color blocked = blockedShade(panel);
    const engine::Quat flat = engine::math::euler(90.f, 0.f, 0.f);
    for (bool isBlocked : {false, true}) {
        GameObject* state = child(isBlocked ? GameSceneNames::kBlockedLook : GameSceneNames::kFreeLook, face);
        if (glows && !isBlocked) {
            GameObject* glow = child("Glow", state, {0.f, 0.01f, 0.f});
            glow->addComponent<CardsGlowEffect>();
            auto glowMat =
                engine::Material::create(engine::MaterialKind::Glow, panel.withAlpha(0.8f), "CardGlow");
            flatQuad("GlowQuad", glow, Vec3(0.f), kCardWidth + 1.2f, kCardLength + 1.2f, glowMat);
        }
        const Color shade = isBlocked ? blocked : panel;
        // The face with a lighter inset, so it reads as a raised panel.
        flatQuad("Panel", state, {0.f, 0.02f, 0.f}, kCardWidth - 0.6f, kCardLength - 0.6f,
                 material(shade, isBlocked ? "Blocked" : "Normal"));
        flatQuad("Inset", state, {0.f, 0.03f, 0.f}, kCardWidth - 1.6f, kCardLength - 1.6f,
                 material(lighter(shade), isBlocked ? "BlockedInset" : "Inset"));
        // Line height is characterSize x fontSize / 10: 2.8 units, readable on a phone. Light
        // text gets a rim of the panel's dark shade, which makes it read bolder.
        engine::TextMesh* t = label(GameSceneNames::kCardText, state, {0.f, 0.05f, 0.f}, flat, 28,
                                    isBlocked ? darker(text).withAlpha(0.9f) : text);
        if (text.r + text.g + text.b > 2.f) {
            t->setOutlineColor(darker(shade));
            t->setOutlineWidth(0.07f);
        }
    }
}

}  // namespace

void DuelContent::buildTemplates(AssetLibrary& library) {
    GameObject* card = GameObject::create("Card");
    cube("Body", card, Vec3(0.f), {kCardWidth, kCardThickness, kCardLength}, Color(0.96f, 0.94f, 0.88f));
    // The back: blue with a lighter inset and a gold diamond, the same for every card.
    GameObject* back = child("Back", card, {0.f, -kCardThickness * 0.5f - 0.01f, 0.f});
    back->transform()->setLocalRotation(engine::math::euler(180.f, 0.f, 0.f));
    auto backLook = [&](const char* name, float y, float w, float l, Color c) {
        return flatQuad(name, back, {0.f, y, 0.f}, w, l,
                        engine::Material::create(engine::MaterialKind::Lit, c, name));
    };
    backLook("BackPanel", 0.f, kCardWidth - 0.6f, kCardLength - 0.6f, Color::hex(0x2f4f9e));
    backLook("BackInset", 0.01f, kCardWidth - 1.6f, kCardLength - 1.6f, Color::hex(0x3e63c0));
    backLook("BackMark", 0.02f, 2.4f, 2.4f, Palette::gold)
        ->transform()
        ->setLocalRotation(engine::math::euler(90.f, 45.f, 0.f));
    const Color white = Color::white();
    buildFace(card, GameSceneNames::kGoodCardFace, Color::hex(0x3fa34d), white, false);
    buildFace(card, GameSceneNames::kBadCardFace, Color::hex(0xd0443e), white, false);
    buildFace(card, GameSceneNames::kHiddenCardFace, Color::hex(0x7d8288), white, false);
    buildFace(card, GameSceneNames::kStealCardFace, Color::hex(0x8e4fc4), white, false);
    buildFace(card, GameSceneNames::kExtraMovesCardFace, Color::hex(0xe8b730), Color::hex(0x3a2a00), true);

    auto* box = card->addComponent<engine::BoxCollider>();
    box->setSize({kCardWidth, kCardThickness + 0.1f, kCardLength});
    box->setIsTrigger(true);
    card->addComponent<Card>();
    SceneObjectHelper::SetLayerRecursively(card, GameLayers::kCards);
    library.baseCard = card;
}

void DuelContent::buildSceneObjects() {
    // Roots are made inactive and switched on at the end in this order, so that in a running
    // scene (tests) their hooks run as they do when a built scene activates: the move view
    // first, then the players, then the table that deals to them.
    std::vector<GameObject*> roots;
    auto root = [&roots](const char* name, Vec3 pos) {
        GameObject* go = GameObject::create(name);
        go->setActive(false);
        go->transform()->setPosition(pos);
        roots.push_back(go);
        return go;
    };

    // Looks down at the table from the player's side: the widest deal fills the width of a
    // portrait screen, and both front lines stay in sight at its edges.
    GameObject* moveView = root(GameSceneNames::kPlayerMoveCamera, {0.f, 80.f, -22.f});
    moveView->transform()->lookAt({0.f, 0.f, 2.f});
    moveView->addComponent<engine::Camera>()->setFieldOfView(54.f);
    // On top of the card player's widening: the widest deal stays whole on narrow screens.
    scene_parts::fitNarrowScreens(moveView, 2.f, 0.08f);

    auto side = [&](const char* name, bool isHuman) -> BaseCardsPlayer* {
        const float s = isHuman ? -1.f : 1.f;
        // The player's object stands on its army's front line.
        GameObject* go = root(name, {0.f, 0.f, kArmyFront * s});
        BaseCardsPlayer* player = isHuman ? static_cast<BaseCardsPlayer*>(go->addComponent<CardPlayer>())
                                          : go->addComponent<AICardPlayer>();
        // Upright on screen whichever camera looks, low in front of the army, between the
        // larger soldiers of its front row: the computer's so low on the far side of the table
        // that the main camera sees its front line above it.
        const Vec3 numberAt =
            isHuman ? Vec3(0.f, 3.f, 2.4f) : Vec3(0.f, kTableHeight + 1.3f, -(kArmyFront - kAiNumberFromMiddle));
        engine::TextMesh* number =
            label(GameSceneNames::kNumberTF, go, numberAt, engine::math::identity(), 50, Color::white());
        number->setIsFacingCamera(true);
        number->setOutlineColor(isHuman ? Color::hex(0x10265c) : Color::hex(0x5c1010));
        number->setOutlineWidth(0.09f);
        GameObject* indicator = child(GameSceneNames::kMoveIndicator, go, {0.f, 0.05f, -2.f * s});
        const Color tint = isHuman ? Color::hex(0x4c8dff) : Color::hex(0xff5a4c);
        flatQuad(GameSceneNames::kLineHighlighter, indicator, Vec3(0.f), kTableWidth - 4.f, 0.9f,
                 engine::Material::create(engine::MaterialKind::Unlit, tint, "MoveLine"));
        // Beside the army on the flank away from its base.
        child(GameSceneNames::kCardsPos, go, {-18.f * s, 0.2f, 3.f * s});
        return player;
    };
    BaseCardsPlayer* human = side("CardPlayer", true);
    BaseCardsPlayer* computer = side("AICardPlayer", false);

    GameObject* table = root("CardsTable", Vec3(0.f));
    // A wooden top around dark felt that every card colour stands out on; the cards lie on it.
    cube("TableTop", table, {0.f, kTableHeight * 0.5f - 0.2f, 0.f},
         {kTableWidth, kTableHeight - 0.4f, kTableDepth}, Color::hex(0x8a5a36));
    cube("Felt", table, {0.f, kTableHeight - 0.2f, 0.f}, {kTableWidth - 3.f, 0.06f, kTableDepth - 3.f},
         Color::hex(0x2f5560));
    MoveChangeMaterialData turnColors;
    const float stripZ = kTableDepth * 0.5f - 0.75f;
    const Vec3 strip{kTableWidth - 3.f, 0.1f, 0.9f};
    turnColors.playerRender =
        cube("PlayerSideStrip", table, {0.f, kTableHeight - 0.15f, -stripZ}, strip, Color::hex(0x4c8dff))
            ->getComponent<engine::MeshRenderer>();
    turnColors.aiRender =
        cube("AISideStrip", table, {0.f, kTableHeight - 0.15f, stripZ}, strip, Color::hex(0xff5a4c))
            ->getComponent<engine::MeshRenderer>();
    // Turned over, so the deck shows the card backs and grows upwards along its local -y. It
    // waits in the far corner, clear of every deal.
    GameObject* deck =
        child(GameSceneNames::kDeckPos, table, {-kTableWidth * 0.5f + 5.f, kTableHeight, 13.5f});
    deck->transform()->setLocalRotation(engine::math::euler(0.f, 0.f, 180.f));
    child(GameSceneNames::kDealPos, table, {0.f, kTableHeight, 0.f});
    auto* mode = table->addComponent<CardsMode>();
    mode->players = {human, computer};
    mode->cardOnTopRot = 3.f;
    mode->dealAreaHeight = kTableDepth - 6.f;
    mode->moveChangeMaterialEntries.push_back(turnColors);

    for (GameObject* go : roots) go->setActive(true);
}

}  // namespace game
