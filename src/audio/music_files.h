// The game's three music themes and the file each is streamed from (in the "music" folder beside the
// program). Header-only so that the music generator writes exactly the files the game plays.
#pragma once

#include <array>

namespace qv {

inline constexpr int kMusicThemes = 3;

// Theme 0 plays over the attract screens, 1 during a game, 2 while a high scorer enters a name.
inline constexpr std::array<const char*, kMusicThemes> kMusicFiles = {
    "attract.ogg",
    "game.ogg",
    "name_entry.ogg",
};

}  // namespace qv
