// Errors found in authored content, each naming the file, the field path and the reason:
//   assets/levels/level_07.json: deals[1].cardsData[4].cardOperation: "/0" divides by zero
#pragma once

#include <string>
#include <vector>

namespace game {

struct ContentError {
    std::string file;
    std::string field;
    std::string reason;
    std::string message() const;
};

class ContentErrors {
public:
    void add(std::string file, std::string field, std::string reason);
    bool empty() const { return list.empty(); }
    size_t size() const { return list.size(); }
    const std::vector<ContentError>& all() const { return list; }
    // One message per line.
    std::string text() const;
    bool contains(const std::string& fragment) const;

private:
    std::vector<ContentError> list;
};

}  // namespace game
