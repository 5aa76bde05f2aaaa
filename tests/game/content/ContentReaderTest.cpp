// Every content file through the one reader: numbers beyond their field's range, deep nesting,
// typos, huge lists and files are refused with a short message naming file and field, never
// with a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/Browser.h"
#include "game/content/ContentReader.h"
#include "game/content/GameContent.h"
#include "tests/support/TestRuntime.h"

namespace fs = std::filesystem;
using game::ContentErrors;
using game::ContentReader;
using game::GameContent;

namespace {

// Binary mode keeps the bytes as they are, line ends included. A file that cannot be opened reads
// as empty text, so a wrong file name makes replace() return false.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the shipped content to spoil.
class ContentCopy {
public:
    // The temporary directory is a member, so it exists before this body runs. Each object gets
    // its own full copy and the shipped files stay untouched.
    ContentCopy() { fs::copy(fs::path(TALLYFRONT_SOURCE_DIR) / "assets", assets(), fs::copy_options::recursive); }
    fs::path assets() const { return dir.path() / "assets"; }
    // Replaces the first `from` in `file` by `to`; false when `from` is not there.
    bool replace(const std::string& file, const std::string& from, const std::string& to) const {
        // Works on plain text and not on parsed JSON, which allows it to write numbers and nesting
        // that a JSON library would refuse to produce. Only the first match changes, so indexes
        // such as hexes[0] in the expected messages depend on the order within the file.
        std::string text = readAll(assets() / file);
        size_t at = text.find(from);
        if (at == std::string::npos) return false;
        text.replace(at, from.size(), to);
        // The temporary stream is closed at the end of this statement, so the new text is on disk
        // before errors() loads it.
        std::ofstream(assets() / file, std::ios::binary | std::ios::trunc) << text;
        return true;
    }
    // Loads the whole content tree and not just the changed file, so a fault in any other file
    // would show up here as well.
    std::string errors() const {
        ContentErrors errors;
        GameContent::load(assets(), errors);
        return errors.text();
    }

private:
    testsupport::TempDir dir;
};

// One fault: `from` is replaced by `to` in `file`, and `expected` must appear somewhere in the
// error text. `from` has to match the shipped file to the letter, so changing the spacing in an
// asset can break a case.
struct Spoil {
    const char* file;
    std::string from, to;
    std::string expected;
};

TEST(ContentReaderTest, EveryFileRefusesBadValuesWithFileFieldAndAShortReason) {
    // 160000 bytes in total, well under the file limit of 1048576, so it is the depth limit of 16
    // that must answer and not the size limit.
    const std::string deep = std::string(80000, '[') + std::string(80000, ']');
    std::string manyCards = "[";
    // An entry is 22 bytes plus a comma, so 100000 of them pass the 1048576-byte limit. Cutting at
    // 33 * 23 = 759 bytes keeps the opening bracket and exactly 33 entries, one more than the 32
    // allowed. In both uses the file's real list is moved to a field named x, so the text stays
    // well formed.
    for (int i = 0; i < 100000; ++i) manyCards += std::string(i ? "," : "") + "{\"cardOperation\":\"+1\"}";
    manyCards += "]";
    std::string ones;
    // Builds a list of over 6000 characters, far more than a message may show.
    for (int i = 0; i < 3000; ++i) ones += "1,";
    // Several values would slip through a careless conversion. 4294967297 is 2^32 + 1 and would
    // become 1 in 32 bits, inside the range 1 to 100, so the range must be checked before
    // narrowing; 4294967296 would likewise become 0, the shipped settingID. 1e400 is beyond a
    // double and fails in the parser, while 1e70 parses and fails the range check. Where an
    // expected text ends in a line break, nothing may follow it, such as a suggested name after
    // "zzz".
    const std::vector<Spoil> cases = {
        // Numbers beyond what a double holds, in every kind of file.
        {"levels/level_20.json", "\"depth\": 0", "\"depth\": 1e400",
         "assets/levels/level_20.json: is not valid JSON: number overflow parsing '1e400'"},
        {"maps/map_01_green_vale.json", "\"q\": 0", "\"q\": 1e400", "assets/maps/map_01_green_vale.json: is not valid JSON"},
        {"themes.json", "\"settingID\": 0", "\"settingID\": -1e400", "assets/themes.json: is not valid JSON"},
        {"level_objects.json", "[0, -0.14, 60]", "[0, -0.14, 1e400]", "assets/level_objects.json: is not valid JSON"},
        {"game.json", "\"variants\": 1", "\"variants\": 1e400", "assets/game.json: is not valid JSON"},
        // game.json integers are whole numbers within their range.
        {"game.json", "\"variants\": 1", "\"variants\": 1e70", "abTest.variants: must be a whole number from 1 to 100, not 1e+70"},
        {"game.json", "\"variants\": 1", "\"variants\": 4294967297", "abTest.variants: must be a whole number from 1 to 100, not 4294967297"},
        {"game.json", "\"variants\": 1", "\"variants\": 2.5", "abTest.variants: must be a whole number from 1 to 100, not 2.5"},
        // Nesting far beyond any content, where a value of the wrong type sits.
        {"levels/level_20.json", "\"startNumber\": 200", "\"startNumber\": " + deep,
         "assets/levels/level_20.json: nests lists and objects deeper than 16 levels"},
        // Typos name the field meant.
        {"levels/level_20.json", "\"cardOperation\": \"x2\"", "\"cardOperaton\": \"x2\"",
         "deals[0].cardsData[0]: \"cardOperaton\" is not a known field; did you mean \"cardOperation\"?"},
        {"game.json", "\"CLEAR_SAVES\"", "\"CLEAR_SAVE\"", "assets/game.json: \"CLEAR_SAVE\" is not a known field; did you mean \"CLEAR_SAVES\"?"},
        {"maps/map_01_green_vale.json", "\"isFightHex\"", "\"isFigthHex\"",
         "areas[0].hexes[1]: \"isFigthHex\" is not a known field; did you mean \"isFightHex\"?"},
        {"maps/map_01_green_vale.json", "\"name\": \"Green Vale\"", "\"name\": \"Green Vale\", \"zzz\": 1",
         "assets/maps/map_01_green_vale.json: \"zzz\" is not a known field\n"},
        // A value of the wrong type is shown cut short.
        {"levels/level_20.json", "\"cardOperation\": \"x2\"", "\"cardOperation\": [" + ones + "1]",
         "cardOperation: must be a text, not [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1...\n"},
        {"levels/level_20.json", "\"depth\": 0", "\"depth\": " + std::string(5000, '7'),
         "is not valid JSON: number overflow parsing '77777777"},
        // Sizes a game could not play in time.
        {"levels/level_20.json", "\"sizeX\": 3", "\"sizeX\": 100000", "deals[0].sizeX: must be a whole number from 1 to 8, not 100000"},
        {"levels/level_20.json", "\"cardsData\": [", "\"cardsData\": " + manyCards + ", \"x\": [",
         "assets/levels/level_20.json: is larger than 1048576 bytes"},
        {"levels/level_20.json", "\"cardsData\": [", "\"cardsData\": " + manyCards.substr(0, 33 * 23) + "], \"x\": [",
         "deals[0].cardsData: holds 33 entries; at most 32"},
        {"levels/level_20.json", "\"cardOperation\": \"x2\"", "\"cardOperation\": \"+11111111111111111\"",
         "cardOperation: \"+11111111111111111\" is 18 bytes long; at most 16"},
        {"levels/level_20.json", "\"scale\": 1", "\"scale\": 1e30", "scale: must be a number above 0 and at most 4, not 1e+30"},
        {"maps/map_01_green_vale.json", "\"q\": 0", "\"q\": 5000", "areas[0].hexes[0].q: must be a whole number from -100 to 100, not 5000"},
        {"maps/map_01_green_vale.json", "\"saveID\": \"gv_m1\"", "\"saveID\": \"" + std::string(100, 's') + "\"",
         "areas[0].hexes[0].saveID: \"sssssssssssssssssssssssssssssssssssssss... is 100 bytes long; at most 64"},
        {"level_objects.json", "[0, -0.14, 60]", "[0, -0.14, 1e9]",
         "levelObjects[0].props[0].position: must be three numbers [x, y, z] from -2000 to 2000, not [0,-0.14,1000000000.0]"},
        {"themes.json", "\"settingID\": 0", "\"settingID\": 4294967296", "themes[0].settingID: must be a whole number"},
        // One address rule for the validator and the browser.
        {"game.json", "\"https://tallyfront.example.com/privacy\"", "\"https:///etc/passwd\"",
         "privacyPolicyUrl: \"https:///etc/passwd\" is not an http(s) address"},
        {"game.json", "\"https://tallyfront.example.com/privacy\"", "\"https://a b\"",
         "privacyPolicyUrl: \"https://a b\" is not an http(s) address"},
    };
    for (const Spoil& c : cases) {
        // A fresh copy for each case, so that faults do not add up and hide one another.
        ContentCopy copy;
        // Stops the whole test if the text to replace is gone; otherwise an unchanged file would
        // be loaded and the failure would seem to lie in the reader.
        ASSERT_TRUE(copy.replace(c.file, c.from, c.to)) << c.file << ": " << c.from;
        const std::string errors = copy.errors();
        EXPECT_NE(errors.find(c.expected), std::string::npos) << c.expected << "\ngave:\n" << errors.substr(0, 2000);
        // Short enough to read: no line carries a whole huge value.
        std::istringstream lines(errors);
        // Every line is checked, not just the expected one, because a huge value could also leak
        // into another message.
        for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
    }
}

TEST(ContentReaderTest, ShippedContentAndAnUppercaseSchemePass) {
    ContentCopy copy;
    // The baseline for the other cases: the untouched content gives no errors, so what they report
    // comes from their own change.
    EXPECT_EQ(copy.errors(), "");
    ASSERT_TRUE(copy.replace("game.json", "\"https://", "\"HTTPS://"));
    EXPECT_EQ(copy.errors(), "");
}

TEST(ContentReaderTest, TheBrowserOpensWhatTheValidatorPasses) {
    // An address and the one verdict that both the browser and the content loader must give for
    // it.
    struct Case {
        const char* url;
        bool isAllowed;
    };
    // The refused ones fail for different reasons: nothing between the slashes and the path, query
    // or fragment, a space in the host, or a scheme other than http and https. A port, query and
    // fragment after a real host are fine.
    for (Case c : {Case{"https://example.com/privacy", true}, Case{"HTTPS://example.com", true},
                   Case{"http://example.com:8080/a?b#c", true}, Case{"https:///etc/passwd", false},
                   Case{"https://a b", false}, Case{"https://?x", false}, Case{"https://#x", false},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}}) {
        // If the two rules drifted apart, content could pass loading with a link that the browser
        // then refuses to open, so the same flag is checked on both sides.
        EXPECT_EQ(engine::Browser::isAllowedUrl(c.url), c.isAllowed) << c.url;
        ContentCopy copy;
        ASSERT_TRUE(copy.replace("game.json", "\"https://tallyfront.example.com/privacy\"",
                                 std::string("\"") + c.url + "\""));
        // The loader's answer is simply whether it reported anything, since the address is the
        // only thing changed in this copy.
        EXPECT_EQ(copy.errors().empty(), c.isAllowed) << c.url << ": " << copy.errors();
    }
}

TEST(ContentReaderTest, NearestNameNeedsToBeClose) {
    const std::vector<std::string> known = {"cardOperation", "depth", "scale"};
    // One missing letter is close enough, and so is a different capital in "Depth". "colour" is
    // too far from the three known names to be suggested, which keeps misleading hints out of the
    // messages.
    EXPECT_EQ(ContentReader::nearest("cardOperaton", known), "cardOperation");
    EXPECT_EQ(ContentReader::nearest("Depth", known), "depth");
    EXPECT_EQ(ContentReader::nearest("colour", known), "");
    EXPECT_EQ(ContentReader::nearest("", known), "");
}

}  // namespace
