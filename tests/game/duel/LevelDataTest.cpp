/*
 * Checks how level records are read from JSON, which message each kind of bad input gives, and how
 * depths and the first move are resolved. It also holds the shipped records to a fixed order in
 * which new kinds of cards appear. Single records go through DuelContent::parseLevel and whole
 * folders through loadLevels; both report into a ContentErrors object supplied by the caller. A
 * rejected record comes back as null from the first and is left out of the content by the second.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Random.h"
#include "game/content/DuelContent.h"
#include "game/content/GameContent.h"
#include "game/duel/CardOperation.h"
#include "game/level/LevelDataAsset.h"
#include "tests/game/duel/LevelText.h"
#include "tests/support/TestRuntime.h"

using game::ContentErrors;
using game::DuelContent;
using game::FirstMoveEnum;
using game::LevelDataAsset;

namespace {

// Lists every cell, empty ones included, so positions in the result match positions in cardsData.
std::vector<int32_t> depths(const game::DealData& deal) {
    std::vector<int32_t> out;
    for (const auto& c : deal.cardsData) out.push_back(c.depth);
    return out;
}

// In the level text the number after ^ is the depth and a dot is an empty cell. Depths become
// ranks among the distinct values of their own deal: -1, 5, 12, 5 turn into 0, 1, 2, 1. Equal
// depths stay equal, and 12 becomes 2 in the first deal but 0 in the third.
TEST(LevelDataTest, DepthsAreRenumberedPerDealWithoutGaps) {
    LevelDataAsset record = dueltest::level({"+1^-1 +2^5 . +3^12 +4^5", "+1^5 +2^5", "+1^12 +2^40"});
    // If the empty cell took part in the ranking, 77 would be renumbered to 3.
    record.deals[0].cardsData[2].depth = 77;  // an empty cell keeps whatever it holds
    record.normalizeDepths();
    EXPECT_EQ(depths(record.deals[0]), (std::vector<int32_t>{0, 1, 77, 2, 1}));
    EXPECT_EQ(depths(record.deals[1]), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(depths(record.deals[2]), (std::vector<int32_t>{0, 1}));
}

TEST(LevelDataTest, FirstMoveResolution) {
    testsupport::TestRuntime rt;
    LevelDataAsset record;
    record.firstMove = FirstMoveEnum::PLAYER;
    EXPECT_TRUE(record.resolveFirstMoveIsPlayer());
    record.firstMove = FirstMoveEnum::AI;
    EXPECT_FALSE(record.resolveFirstMoveIsPlayer());
    record.firstMove = FirstMoveEnum::RANDOM;
    int players = 0;
    // A fair choice gives 200 of 400 on average with a standard deviation of 10, so the bounds lie
    // five deviations away on either side and a chance failure is very unlikely.
    for (int i = 0; i < 400; ++i) players += record.resolveFirstMoveIsPlayer() ? 1 : 0;
    EXPECT_GT(players, 150);
    EXPECT_LT(players, 250);
}

// Also checks for each input that a record is missing exactly when something was reported, so no
// error passes silently and no rejection goes unexplained. The fixed path is what the messages
// start with.
std::string parseErrors(const std::string& json) {
    ContentErrors errors;
    auto record = DuelContent::parseLevel(json, "assets/levels/level_07.json", errors);
    EXPECT_EQ(record == nullptr, !errors.empty()) << json;
    return errors.text();
}

// A record whose second deal's fifth cell holds `cell`.
std::string withCell(const std::string& cell, const std::string& head = R"("firstMove": "PLAYER")") {
    // Four cells come before the inserted one, which gives it the path deals[1].cardsData[4]. The
    // rest of the record is valid, so an error can only come from the cell or the head. The head
    // must be whole fields without a trailing comma, as one follows it here.
    return "{" + head + R"(, "deals": [{"sizeX": 1, "sizeY": 1, "cardsData": [{"cardOperation": "+1"}]},
              {"sizeX": 5, "sizeY": 1, "cardsData": [{"cardOperation": "+1"}, {}, {}, {},)" +
           cell + "]}]}";
}

TEST(LevelDataTest, ChecksNameFileFieldAndReason) {
    // Compared in full, so this input must give this one line and nothing more.
    EXPECT_EQ(parseErrors(withCell(R"({"cardOperation": "/0"})")),
              "assets/levels/level_07.json: deals[1].cardsData[4].cardOperation: \"/0\" divides by zero\n");
    struct Case {
        std::string json;
        std::string message;
    } cases[] = {
        {withCell(R"({"cardOperation": "=5"})"),
         "deals[1].cardsData[4].cardOperation: \"=5\" has an unknown operation prefix \"=\""},
        {withCell(R"({"cardOperation": "S5"})"), "\"S5\" has an unknown operation prefix \"S\""},
        {withCell(R"({"cardOperation": "?\u00f75"})"), "has an unknown operation prefix \"\u00f7\""},
        {withCell(R"({"cardOperation": "+99999999999"})"), "\"+99999999999\" has a number beyond 32 bits"},
        {withCell(R"({"cardOperation": "/0%"})"), "\"/0%\" divides by zero"},
        {withCell(R"({"cardOperation": "+"})"), "\"+\" has no number"},
        {withCell(R"({"cardOperation": "?"})"), "\"?\" has no operation"},
        {withCell(R"({"cardOperation": "+5x"})"), "\"+5x\" is not an operation"},
        {withCell(R"({"cardOperation": 5})"),
         "cardOperation: must be a text, not 5"},
        {withCell(R"({"cardOperation": "+1", "depth": 1.5})"),
         "deals[1].cardsData[4].depth: must be a whole number from -1000 to 1000, not 1.5"},
        {withCell(R"({"cardOperation": "+1", "depth": 3000000000})"),
         "depth: must be a whole number from -1000 to 1000, not 3000000000"},
        {withCell(R"({"cardOperation": "+1", "scale": 0})"),
         "deals[1].cardsData[4].scale: must be a number above 0 and at most 4, not 0"},
        {withCell(R"(7)"), "deals[1].cardsData[4]: must be an object, not 7"},
        {R"({"deals": [{"sizeX": 3, "sizeY": 2, "cardsData": [{"cardOperation": "+1"}]}]})",
         "deals[0].cardsData: holds 1 of the sizeX \u00d7 sizeY = 6 cells"},
        {R"({"deals": [{"sizeX": 2, "sizeY": 1, "cardsData": [{"cardOperation": ""}, {}, {"cardOperation": "+1"}]}]})",
         "level_07.json: deals[0]: has no cards"},
        {R"({"deals": [{"sizeX": 0, "sizeY": 1, "cardsData": []}]})",
         "deals[0].sizeX: must be a whole number from 1 to 8, not 0"},
        {R"({"deals": [{"sizeX": 1, "sizeY": 1, "cellSizeY": -2, "cardsData": [{"cardOperation": "+1"}]}]})",
         "deals[0].cellSizeY: must be a number above 0 and at most 50, not -2"},
        {R"({"deals": []})", "deals: is empty; a level needs at least one deal"},
        {R"({"firstMove": "PLAYER"})", "deals: is missing"},
        {R"({"deals": {}})", "deals: must be a list, not {}"},
        {withCell("{}", R"("firstMove": "HUMAN")"),
         "firstMove: \"HUMAN\" is not \"PLAYER\", \"AI\" or \"RANDOM\""},
        {withCell("{}", R"("firstMove": 3)"), "firstMove: 3 is not"},
        {withCell("{}", R"("startNumber": "ten")"), "startNumber: must be a whole number from -2147483648 to 2147483647, not \"ten\""},
        {"[1, 2]", "level_07.json: must be an object, not [1,2]"},
        {R"({"deals": [)", "level_07.json: is not valid JSON: parse error"},
    };
    for (const Case& c : cases) {
        // Every case is parsed afresh with its own error list, so one case can't satisfy another.
        std::string text = parseErrors(c.json);
        EXPECT_NE(text.find(c.message), std::string::npos) << c.json << "\n gave: " << text;
    }
}

TEST(LevelDataTest, ReadsTheRecordsFields) {
    ContentErrors errors;
    auto record =
        DuelContent::parseLevel(R"({"startNumber": 70, "firstMove": 2, "deals": [
        {"sizeX": 2, "sizeY": 1, "cellSizeX": 9, "cellSizeY": 8,
         "cardsData": [{"cardOperation": "?x2", "depth": 3, "scale": 1.5}, {"cardOperation": null}, {"cardOperation": "+1"}]}]})",
                                "assets/levels/level_07.json", errors);
    ASSERT_TRUE(record) << errors.text();
    EXPECT_EQ(record->startNumber, 70);
    // The first move may be given as a number as well as by name; 2 stands for AI.
    EXPECT_EQ(record->firstMove, FirstMoveEnum::AI);
    EXPECT_EQ(record->sourceName, "assets/levels/level_07.json");
    ASSERT_EQ(record->deals.size(), 1u);
    const auto& deal = record->deals[0];
    EXPECT_EQ(deal.sizeX, 2);
    EXPECT_FLOAT_EQ(deal.cellSizeX, 9.f);
    EXPECT_FLOAT_EQ(deal.cellSizeY, 8.f);
    // The third entry lies beyond the 2 by 1 grid but is still kept in the record.
    ASSERT_EQ(deal.cardsData.size(), 3u);
    EXPECT_EQ(deal.cardsData[0].cardOperation, "?x2");
    EXPECT_EQ(deal.cardsData[0].depth, 3);
    EXPECT_FLOAT_EQ(deal.cardsData[0].scale, 1.5f);
    // A null operation reads as an empty cell.
    EXPECT_EQ(deal.cardsData[1].cardOperation, "");
    // The depth used when the field is absent.
    EXPECT_EQ(deal.cardsData[1].depth, -1);
    // Entries beyond sizeX x sizeY are never placed, so they do not count as the deal's cards.
    auto beyond = DuelContent::parseLevel(
        R"({"deals": [{"sizeX": 1, "sizeY": 1, "cardsData": [{"cardOperation": ""}, {"cardOperation": "+1"}]}]})",
        "f", errors);
    // The single cell of this 1 by 1 grid is empty and the "+1" is at index 1, outside the grid,
    // so the deal counts as having no cards and the record is rejected.
    EXPECT_FALSE(beyond);
}

TEST(LevelDataTest, LoadsEveryRecordOfAFolderInNameOrder) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "levels");
    auto write = [&](const char* name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // loadLevels reads it.
        std::ofstream(dir.path() / "levels" / name) << text;
    };
    // Level 2 is written before level 1, so the order checked below can't come from the order of
    // creation.
    write(
        "level_02.json",
        R"({"startNumber": 2, "deals": [{"sizeX": 1, "sizeY": 1, "cardsData": [{"cardOperation": "+1"}]}]})");
    write(
        "level_01.json",
        R"({"startNumber": 1, "deals": [{"sizeX": 1, "sizeY": 1, "cardsData": [{"cardOperation": "+1"}]}]})");
    write("level_03.json",
          R"({"deals": [{"sizeX": 1, "sizeY": 1, "cardsData": [{"cardOperation": "/0"}]}]})");
    write("notes.txt", "not a level");
    game::GameContent content;
    ContentErrors errors;
    DuelContent::loadLevels(dir.path(), content, errors);
    // The broken third level is dropped without costing the two good ones. The full comparison of
    // the error text also shows that notes.txt is passed over without a message.
    ASSERT_EQ(content.levels.size(), 2u);
    EXPECT_EQ(content.levels[0]->startNumber, 1);
    EXPECT_EQ(content.levels[1]->startNumber, 2);
    EXPECT_EQ(errors.text(),
              "assets/levels/level_03.json: deals[0].cardsData[0].cardOperation: \"/0\" divides by zero\n");

    testsupport::TempDir empty;
    ContentErrors none;
    // This folder has no levels directory. The content still holds the two records loaded above,
    // so only the errors are checked.
    DuelContent::loadLevels(empty.path(), content, none);
    EXPECT_TRUE(none.contains("assets/levels: is missing"));
}

TEST(LevelDataTest, ShippedRecordsAreValidAndTeachTheCardsInOrder) {
    game::GameContent content;
    ContentErrors errors;
    DuelContent::loadLevels(game::GameContent::defaultAssetsDir(), content, errors);
    EXPECT_TRUE(errors.empty()) << errors.text();
    ASSERT_GE(content.levels.size(), 14u);
    // The level at which each kind of card first shows up.
    auto firstLevelWith = [&](const std::function<bool(const game::CardData&)>& pred) {
        // Gives the level number counted from 1, or 0 when no level has such a card. Empty cells
        // are skipped before the predicate runs, because the predicates read the first or last
        // character, which an empty text doesn't have.
        for (size_t i = 0; i < content.levels.size(); ++i)
            for (const auto& deal : content.levels[i]->deals)
                for (const auto& c : deal.cardsData)
                    if (!c.cardOperation.empty() && pred(c)) return int(i) + 1;
        return 0;
    };
    auto body = [](const game::CardData& c) { return game::CardOperation::body(c.cardOperation); };
    // The character is copied into the returned predicate, which outlives this call; body is a
    // local of the test and can be held by reference.
    auto starts = [&](char ch) { return [&, ch](const game::CardData& c) { return body(c).front() == ch; }; };
    const int add = firstLevelWith(starts('+'));
    const int sub = firstLevelWith(starts('-'));
    const int mul = firstLevelWith(starts('x'));
    const int div = firstLevelWith(starts('/'));
    // Percent cards are told by their last character, so a card such as "/5%" counts both here and
    // as a division.
    const int perc = firstLevelWith([&](const game::CardData& c) { return body(c).back() == '%'; });
    // A cell without a depth reads as -1, so it takes an explicit depth above 0 to count as
    // stacked.
    const int stacked = firstLevelWith([](const game::CardData& c) { return c.depth > 0; });
    // Looks at the raw text, since the question mark comes before the operation itself.
    const int hidden = firstLevelWith([](const game::CardData& c) { return c.cardOperation.front() == '?'; });
    const int steal = firstLevelWith(starts('s'));
    const int moves = firstLevelWith(starts('m'));
    // Anchors the chain below. As each later value must be greater than the one before it, a kind
    // that never appears gives 0 and fails its comparison. Two kinds first shown in the same level
    // fail as well.
    EXPECT_EQ(add, 1);
    EXPECT_LT(add, sub);
    EXPECT_LT(sub, mul);
    EXPECT_LT(mul, div);
    EXPECT_LT(div, perc);
    EXPECT_LT(perc, stacked);
    EXPECT_LT(stacked, hidden);
    EXPECT_LT(hidden, steal);
    EXPECT_LT(steal, moves);
    // Start numbers grow by 10 per level: 10 for level 1, 140 for level 14, and 1000 from level
    // 100 on.
    for (size_t i = 0; i < content.levels.size(); ++i)
        EXPECT_EQ(content.levels[i]->startNumber, std::min(1000, 10 * int(i + 1))) << i;
}

}  // namespace
