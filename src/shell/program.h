// The program's spine: start-up in a fixed order, the main loop that alternates the attract cycle and
// games, the game frame loop, and the exit sequence that saves settings, colours and scores.
#pragma once

#include <optional>

#include "replay/replay.h"

namespace qv {

struct Game;

// What the command line asks of this run only; nothing of it is saved.
struct LaunchOptions {
  std::optional<bool> windowed;  // --windowed / --fullscreen
};

// Start-up, main loop and exit sequence. Returns the process status: 0, or 1 when no display could be
// opened at all (then "errors.txt" says why and nothing is saved).
int RunProgram(Game& game, const LaunchOptions& options = {});
// Start-up steps 1 to 9 (everything before the main loop); false when no display could be opened.
bool StartProgram(Game& game, const LaunchOptions& options);
// `quorvax --replay FILE`: start-up, then the recorded game in the window, and out without saving
// anything (the recording's settings are not the player's). Returns the process status as RunProgram.
int WatchReplay(Game& game, const LaunchOptions& options, const Replay& replay, PlaybackResult& result);
void MainLoop(Game& game);
// The frames of one game, until it is over or the menu ended it. `quit` becomes 1 when the player left
// the program; `lastFrameMs` carries the work time of the previous frame for the timing overlay.
void PlayGame(Game& game, int& quit, int& lastFrameMs);
// One game from the clearing of the world and `NewGameReset` through the get-ready to its last frame
// and the clearing after it: what the main loop runs for a game, and what a replay runs again.
void PlayOneGame(Game& game, int& quit, int& lastFrameMs);

}  // namespace qv
