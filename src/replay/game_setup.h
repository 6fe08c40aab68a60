// Everything outside the devices that a game's course depends on, as one block of bytes: the state of
// the random generator (seeded once at start-up and drawn from by the attract screens since, so a
// game starts wherever they left it), the cycling colour (its bounces draw random numbers), the screen
// and playfield sizes and the scroll position, every setting (the settings file's own text: controls,
// difficulty, inertia, autofire, dead zones, grid, particles...), the colour table, the extra-life and
// extra-bomb scores of the game settings screen, the cheat, god-mode and debug flags, the debounce
// count and the next hum slot.
//
// A recorded game starts with one (taken just before `NewGameReset`), and each in-game menu and each
// switch between window and full screen adds one at the point where it happened, carrying what the
// player changed there. Playback applies them instead of showing the menu.
#pragma once

#include <string>
#include <string_view>

namespace qv {

struct Game;

std::string CaptureSetup(const Game& game);

// Applies a block made by CaptureSetup. Every value is checked as a value from any outside file is:
// sizes are brought within what the game can show, and a block that cannot be read leaves the game
// untouched and returns false. The spring lattice follows a changed playfield or spacing.
bool ApplySetup(Game& game, std::string_view block);

}  // namespace qv
