// tallyfront: the game program.

#include "app/GameProgram.h"
#include "app/ProgramOptions.h"
#include "app/Solve.h"
#include "app/Validate.h"

// A result from parseOptions ends the program with that exit code; otherwise validation is tested
// before solving, and the game comes last.
int main(int argc, char** argv) {
    app::ProgramOptions options;
    if (auto code = app::parseOptions(argc, argv, options)) return *code;
    if (options.validate) return app::runValidate(options);
    if (options.solve) return app::runSolve(options);
    return app::runGame(options);
}
