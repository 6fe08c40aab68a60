// Recording every game and playing recorded games back.
//
// A game is recorded from the moment before `NewGameReset` to the return of its last frame: the set-up
// it started from (game_setup.h), every answer the devices gave (replay_input.h), the outcome of each
// in-game menu and each switch between window and full screen, with what it changed, and a fingerprint
// of the world every 500 frames. Nothing else reaches the rules: the clock only paces frames, no rule
// asks the sound device anything, and the random generator's draws follow from its recorded state.
//
// Playback runs the very same code as play (`PlayOneGame`) over the recorded answers, so the world is
// drawn exactly as it was played. The in-game menu is not shown again: its recorded outcome is applied
// at its frame.
#pragma once

#include <string>

#include "replay/replay_file.h"

namespace qv {

struct Game;

// The game about to start is recorded from here.
void BeginRecording(Game& game);
// The game is over: its recording, with the final score and frame count.
Replay FinishRecording(Game& game);

// The options menu opened during a game, its outcome recorded (or, in playback, taken from the
// recording instead of showing the menu). Returns what OptionsMenu returns.
int InGameMenu(Game& game);
// Alt+Enter: the switch between window and full screen, recorded like a menu's outcome.
void SwitchWindowedRecorded(Game& game);

struct PlaybackResult {
  bool complete = false;   // the recording was played to its end without a disagreement
  bool matches = false;    // ...and gave its stored score, frame count and world fingerprints
  bool leftByViewer = false;
  bool windowClosed = false;
  int score = 0;
  int frames = 0;
  std::string message;     // what went wrong, for the viewer
};

// Plays a recorded game through. Afterwards the settings, sizes, colours, the generator and the
// records of the running program are as they were before, and the world is empty.
PlaybackResult PlayBack(Game& game, const Replay& replay);

// A Game on devices of its own (the headless ones, for checking a recording without a window) made
// ready to play recordings: the text font and the spark pool.
void PrepareForPlayback(Game& game);

// "12345 points in 4052 frames", and what went wrong when something did.
std::string DescribePlayback(const PlaybackResult& result);

}  // namespace qv
