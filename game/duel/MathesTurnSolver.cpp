/*
 * The engine hooks are overridden with empty bodies, so they do nothing.
 */
#include "game/duel/MathesTurnSolver.h"

#include <type_traits>

namespace game {

void MathesTurnSolver::awake() { }

void MathesTurnSolver::update() { }

void MathesTurnSolver::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
