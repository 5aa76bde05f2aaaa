#include "app/Validate.h"

#include <iostream>

#include "game/content/GameContent.h"

namespace app {

int runValidate(const ProgramOptions& options) {
    std::filesystem::path dir =
        options.validateDir.empty() ? game::GameContent::defaultAssetsDir() : options.validateDir;
    game::ContentErrors errors;
    game::GameContent content = game::GameContent::load(dir, errors);
    if (!errors.empty()) {
        std::cerr << errors.text();
        std::cerr << "tallyfront validate: " << errors.size() << " error(s) in " << dir.string() << '\n';
        return 1;
    }
    std::cout << "content OK: " << content.levels.size() << " levels, " << content.levelObjects.size()
              << " level objects, " << content.themes.size() << " themes, " << content.maps.size()
              << " maps\n";
    return 0;
}

}  // namespace app
