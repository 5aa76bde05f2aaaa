#include "game/content/DuelContent.h"
#include "game/common/GameSceneNames.h"
#include "game/content/ContentFiles.h"
#include "game/content/Palette.h"
#include "game/content/SceneParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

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

using Json = nlohmann::json;

// Reads JSON fields of one record, reporting every fault under its field path.
class RecordReader {
public:
    RecordReader(const std::string& file, ContentErrors& errors) : file(file), errors(errors) {}

    void fail(const std::string& path, const std::string& reason) {
        errors.add(file, path, reason);
        ++count;
    }
    int failures() const { return count; }

    const Json* field(const Json& obj, const char* key) {
        auto it = obj.find(key);
        return it == obj.end() || it->is_null() ? nullptr : &*it;
    }
    void wrongType(const std::string& path, const Json& j, const char* expected) {
        fail(path, std::string("has the wrong type (") + j.type_name() + "), expected " + expected);
    }

    void readInt(const Json& obj, const char* key, const std::string& path, int32_t& out) {
        const Json* j = field(obj, key);
        if (!j) return;
        if (!j->is_number_integer()) return wrongType(path, *j, "an integer");
        if (j->is_number_unsigned() ? j->get<uint64_t>() > uint64_t(INT32_MAX)
                                    : (j->get<int64_t>() < INT32_MIN || j->get<int64_t>() > INT32_MAX))
            return fail(path, j->dump() + " does not fit a 32-bit integer");
        out = int32_t(j->get<int64_t>());
    }
    void readPositiveFloat(const Json& obj, const char* key, const std::string& path, float& out) {
        const Json* j = field(obj, key);
        if (!j) return;
        if (!j->is_number()) return wrongType(path, *j, "a number");
        double v = j->get<double>();
        if (!(v > 0.0) || !std::isfinite(float(v)))
            return fail(path, "is " + j->dump() + "; must be above 0");
        out = float(v);
    }

    void readFirstMove(const Json& obj, const std::string& path, FirstMoveEnum& out) {
        const Json* j = field(obj, "firstMove");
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
        fail(path, j->dump() + " is not \"PLAYER\", \"AI\" or \"RANDOM\"");
    }

    void readCard(const Json& j, const std::string& path, CardData& card) {
        if (!j.is_object()) return wrongType(path, j, "an object");
        if (const Json* op = field(j, "cardOperation")) {
            if (!op->is_string()) {
                wrongType(path + ".cardOperation", *op, "a string");
            } else {
                card.cardOperation = op->get<std::string>();
                if (auto reason = CardOperation::invalidReason(card.cardOperation))
                    fail(path + ".cardOperation", *reason);
            }
        }
        readInt(j, "depth", path + ".depth", card.depth);
        readPositiveFloat(j, "scale", path + ".scale", card.scale);
    }

    void readDeal(const Json& j, const std::string& path, DealData& deal) {
        if (!j.is_object()) return wrongType(path, j, "an object");
        const int before = count;
        readInt(j, "sizeX", path + ".sizeX", deal.sizeX);
        readInt(j, "sizeY", path + ".sizeY", deal.sizeY);
        readPositiveFloat(j, "cellSizeX", path + ".cellSizeX", deal.cellSizeX);
        readPositiveFloat(j, "cellSizeY", path + ".cellSizeY", deal.cellSizeY);
        if (const Json* cells = field(j, "cardsData")) {
            if (!cells->is_array()) {
                wrongType(path + ".cardsData", *cells, "an array");
            } else {
                deal.cardsData.resize(cells->size());
                for (size_t i = 0; i < cells->size(); ++i)
                    readCard((*cells)[i], path + ".cardsData[" + std::to_string(i) + "]", deal.cardsData[i]);
            }
        }
        if (count != before) return;
        if (deal.sizeX < 1)
            fail(path + ".sizeX", "is " + std::to_string(deal.sizeX) + "; must be at least 1");
        if (deal.sizeY < 1)
            fail(path + ".sizeY", "is " + std::to_string(deal.sizeY) + "; must be at least 1");
        if (count != before) return;
        const int64_t cells = int64_t(deal.sizeX) * int64_t(deal.sizeY);
        if (int64_t(deal.cardsData.size()) < cells)
            return fail(path + ".cardsData", "holds " + std::to_string(deal.cardsData.size()) +
                                                 " of the sizeX \u00d7 sizeY = " + std::to_string(cells) +
                                                 " cells");
        bool anyCard = false;
        for (int64_t i = 0; i < cells && !anyCard; ++i)
            anyCard = !deal.cardsData[size_t(i)].cardOperation.empty();
        if (!anyCard) fail(path, "has no cards");
    }

    void readLevel(const Json& root, LevelDataAsset& level) {
        if (!root.is_object()) return wrongType("", root, "an object");
        readInt(root, "startNumber", "startNumber", level.startNumber);
        readFirstMove(root, "firstMove", level.firstMove);
        const Json* deals = field(root, "deals");
        if (!deals) return fail("deals", "is missing; a level needs at least one deal");
        if (!deals->is_array()) return wrongType("deals", *deals, "an array");
        if (deals->empty()) return fail("deals", "is empty; a level needs at least one deal");
        level.deals.resize(deals->size());
        for (size_t i = 0; i < deals->size(); ++i)
            readDeal((*deals)[i], "deals[" + std::to_string(i) + "]", level.deals[i]);
    }

private:
    const std::string& file;
    ContentErrors& errors;
    int count = 0;
};

}  // namespace

void DuelContent::loadLevels(const std::filesystem::path& assetsDir, GameContent& content,
                             ContentErrors& errors) {
    namespace fs = std::filesystem;
    const fs::path dir = assetsDir / "levels";
    const std::string dirName = "assets/levels";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return errors.add(dirName, "", "is missing");
    const std::vector<fs::path> files = ContentFiles::jsonFilesIn(dir);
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
    Json root;
    try {
        root = Json::parse(jsonText);
    } catch (const Json::parse_error& e) {
        // nlohmann's message starts with its own prefix; keep the part that says where.
        std::string what = e.what();
        if (auto at = what.find("parse error"); at != std::string::npos) what = what.substr(at);
        errors.add(file, "", "is not valid JSON: " + what);
        return nullptr;
    }
    auto level = std::make_shared<LevelDataAsset>();
    level->sourceName = file;
    RecordReader reader(file, errors);
    reader.readLevel(root, *level);
    if (reader.failures() > 0) return nullptr;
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

    auto side = [&](const char* name, bool isHuman) -> BaseCardsPlayer* {
        const float s = isHuman ? -1.f : 1.f;
        // The player's object stands on its army's front line.
        GameObject* go = root(name, {0.f, 0.f, kArmyFront * s});
        BaseCardsPlayer* player = isHuman ? static_cast<BaseCardsPlayer*>(go->addComponent<CardPlayer>())
                                          : go->addComponent<AICardPlayer>();
        // Upright on screen whichever camera looks: the player's just in front of its army,
        // where the cameras behind it see it clear of the soldiers; the computer's over its army.
        const Vec3 numberAt = isHuman ? Vec3(0.f, 3.5f, 2.f) : Vec3(0.f, 12.f, 3.f);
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
    mode->moveChangeMaterialDatas.push_back(turnColors);

    for (GameObject* go : roots) go->setActive(true);
}

}  // namespace game
