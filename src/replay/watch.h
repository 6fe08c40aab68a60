// Watching a recorded game from the program's own screens: the top-scores screen (a row's game) and
// the options menu between games (the last game). A file that cannot be played is named on the screen
// with what is wrong with it.
#pragma once

#include <string>

namespace qv {

struct Game;

// Plays the file in the window; Escape leaves, F fast-forwards, P pauses. Returns 1 when the window
// was closed meanwhile (the program is leaving), else 0.
int WatchReplayFile(Game& game, const std::string& path);

// A few seconds of a message in the middle of the screen, or until a key or a click.
void ShowReplayProblem(Game& game, const std::string& line1, const std::string& line2);

}  // namespace qv
