// ContentReader: the one reader of every authored JSON file. It parses with limits (file
// size, nesting), and reads each field through the range the field allows, reporting every
// fault as "<file>: <field path>: <reason>" with offending values cut to a short excerpt.
// Unknown keys are rejected with the nearest known name.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"
#include "game/content/ContentError.h"
#include "game/content/ContentFiles.h"

namespace game {

class ContentReader {
public:
    using Json = nlohmann::json;

    // Bigger files and deeper nesting than any content needs are refused before parsing.
    static constexpr size_t kMaxFileBytes = ContentFiles::kMaxBytes;
    static constexpr int kMaxDepth = 16;
    // Names, ids and other texts of the content.
    static constexpr size_t kMaxNameLength = 64;

    ContentReader(std::string file, ContentErrors& errors);

    // Parses the text of the file; false (with the error) when it is not JSON within the limits.
    bool parse(const std::string& text);
    const Json& root() const { return document; }

    void error(const std::string& path, const std::string& reason);
    int errorCount() const { return count; }
    const std::string& file() const { return fileName; }

    // A short, one-line form of a value for messages.
    static std::string excerpt(const Json& value);
    // The name of `known` closest to `name`, or "" when none is close.
    static std::string nearest(const std::string& name, const std::vector<std::string>& known);

    // The fields of one JSON object at `path` ("" for the root).
    class Object {
    public:
        Object(ContentReader& reader, const Json& object, std::string path);
        // False when the value is not an object (reported once, at construction).
        bool isValid() const { return isObject; }

        std::string field(const std::string& key) const;
        void error(const std::string& key, const std::string& reason) const;
        // The value under `key`; none (reported when `isRequired`) when absent or null.
        const Json* find(const std::string& key, bool isRequired = false) const;

        std::optional<int> integer(const std::string& key, int minValue, int maxValue, bool isRequired = false) const;
        std::optional<float> number(const std::string& key, double minValue, double maxValue,
                                    bool isRequired = false) const;
        // A number above `lowerBound` (exclusive) and at most `maxValue`.
        std::optional<float> positive(const std::string& key, double maxValue, bool isRequired = false) const;
        std::optional<bool> boolean(const std::string& key, bool isRequired = false) const;
        std::optional<std::string> text(const std::string& key, size_t maxLength, bool isRequired = false) const;
        // "#RRGGBB", or with `allowAlpha` also "#RRGGBBAA".
        std::optional<engine::Color> color(const std::string& key, bool allowAlpha, bool isRequired = false) const;
        // Three numbers, each within [-limit, limit].
        std::optional<engine::Vec3> vec3(const std::string& key, float limit, bool isRequired = false) const;
        // A list of at most `maxItems` entries; none (reported) when it is no list or too long.
        const Json* list(const std::string& key, size_t maxItems, bool isRequired = false) const;
        // A list of names, each a text of at most kMaxNameLength.
        std::vector<std::string> names(const std::string& key, size_t maxItems) const;
        // The object under `key`; an invalid one when absent (unreported unless `isRequired`).
        std::optional<Object> object(const std::string& key, bool isRequired = false) const;

        // Reports every key not in `known`, suggesting the nearest known one.
        void allowOnly(std::initializer_list<const char*> known) const;

    private:
        ContentReader& reader;
        const Json& obj;
        std::string at;
        bool isObject;
    };

    // The root as an object (reported when it is not one).
    Object rootObject();

private:
    std::string fileName;
    ContentErrors& errors;
    Json document;
    int count = 0;
};

}  // namespace game
