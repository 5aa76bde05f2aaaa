/*
 * Turns the text of one JSON file into range-checked values and collects a message for each fault
 * instead of stopping at the first. The text goes through parse, then rootObject gives an Object
 * whose getters all look up their key through find and return none when the value is absent or
 * refused. Nested Objects carry their path along, so a message names the full place of the fault.
 * Messages end up in the ContentErrors passed in, while the reader counts its own.
 */
#include "game/content/ContentReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace game {

namespace {

std::string numberText(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The deepest nesting of arrays and objects in `text`, counted without parsing.
int nestingDepth(const std::string& text) {
    // Brackets inside strings are skipped: {"a": "[["} has depth 1, and {"a": [1]} has depth 2.
    // Malformed text only has to get through the count, since Json::parse rejects it afterwards.
    int depth = 0, deepest = 0;
    bool isInString = false, isEscaped = false;
    for (char c : text) {
        if (isInString) {
            // The character after a backslash is consumed unseen, so an escaped quote does not end
            // the string.
            if (isEscaped)
                isEscaped = false;
            else if (c == '\\')
                isEscaped = true;
            else if (c == '"')
                isInString = false;
        } else if (c == '"') {
            isInString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// At most `max` bytes of `text`, cut on a UTF-8 character boundary and marked.
std::string cut(std::string text, size_t max) {
    if (text.size() <= max) return text;
    // Bytes of the form 10xxxxxx continue a character. If a two-byte character starts at byte 39
    // and max is 40, the cut moves back to 39 and drops the character whole.
    size_t at = max;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return text.substr(0, at) + "...";
}

// Levenshtein distance, ignoring ASCII case, with a single row kept in memory. After round i,
// row[j] is the cost of turning the first i characters of a into the first j of b; "cat" to "cut"
// gives 1.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saves the value of the previous round before it is overwritten, because the next
            // column needs it as its diagonal.
            size_t up = row[j];
            const bool isSame = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                                std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (isSame ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

// The error list is kept by reference and must outlive the reader. Several readers may share one
// list, so count, not the list's size, tells how many faults this reader reported.
ContentReader::ContentReader(std::string file, ContentErrors& errors) : fileName(std::move(file)), errors(errors) {}

bool ContentReader::parse(const std::string& text) {
    if (text.size() > kMaxFileBytes) {
        error("", "is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return false;
    }
    // Checked before parsing, so the parser never works on text nested beyond the limit; exactly
    // kMaxDepth levels still pass.
    if (nestingDepth(text) > kMaxDepth) {
        error("", "nests lists and objects deeper than " + std::to_string(kMaxDepth) + " levels");
        return false;
    }
    try {
        document = Json::parse(text);
    } catch (const Json::exception& e) {
        // nlohmann's message starts with its own tag; keep the part that says what and where.
        std::string what = e.what();
        // The tag is removed only when it opens the message; the text after "] " is kept.
        if (auto end = what.find("] "); what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
            what = what.substr(end + 2);
        // The message may quote a whole token, which can be huge.
        error("", "is not valid JSON: " + cut(what, 160));
        return false;
    }
    return true;
}

void ContentReader::error(const std::string& path, const std::string& reason) {
    errors.add(fileName, path, reason);
    ++count;
}

std::string ContentReader::excerpt(const Json& value) {
    // An indent of -1 keeps the dump on one line, and the replace handler substitutes invalid
    // UTF-8, where the default handler would throw while an error is being reported.
    return cut(value.dump(-1, ' ', false, Json::error_handler_t::replace), 40);
}

std::string ContentReader::nearest(const std::string& name, const std::vector<std::string>& known) {
    std::string best;
    // The allowed distance grows with the name: 4 characters permit 2 edits, 12 permit 4. The
    // strict comparison below keeps the earlier entry on a tie.
    size_t bestDistance = std::max<size_t>(2, name.size() / 3) + 1;
    for (const auto& k : known) {
        size_t d = editDistance(name, k);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

// The Object refers into document, as do those made from it, so none may be used after another
// parse or after the reader is gone.
ContentReader::Object ContentReader::rootObject() {
    return Object(*this, document, "");
}

ContentReader::Object::Object(ContentReader& reader, const Json& object, std::string path)
    : reader(reader), obj(object), at(std::move(path)), isObject(object.is_object()) {
    if (!isObject) reader.error(at, "must be an object, not " + excerpt(object));
}

// Under "deals[1]" the key "gap" becomes "deals[1].gap"; in the root it stays "gap".
std::string ContentReader::Object::field(const std::string& key) const {
    return at.empty() ? key : at + "." + key;
}

void ContentReader::Object::error(const std::string& key, const std::string& reason) const {
    reader.error(key.empty() ? at : field(key), reason);
}

// A value that is not an object was already reported by the constructor, so looking up its fields
// adds no further messages. An explicit null counts as absent.
const ContentReader::Json* ContentReader::Object::find(const std::string& key, bool isRequired) const {
    if (!isObject) return nullptr;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        if (isRequired) error(key, "is missing");
        return nullptr;
    }
    return &*it;
}

// None can mean absent or refused; only the error list tells them apart. The same holds for the
// other getters.
std::optional<int> ContentReader::Object::integer(const std::string& key, int minValue, int maxValue,
                                                  bool isRequired) const {
    const Json* v = find(key, isRequired);
    if (!v) return std::nullopt;
    bool isInRange = false;
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed. The
    // signs of the limits are tested before they are cast to uint64_t, since a minimum of -5 would
    // otherwise turn into a huge number. 3.0 is stored as a float and is refused.
    if (v->is_number_unsigned())
        isInRange = maxValue >= 0 && v->get<uint64_t>() <= uint64_t(maxValue) &&
                    (minValue <= 0 || v->get<uint64_t>() >= uint64_t(minValue));
    else if (v->is_number_integer())
        isInRange = v->get<int64_t>() >= minValue && v->get<int64_t>() <= maxValue;
    if (!isInRange) {
        error(key, "must be a whole number from " + std::to_string(minValue) + " to " + std::to_string(maxValue) +
                       ", not " + excerpt(*v));
        return std::nullopt;
    }
    return int(v->get<int64_t>());
}

std::optional<float> ContentReader::Object::number(const std::string& key, double minValue, double maxValue,
                                                   bool isRequired) const {
    const Json* v = find(key, isRequired);
    if (!v) return std::nullopt;
    // NAN stands for a value that is no number. It fails every comparison, so the negated range
    // test below refuses it without a separate branch.
    const double d = v->is_number() ? v->get<double>() : NAN;
    if (!(d >= minValue && d <= maxValue)) {
        error(key, "must be a number from " + numberText(minValue) + " to " + numberText(maxValue) + ", not " +
                       excerpt(*v));
        return std::nullopt;
    }
    return float(d);
}

std::optional<float> ContentReader::Object::positive(const std::string& key, double maxValue, bool isRequired) const {
    const Json* v = find(key, isRequired);
    if (!v) return std::nullopt;
    const double d = v->is_number() ? v->get<double>() : NAN;
    // A tiny double such as 1e-60 is above zero but becomes 0 as a float, so the converted value
    // is tested as well.
    if (!(d > 0.0 && d <= maxValue && float(d) > 0.f)) {
        error(key, "must be a number above 0 and at most " + numberText(maxValue) + ", not " + excerpt(*v));
        return std::nullopt;
    }
    return float(d);
}

std::optional<bool> ContentReader::Object::boolean(const std::string& key, bool isRequired) const {
    const Json* v = find(key, isRequired);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) {
        error(key, "must be true or false, not " + excerpt(*v));
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<std::string> ContentReader::Object::text(const std::string& key, size_t maxLength,
                                                       bool isRequired) const {
    const Json* v = find(key, isRequired);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
        error(key, "must be a text, not " + excerpt(*v));
        return std::nullopt;
    }
    const std::string& s = v->get_ref<const std::string&>();
    // The length is counted in UTF-8 bytes, so an accented letter can take two.
    if (s.size() > maxLength) {
        error(key, excerpt(*v) + " is " + std::to_string(s.size()) + " bytes long; at most " +
                       std::to_string(maxLength));
        return std::nullopt;
    }
    return s;
}

std::optional<engine::Color> ContentReader::Object::color(const std::string& key, bool allowAlpha,
                                                          bool isRequired) const {
    // A missing, non-text or overlong value is reported by text itself, which leaves only the
    // colour format to report here.
    std::optional<std::string> t = text(key, 16, isRequired);
    if (!t) return std::nullopt;
    std::optional<engine::Color> c = engine::Color::fromHexText(*t, allowAlpha);
    if (!c)
        error(key, "\"" + *t + "\" is not a colour (" + (allowAlpha ? "#RRGGBB or #RRGGBBAA" : "#RRGGBB") + ")");
    return c;
}

std::optional<engine::Vec3> ContentReader::Object::vec3(const std::string& key, float limit, bool isRequired) const {
    const Json* v = find(key, isRequired);
    if (!v) return std::nullopt;
    bool ok = v->is_array() && v->size() == 3;
    // The loop runs only if the size check passed, because indexing a const array past its end is
    // undefined in this library.
    for (size_t i = 0; ok && i < 3; ++i) {
        const Json& c = (*v)[i];
        ok = c.is_number() && std::fabs(c.get<double>()) <= double(limit);
    }
    if (!ok) {
        error(key, "must be three numbers [x, y, z] from " + numberText(-limit) + " to " + numberText(limit) +
                       ", not " + excerpt(*v));
        return std::nullopt;
    }
    return engine::Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
}

const ContentReader::Json* ContentReader::Object::list(const std::string& key, size_t maxItems,
                                                       bool isRequired) const {
    const Json* v = find(key, isRequired);
    if (!v) return nullptr;
    if (!v->is_array()) {
        error(key, "must be a list, not " + excerpt(*v));
        return nullptr;
    }
    if (v->size() > maxItems) {
        error(key, "holds " + std::to_string(v->size()) + " entries; at most " + std::to_string(maxItems));
        return nullptr;
    }
    return v;
}

// Faulty entries are reported and skipped, so the result can be shorter than the list: ["a", 5,
// "b"] yields two names and an error at index 1. A list over maxItems yields nothing.
std::vector<std::string> ContentReader::Object::names(const std::string& key, size_t maxItems) const {
    std::vector<std::string> out;
    const Json* v = list(key, maxItems);
    if (!v) return out;
    for (size_t i = 0; i < v->size(); ++i) {
        const Json& item = (*v)[i];
        const std::string path = field(key) + "[" + std::to_string(i) + "]";
        if (!item.is_string())
            reader.error(path, "must be a name, not " + excerpt(item));
        else if (item.get_ref<const std::string&>().size() > kMaxNameLength)
            reader.error(path, excerpt(item) + " is longer than " + std::to_string(kMaxNameLength) + " bytes");
        else
            out.push_back(item.get<std::string>());
    }
    return out;
}

std::optional<ContentReader::Object> ContentReader::Object::object(const std::string& key, bool isRequired) const {
    const Json* v = find(key, isRequired);
    if (!v) return std::nullopt;
    Object o(reader, *v, field(key));
    // The constructor has already reported a value of the wrong type.
    if (!o.isValid()) return std::nullopt;
    return o;
}

void ContentReader::Object::allowOnly(std::initializer_list<const char*> known) const {
    if (!isObject) return;
    std::vector<std::string> names(known.begin(), known.end());
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find(names.begin(), names.end(), it.key()) != names.end()) continue;
        std::string hint = nearest(it.key(), names);
        // Passing the key through Json quotes and escapes it, and excerpt shortens a very long
        // one. The fault is reported at the object's own path, with the key in the message.
        std::string shown = excerpt(Json(it.key()));
        reader.error(at, shown + " is not a known field" +
                             (hint.empty() ? std::string() : "; did you mean \"" + hint + "\"?"));
    }
}

}  // namespace game
