/*
 * Turns themes.json and level_objects.json into checked records, and builds the level templates,
 * progress store, camera, light, fog, coin call and tutorial hints. The load functions read a file
 * and pass its text to the parse functions, which record faults in ContentErrors and carry on with
 * the next entry. Themes have to be loaded before level objects, because each settingsID is looked
 * up among them. buildTemplates has to fill the AssetLibrary before buildProgressObjects takes the
 * level prefabs from it. The remaining build functions put root objects into the scene being
 * built, where root order matters.
 */
#include "game/content/LevelFlowContent.h"
#include "game/common/CanvasOrders.h"
#include "game/common/GameSceneNames.h"
#include "game/content/ContentFiles.h"
#include "game/content/ContentReader.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>


#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/Palette.h"
#include "game/content/SceneParts.h"
#include "game/content/UiParts.h"
#include "game/duel/CardClickTutorial.h"
#include "game/duel/CoinFlipMoveDraw.h"
#include "game/duel/CoinFlipTutorial.h"
#include "game/level/ABTest.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelObject.h"
#include "game/services/APIManager.h"
#include "game/services/AttributionManual.h"

namespace game {

namespace {

using Json = ContentReader::Json;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// The play area: the card table and both armies with their bases. Scenery may lie flat on
// it (floor patches) but not stand on it.
constexpr float kFieldHalfWidth = 32.f;
// Both values are half extents around the origin, so the field spans x -32 to 32 and z -56 to 56.
// parseLevelObjects compares the absolute position of a prop with them.
constexpr float kFieldHalfDepth = 56.f;

using Object = ContentReader::Object;

// The list under `key` of a file's root object; null (with a message) when absent.
const Json* topList(const Object& root, const char* key, size_t maxItems) {
    const Json* list = root.list(key, maxItems, true);
    // An empty list is reported but still returned; the caller's loop then runs zero times and
    // yields no records.
    if (list && list->empty()) root.error(key, "is empty");
    return list;
}

// The match is exact and case-sensitive, so "cube" finds nothing. A mesh added here also needs its
// name in the error text of parseLevelObjects and, unless it is one unit high, a case in
// halfHeight.
std::optional<engine::PrimitiveType> primitiveByName(const std::string& name) {
    static const std::map<std::string, engine::PrimitiveType> names = {
        {"Cube", engine::PrimitiveType::Cube},         {"Sphere", engine::PrimitiveType::Sphere},
        {"Capsule", engine::PrimitiveType::Capsule},   {"Cylinder", engine::PrimitiveType::Cylinder},
        {"HexPrism", engine::PrimitiveType::HexPrism}, {"Quad", engine::PrimitiveType::Quad},
        {"Coin", engine::PrimitiveType::Coin}};
    auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

// Half the primitive's height along its own y axis.
float halfHeight(engine::PrimitiveType p) {
    switch (p) {
        case engine::PrimitiveType::Capsule:
        case engine::PrimitiveType::Cylinder:
            return 1.f;
        case engine::PrimitiveType::Coin:
            return 0.05f;
        // Covers the meshes that are one unit high at scale 1. A new primitive lands here
        // unnoticed, and a wrong height would shift the limit of the field check in
        // parseLevelObjects.
        default:
            return 0.5f;
    }
}

// The top colour is the material's main colour, while the other two are set by property name.
// Themes and the default sky of buildEnvironment both come through here, so they fill the same
// three colours.
std::shared_ptr<engine::Material> skyMaterial(const std::string& name, Color top, Color horizon,
                                              Color bottom) {
    auto sky = engine::Material::create(engine::MaterialKind::Sky, top, name);
    sky->setColor("_HorizonColor", horizon);
    sky->setColor("_BottomColor", bottom);
    return sky;
}

// One material per kind and colour, shared by every piece of scenery that uses it.
using scene_parts::meshObject;

using ui_parts::centred;

// The player's blue for the calls, gold and silver for the coin's faces.
constexpr Color kPlayerBlue = Color::hex(0x3A7BFF);
constexpr Color kSilver = Color::hex(0xD3D8E0);
constexpr Color kSilverDark = Color::hex(0x8C96A5);
// Serves as the background of the banner and the result pills, and as the text colour on the white
// hint tag.
constexpr Color kInk = Color::hex(0x1B2233);

// One face of the flat coin: a rim, the face and its letter.
void coinFace(const std::string& name, GameObject* coin, Color rim, Color face, const std::string& letter) {
    // Heads and tails are both stretched over the same coin object, so they cover each other and
    // one has to be hidden for the other to be seen.
    GameObject* root = ui_parts::stretch(name, coin);
    ui_parts::paint(root, rim, engine::ImageShape::Circle);
    // The margin of 13 leaves a ring of the rim colour visible around the inner circle.
    GameObject* inner = ui_parts::stretch("Face", root, 13.f);
    ui_parts::paint(inner, face, engine::ImageShape::Circle);
    ui_parts::write(ui_parts::stretch("Letter", inner), letter, 76, rim);
}

// A call button `position` from the screen's middle.
engine::Button* callButton(const std::string& name, GameObject* parent, Vec2 position, const std::string& text,
                           Color c) {
    GameObject* go = centred(name, parent, ui_parts::kCenter, position, {380.f, 120.f});
    ui_parts::paint(go, c, engine::ImageShape::RoundedRectangle, 48.f, true);
    // No click handler is attached here and buildCoinFlip does not use the returned pointer, so
    // the object's name is what tells the two buttons apart afterwards.
    auto* button = go->addComponent<engine::Button>();
    ui_parts::write(ui_parts::stretch("Label", go), text, 72, Color::white());
    return button;
}

// A result line on a dark pill, readable over any theme.
// The coin call lays itself over the table, which is empty until the level starts, between
// the two numbers (both stand on the table's rims): offsets from the screen's middle, where the
// cameras keep the table at every window shape.
constexpr float kBannerY = 70.f;
// The offsets depend on the heights used below. The banner, 170 high, spans y -15 to 155; a result
// pill, 100 high, spans -120 to -20; the buttons, 120 high, span -259 to -139. Moving or enlarging
// one row can make it overlap the next, since the gaps are just 5 and 19.
constexpr float kMessageY = -70.f;
constexpr float kCallButtonsY = -199.f;

// The win and lose pills are built at the same spot, which the hint tag of buildCoinFlipHint uses
// too, so no more than one of the three should show at a time.
void resultMessage(const std::string& name, GameObject* parent, const std::string& text, Color c) {
    GameObject* pill = centred(name, parent, ui_parts::kCenter, {0.f, kMessageY}, {900.f, 100.f});
    ui_parts::paint(pill, kInk, engine::ImageShape::RoundedRectangle, 60.f);
    ui_parts::write(ui_parts::stretch("Text", pill), text, 56, c);
}

// The question with the flat coin as its badge, the call buttons under it, the result in the
// place of the hint once the coin has landed. Plaques are opaque, so the numbers drawn over the
// scene never show through them.
void buildCoinFlip() {
    GameObject* root = GameObject::create("CoinFlipMoveDraw");
    // The group sits on the root, above the canvas in the hierarchy, so that it covers the whole
    // overlay rather than single parts.
    root->addComponent<engine::CanvasGroup>();

    auto* canvas = GameObject::create("CoinFlipCanvas", root->transform())->addComponent<engine::Canvas>();
    canvas->setSortingOrder(CanvasOrders::kCoinFlip);
    GameObject* ui = canvas->gameObject();

    ui_parts::paint(ui_parts::stretch("Shade", ui), Color(0.04f, 0.06f, 0.12f, 0.3f));

    GameObject* banner = centred("Banner", ui, ui_parts::kCenter, {0.f, kBannerY}, {960.f, 170.f});
    ui_parts::paint(banner, kInk, engine::ImageShape::RoundedRectangle, 70.f);
    // The title is shifted right to clear the coin. Measured from the banner's middle, the coin
    // covers x -450 to -310 and the title -255 to 425, within a banner that reaches from -480 to
    // 480.
    ui_parts::write(centred("Title", banner, ui_parts::kCenter, {85.f, 0.f}, {680.f, 120.f}),
                    "WHO MOVES FIRST?", 70, Color::white());

    // Where the coin's faces show once the spin starts; the draw hides the mark then, so it
    // cannot show through the coin while the overlay fades.
    GameObject* slot = centred(GameSceneNames::kCoinSlot, ui, ui_parts::kCenter, {-380.f, kBannerY}, {140.f, 140.f});
    ui_parts::paint(slot, Color::hex(0x3A4468), engine::ImageShape::Circle);
    ui_parts::write(ui_parts::stretch(GameSceneNames::kCoinSlotMark, slot), "?", 72, Palette::gold);
    // Has the same place and size as the slot and is made after it, so the coin lies exactly over
    // the slot. A change to one position or size has to be made to both.
    GameObject* coin = centred(GameSceneNames::kCoin, ui, ui_parts::kCenter, {-380.f, kBannerY}, {140.f, 140.f});
    coinFace(GameSceneNames::kHeads, coin, Palette::goldDark, Palette::gold, "H");
    coinFace(GameSceneNames::kTails, coin, kSilverDark, kSilver, "T");

    resultMessage(GameSceneNames::kWinInform, ui, "YOU MOVE FIRST!", Color::hex(0x8FD0FF));
    resultMessage(GameSceneNames::kLoseInform, ui, "OPPONENT MOVES FIRST", Color::hex(0xFF9A90));

    // At 380 wide and 210 off the middle, the buttons cover x -400 to -20 and 20 to 400, which
    // leaves a gap of 40 between them.
    callButton(GameSceneNames::kHeadsBtn, ui, {-210.f, kCallButtonsY}, "HEADS", kPlayerBlue);
    callButton(GameSceneNames::kTailsBtn, ui, {210.f, kCallButtonsY}, "TAILS", kPlayerBlue);

    // Added after the named children exist, so that a start-up hook looking for them finds the
    // complete overlay even if it runs as soon as the component is added.
    root->addComponent<CoinFlipMoveDraw>();
}

// A bobbing tag between the call buttons.
void buildCoinFlipHint() {
    // A root of its own, outside the CanvasGroup of the coin call, so fading that overlay does not
    // fade the hint. Its canvas has a separate sorting order for the same reason: the two are
    // layered independently.
    GameObject* root = GameObject::create("CoinFlipTutorial");
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->setSortingOrder(CanvasOrders::kCoinFlipHint);
    GameObject* pointer = centred(GameSceneNames::kPointer, root, ui_parts::kCenter, {0.f, kMessageY}, {560.f, 80.f});
    ui_parts::paint(pointer, Color::white().withAlpha(0.95f), engine::ImageShape::RoundedRectangle, 60.f);
    ui_parts::write(ui_parts::stretch("Text", pointer), "Tap heads or tails!", 48, kInk);
    // Anchored to the middle of the tag's bottom edge and 8 below it. The tag ends at y -110, so
    // the 24 wide dot is centred at -118 and reaches down to -130, just above the buttons, whose
    // top is at -139.
    GameObject* tip = centred("Tip", pointer, {0.5f, 0.f}, {0.f, -8.f}, {24.f, 24.f});
    ui_parts::paint(tip, Color::white().withAlpha(0.95f), engine::ImageShape::Circle);
    root->addComponent<CoinFlipTutorial>();
}

// A glowing arrow above the card with a sparkle ring on it.
void buildCardClickHint() {
    GameObject* root = GameObject::create("CardClickTutorial");
    auto glow = engine::Material::create(engine::MaterialKind::Glow, Color::hex(0xFFD54A), "HintGlow");
    glow->setFloat("_SpeedMul", 3.f);
    GameObject* pointer = GameObject::create(GameSceneNames::kPointer, root->transform());
    // Shaft and head are placed relative to this pointer, so moving it moves the whole arrow while
    // the sparkle stays with the root.
    pointer->transform()->setLocalPosition({0.f, 6.f, 0.f});
    // About a third of a card long, so it reads from the pick view.
    meshObject("Shaft", pointer->transform(), engine::PrimitiveType::Cylinder, glow, {0.f, 3.1f, 0.f},
               {1.f, 2.f, 1.f});
    // A cube turned 45 degrees shows a corner downwards and serves as the arrow's tip. Half its
    // diagonal is 2.7 x 1.414 / 2 = 1.91, so the tip ends about 4.1 above the root. The shaft
    // spans 1.1 to 5.1 above the pointer and therefore starts inside the head, without a gap.
    meshObject("Head", pointer->transform(), engine::PrimitiveType::Cube, glow, {0.f, 0.f, 0.f},
               {2.7f, 2.7f, 1.f}, {0.f, 0.f, 45.f});
    auto* sparkle = GameObject::create("Sparkle", root->transform())->addComponent<engine::ParticleSystem>();
    sparkle->transform()->setLocalPosition({0.f, 0.6f, 0.f});
    // Turns the emitter's forward axis upwards, so the sparks rise from the card instead of
    // running along the table.
    sparkle->transform()->setLocalEulerAngles({-90.f, 0.f, 0.f});
    sparkle->duration = 1.f;
    // With lifetimes of 0.5 to 0.9 seconds, 14 sparks a second keep about ten alive at a time.
    sparkle->rateOverTime = 14.f;
    sparkle->startLifetime = engine::FloatRange(0.5f, 0.9f);
    sparkle->startSpeed = engine::FloatRange(2.f, 4.f);
    sparkle->startSize = engine::FloatRange(0.3f, 0.6f);
    sparkle->startColor = engine::ColorRange(Color::hex(0xFFE27A), Color::hex(0xFFFFFF));
    sparkle->shape = engine::ParticleShape::Cone;
    sparkle->shapeAngle = 35.f;
    sparkle->shapeRadius = 3.f;
    // Keeps the sparkle moving while game time is slowed or stopped.
    sparkle->isUnscaledTime = true;
    // The same material object as the arrow's, so changing its colour or speed changes both.
    sparkle->material = glow;
    root->addComponent<CardClickTutorial>();
}

// The render settings a level starts from before its theme applies: a clear day.
constexpr Color kInitSkyTop = Color::hex(0x5AA9F0);
constexpr Color kInitHorizon = Color::hex(0xCDEBFF);
constexpr Color kInitSkyBottom = Color::hex(0x8DB36A);

}  // namespace

// Returns the themes it could read even when faults were recorded, so the caller has to judge by
// `errors` and not by the result. A theme with a bad colour is still appended, which keeps its
// number known to parseLevelObjects and avoids follow-on messages about a missing theme.
std::vector<SettingConfig> LevelFlowContent::parseThemes(const std::string& jsonText, const std::string& file,
                                                         ContentErrors& errors) {
    std::vector<SettingConfig> themes;
    ContentReader reader(file, errors);
    if (!reader.parse(jsonText)) return themes;
    Object root = reader.rootObject();
    root.allowOnly({"themes"});
    const Json* list = topList(root, "themes", kMaxThemes);
    if (!list) return themes;
    std::set<int> ids;
    for (size_t i = 0; i < list->size(); ++i) {
        Object r(reader, (*list)[i], "themes[" + std::to_string(i) + "]");
        if (!r.isValid()) continue;
        r.allowOnly({"settingID", "name", "ambienceSoundID", "skyBox", "skyColor", "equatorColor", "groundColor",
                     "fogColor", "verticalFogColor"});
        SettingConfig theme;
        if (std::optional<int> id = r.integer("settingID", -kMaxSettingID, kMaxSettingID, true)) {
            theme.settingID = *id;
            // The first theme of a number wins at run time; a second one is an authoring slip.
            if (!ids.insert(*id).second) r.error("settingID", std::to_string(*id) + " is used by an earlier theme");
        }
        // Read after settingID because the fallback uses the number: an unnamed theme 4 becomes
        // "theme 4" and its sky material "theme 4 Sky".
        std::string name =
            r.text("name", ContentReader::kMaxNameLength).value_or("theme " + std::to_string(theme.settingID));
        theme.ambienceSoundID = r.text("ambienceSoundID", ContentReader::kMaxNameLength).value_or("");
        if (std::optional<Object> sky = r.object("skyBox")) {
            sky->allowOnly({"top", "horizon", "bottom"});
            auto top = sky->color("top", true, true);
            auto horizon = sky->color("horizon", true, true);
            auto bottom = sky->color("bottom", true, true);
            // The sky is made when all three colours were read; with one of them missing, skyBox
            // stays as SettingConfig initialises it.
            if (top && horizon && bottom) theme.skyBox = skyMaterial(name + " Sky", *top, *horizon, *bottom);
        }
        // The flag records that the file gave a colour, which the value alone cannot show: a theme
        // may ask for black. An absent key leaves both flag and value at their defaults.
        auto apply = [&](const char* key, bool& flag, Color& value) {
            if (auto c = r.color(key, true)) {
                flag = true;
                value = *c;
            }
        };
        apply("skyColor", theme.changeSkyColor, theme.skyColor);
        apply("equatorColor", theme.changeEquatorColor, theme.equatorColor);
        apply("groundColor", theme.changeGroundColor, theme.groundColor);
        apply("fogColor", theme.changeFogColor, theme.fogColor);
        apply("verticalFogColor", theme.changeVerticalFogColor, theme.verticalFogColor);
        themes.push_back(std::move(theme));
    }
    return themes;
}

// Expects the themes already parsed. As in parseThemes, a record with faults is still returned,
// and an entry is skipped when it is not a valid object.
std::vector<LevelObjectRecord> LevelFlowContent::parseLevelObjects(const std::string& jsonText,
                                                                   const std::string& file,
                                                                   const std::vector<SettingConfig>& themes,
                                                                   ContentErrors& errors) {
    std::vector<LevelObjectRecord> records;
    ContentReader reader(file, errors);
    if (!reader.parse(jsonText)) return records;
    Object root = reader.rootObject();
    root.allowOnly({"levelObjects"});
    const Json* list = topList(root, "levelObjects", kMaxLevelObjects);
    if (!list) return records;
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        Object r(reader, (*list)[i], "levelObjects[" + std::to_string(i) + "]");
        if (!r.isValid()) continue;
        r.allowOnly({"name", "settingsID", "camera", "props"});
        LevelObjectRecord record;
        if (auto name = r.text("name", ContentReader::kMaxNameLength, true)) {
            record.name = *name;
            // Tested before the insert, so two nameless records are each reported as empty and not
            // as duplicates of one another.
            if (record.name.empty())
                r.error("name", "is empty");
            else if (!names.insert(record.name).second)
                r.error("name", "\"" + record.name + "\" is used twice");
        }
        if (auto id = r.integer("settingsID", -kMaxSettingID, kMaxSettingID, true)) {
            record.settingsID = *id;
            bool isKnown = false;
            for (const auto& t : themes) isKnown = isKnown || t.settingID == *id;
            // The check is skipped when there are no themes at all. That has already been reported
            // while reading the themes, and otherwise each level object would add a message with
            // the same cause.
            if (!isKnown && !themes.empty())
                r.error("settingsID", std::to_string(*id) + " names no theme of assets/themes.json");
        }
        if (std::optional<Object> c = r.object("camera")) {
            c->allowOnly({"followX", "followY", "addDist", "lookAt"});
            record.cameraFollowX = c->boolean("followX").value_or(false);
            record.cameraFollowY = c->boolean("followY").value_or(false);
            record.cameraAddDist = c->number("addDist", 0.0, kMaxCameraAddDist).value_or(0.f);
            record.cameraLookAt = c->text("lookAt", ContentReader::kMaxNameLength).value_or("");
        }
        if (const Json* props = r.list("props", kMaxProps, true)) {
            for (size_t k = 0; k < props->size(); ++k) {
                // Kept in a variable because the field check below reports straight to `errors`
                // and needs the full path, such as levelObjects[2].props[0].
                const std::string pat = r.field("props[" + std::to_string(k) + "]");
                Object pr(reader, (*props)[k], pat);
                if (!pr.isValid()) continue;
                pr.allowOnly({"name", "mesh", "kind", "position", "rotation", "scale", "color"});
                LevelObjectRecord::Prop prop;
                prop.name = pr.text("name", ContentReader::kMaxNameLength).value_or("Prop");
                if (auto mesh = pr.text("mesh", ContentReader::kMaxNameLength, true)) {
                    // An unknown mesh is reported and the prop keeps its default primitive, so the
                    // remaining fields are still checked in the same run.
                    if (auto prim = primitiveByName(*mesh))
                        prop.primitive = *prim;
                    else
                        pr.error("mesh", "\"" + *mesh +
                                             "\" is not a mesh (Cube, Sphere, Capsule, Cylinder, HexPrism, Quad, Coin)");
                }
                if (auto kind = pr.text("kind", ContentReader::kMaxNameLength)) {
                    if (*kind == "lit")
                        prop.kind = engine::MaterialKind::Lit;
                    else if (*kind == "unlit")
                        prop.kind = engine::MaterialKind::Unlit;
                    else if (*kind == "glow")
                        prop.kind = engine::MaterialKind::Glow;
                    else
                        pr.error("kind", "\"" + *kind + "\" is not lit, unlit or glow");
                }
                prop.position = pr.vec3("position", kMaxPropPosition).value_or(Vec3(0.f));
                prop.rotation = pr.vec3("rotation", kMaxPropRotation).value_or(Vec3(0.f));
                prop.scale = pr.vec3("scale", kMaxPropScale).value_or(Vec3(1.f));
                // A zero would flatten the mesh and a negative value would mirror it. The fallback
                // of 1 passes, so this message appears for a scale given in the file.
                if (prop.scale.x <= 0.f || prop.scale.y <= 0.f || prop.scale.z <= 0.f)
                    pr.error("scale", "must be above 0 on every axis");
                prop.color = pr.color("color", true).value_or(Color::white());
                // The highest point follows from the centre plus the scaled half height. A
                // Cylinder at y 0 with scale y 2 tops out at 2 and is refused on the field; a Cube
                // at y 0.02 with scale y 0.04 tops out at 0.04 and passes as a floor patch.
                float top = prop.position.y + prop.scale.y * halfHeight(prop.primitive);
                // The limits are strict, so a prop centred exactly at x 32 or z 56 counts as
                // outside the field.
                if (std::fabs(prop.position.x) < kFieldHalfWidth && std::fabs(prop.position.z) < kFieldHalfDepth &&
                    top > 0.05f) {
                    std::ostringstream where;
                    where << "stands on the field (x " << prop.position.x << ", z " << prop.position.z
                          << ") and would hide the duel";
                    errors.add(file, pat, where.str());
                }
                record.props.push_back(std::move(prop));
            }
        }
        // Runs after the loop over the props because the target may be any of them, including one
        // left with the fallback name "Prop".
        if (!record.cameraLookAt.empty()) {
            bool isFound = false;
            for (const auto& p : record.props) isFound = isFound || p.name == record.cameraLookAt;
            if (!isFound) r.error("camera.lookAt", "\"" + record.cameraLookAt + "\" names no prop of this level object");
        }
        records.push_back(std::move(record));
    }
    return records;
}

void LevelFlowContent::loadThemes(const std::filesystem::path& assetsDir, GameContent& content,
                                  ContentErrors& errors) {
    const std::string file = "assets/themes.json";
    std::optional<std::string> text = ContentFiles::read(assetsDir / "themes.json");
    if (!text) {
        errors.add(file, "", "is missing");
        return;
    }
    content.themes = parseThemes(*text, file, errors);
}

// A missing file is recorded as an error and leaves content.levelObjects untouched, so the rest of
// the content still loads.
void LevelFlowContent::loadLevelObjects(const std::filesystem::path& assetsDir, GameContent& content,
                                        ContentErrors& errors) {
    const std::string file = "assets/level_objects.json";
    std::optional<std::string> text = ContentFiles::read(assetsDir / "level_objects.json");
    if (!text) {
        errors.add(file, "", "is missing");
        return;
    }
    content.levelObjects = parseLevelObjects(*text, file, content.themes, errors);
}

// Appends one root per record, in file order, to library.levelsPrefabs. The list is not cleared
// first, so a second call on the same library would add the levels again.
void LevelFlowContent::buildTemplates(const GameContent& content, AssetLibrary& library) {
    // Lives outside the loop, so pieces of equal colour and kind can share a material across
    // levels and not just within one.
    scene_parts::MaterialPalette materials;
    for (const LevelObjectRecord& record : content.levelObjects) {
        GameObject* root = GameObject::create(record.name);
        // Inactive, so the copy wakes only once the store has marked it as the one that plays.
        root->setActive(false);
        auto* level = root->addComponent<LevelObject>();
        level->settingsID = record.settingsID;
        level->cameraFollowX = record.cameraFollowX;
        level->cameraFollowY = record.cameraFollowY;
        level->cameraAddDist = record.cameraAddDist;
        GameObject* scenery = GameObject::create("Scenery", root->transform());
        for (const auto& prop : record.props) {
            GameObject* go =
                meshObject(prop.name, scenery->transform(), prop.primitive,
                           materials.get(prop.color, prop.kind), prop.position, prop.scale, prop.rotation);
            // Names of props may repeat, and the first match wins: with two props called "Tower",
            // the camera target is the one listed earlier.
            if (!record.cameraLookAt.empty() && prop.name == record.cameraLookAt &&
                !level->cameraLookAtObject)
                level->cameraLookAtObject = go->transform();
        }
        library.levelsPrefabs.emplace_back(root);
    }
}

// The A/B test comes first: it erases the data of a changed test version and hands the build
// text to the game-analytics client before the progress store reads any stored value and
// initialises that client. Awake order is root order.
void LevelFlowContent::buildProgressObjects(const GameContent& content, const AssetLibrary& library) {
    const GameConfig& config = content.config;
    auto* ab = GameObject::create("ABTest")->addComponent<ABTest>();
    ab->ABTestVersion = config.abTestVersion;
    ab->baseAnalyticsVersion = config.baseAnalyticsVersion;
    // The parser limits the count to 1 to 100, but a GameConfig can also be filled in code.
    // Without the clamp, -1 would turn into a huge size_t and the resize would fail.
    ab->ABTestSettings.resize(size_t(std::max(0, config.abTestVariants)));

    auto* store = GameObject::create("GameSettings")->addComponent<GameSettings>();
    store->CLEAR_SAVES = config.clearSaves;
    // Whatever the library holds at this moment is handed over, so DuelContent::buildTemplates has
    // to have set baseCard before.
    store->baseCard = library.baseCard;
    store->levelsPrefabs = library.levelsPrefabs;
    store->levelDataRecords = content.levels;
    store->settingsConfig = content.themes;
    store->levelsChangeFaderPrefab = library.levelsChangeFaderPrefab;
}

void LevelFlowContent::buildEnvironment() {
    // Behind and above the player's army, looking at the table: both armies show in portrait.
    GameObject* camGo = GameObject::create("Main Camera");
    camGo->setTag("MainCamera");
    auto* cam = camGo->addComponent<engine::Camera>();
    cam->setFieldOfView(42.f);
    cam->setNearClipPlane(0.5f);
    // The far corners of the ground lie about 830 units from this camera, well within the far
    // plane, so the ground is not cut off before its edge.
    cam->setFarClipPlane(1200.f);
    cam->setClearFlags(engine::CameraClearFlags::Skybox);
    camGo->transform()->setPosition({0.f, 92.f, -80.f});
    camGo->transform()->lookAt({0.f, 0.f, 3.f});
    // With the card player's own widening on screens narrower than 9:16 this keeps the table,
    // both armies and their bases in view down to very narrow windows.
    scene_parts::fitNarrowScreens(camGo, 2.f, 0.1f);

    GameObject* lightGo = GameObject::create("Directional Light");
    auto* light = lightGo->addComponent<engine::Light>();
    light->setColor(Color::hex(0xFFF4E0));
    light->setIntensity(0.75f);
    lightGo->transform()->setEulerAngles({52.f, -28.f, 0.f});

    auto ground = engine::Material::create(engine::MaterialKind::Lit, Color::hex(0x6F8F55), "Ground");
    // Centred at y -0.6 and 1 high, the slab has its top at -0.1. Floor patches at height 0
    // therefore lie above it instead of flickering in the same plane.
    meshObject("Ground", nullptr, engine::PrimitiveType::Cube, ground, {0.f, -0.6f, 60.f},
               {900.f, 1.f, 1100.f});

    // A band of haze across the far end of the view; themes recolour it.
    auto haze =
        engine::Material::create(engine::MaterialKind::Unlit, Color::hex(0xE2F1FB, 0.6f), "VerticalFog");
    // Centred at y 16 and 32 high, the band stands on height 0. Its 1600 width reaches past both
    // sides of the 900 wide ground.
    meshObject(GameSceneNames::kVerticalFog, nullptr, engine::PrimitiveType::Quad, haze, {0.f, 16.f, 270.f},
               {1600.f, 32.f, 1.f});

    using engine::RenderSettings;
    // Sets the sky, ambient and fog colours in full, since a theme may carry just some of them and
    // the others have to come from somewhere.
    RenderSettings::setSkybox(skyMaterial("Default Sky", kInitSkyTop, kInitHorizon, kInitSkyBottom));
    RenderSettings::setAmbientSkyColor(Color::hex(0x637485));
    RenderSettings::setAmbientEquatorColor(Color::hex(0x646B58));
    RenderSettings::setAmbientGroundColor(Color::hex(0x353D27));
    RenderSettings::setFog(true);
    RenderSettings::setFogMode(engine::FogMode::Linear);
    RenderSettings::setFogColor(Color::hex(0xD4EAF7));
    // The farthest corner of the field is about 167 units from the camera's starting place, so the
    // duel stays clear of fog, which then thickens evenly until it is complete at 520.
    RenderSettings::setFogStartDistance(170.f);
    RenderSettings::setFogEndDistance(520.f);
}

// The roots made here follow the progress objects, environment, table and armies in GameScenes, so
// those wake first.
void LevelFlowContent::buildFlowObjects(const GameContent& content) {
    GameObject::create("GameController")->addComponent<GameController>();
    buildCoinFlip();
    buildCoinFlipHint();
    buildCardClickHint();
    GameObject::create("APIManager")->addComponent<APIManager>();

    const GameConfig& config = content.config;
    // The settings are assigned after the component is added, so its constructor cannot see them;
    // they are there once the scene has been built.
    auto* attribution = GameObject::create("AttributionManual")->addComponent<AttributionManual>();
    attribution->devKey = config.attributionDevKey;
    attribution->appID = config.attributionAppId;
    attribution->isDebug = config.attributionDebug;
    attribution->getConversionData = config.attributionConversionData;
}

}  // namespace game
