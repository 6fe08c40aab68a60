// The game's three themes, in theme order (0 attract, 1 in game, 2 name entry).
#pragma once

#include <vector>

#include "composer.h"

namespace qv::music {

const std::vector<Theme>& Themes();

}  // namespace qv::music
