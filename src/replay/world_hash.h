// A fingerprint of the running game's world: the generator's state, the counters of GameState, the
// ship, the control vectors and every object of the entity lists (kind, position, velocity, spin),
// in list order. Two runs that agree on it agree on everything the rules act on. Sparks, the grid and
// the trail are left out: they are drawn, never read by a rule, and the sparks' random draws already
// show in the generator's state.
#pragma once

#include <cstdint>

namespace qv {

struct Game;

std::uint64_t WorldHash(const Game& game);

}  // namespace qv
