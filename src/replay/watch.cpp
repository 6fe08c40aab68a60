/*
 * Loads a replay file and plays it. A two-line message appears when the file cannot be loaded or
 * when its playback falls out of step with the game. Keys and mouse are flushed before and after,
 * so presses do not leak between screens.
 */
#include "replay/watch.h"

#include <algorithm>

#include "replay/replay.h"
#include "shell/frame.h"
#include "shell/game.h"

namespace qv {

namespace {

// The longest a message stays up, counted in frames.
constexpr int kMessageFrames = 200;

}  // namespace

void ShowReplayProblem(Game& game, const std::string& line1, const std::string& line2) {
  game.in.FlushKeys();
  game.in.FlushMouse();
  const int cx = game.view.viewWidth / 2, cy = game.view.viewHeight / 2;
  // Stops early once the game should quit.
  for (int i = 0; i < kMessageFrames && !game.ShouldQuit(); ++i) {
    game.gfx.Cls();
    const std::int64_t t0 = game.clock.Millisecs();
    game.gfx.SetBlend(kAlphaBlend);
    game.gfx.SetAlpha(1);
    game.gfx.SetColor(255, 64, 64);
    // Cells are 5 x scale pixels wide: each line is centred on the screen.
    game.DrawText(line1, cx - static_cast<int>(line1.size()) * 15 / 2, cy - 40, 3);
    game.gfx.SetColor(255, 255, 255);
    game.DrawText(line2, cx - static_cast<int>(line2.size()) * 10 / 2, cy + 10, 2);
    PresentFrame(game);
    CapFrame(game, t0);
    bool key = game.in.KeyHit(kKeyEscape) > 0 || game.in.KeyHit(kKeyEnter) > 0 || game.in.KeyHit(kKeySpace) > 0;
    // Each button is polled every frame because `key` is tested last, so every click is consumed.
    for (int b = 1; b <= 3; ++b) key = game.in.MouseHit(b) > 0 || key;
    // A press during the first eleven frames is read but does not close the message.
    if (key && i > 10) break;
  }
  game.in.FlushKeys();
  game.in.FlushMouse();
}

int WatchReplayFile(Game& game, const std::string& path) {
  Replay replay;
  std::string error;
  if (!LoadReplay(path, replay, error)) {
    ShowReplayProblem(game, "THIS REPLAY CANNOT BE PLAYED", path + ": " + error);
  } else {
    const PlaybackResult result = PlayBack(game, replay);
    // Leaving or closing the window during playback shows no message.
    if (!result.matches && !result.leftByViewer && !result.windowClosed)
      ShowReplayProblem(game, "THE REPLAY WENT WRONG", result.message);
  }
  game.in.FlushKeys();
  game.in.FlushMouse();
  game.input.debounce = 20;
  // Returns 1 when the game should quit, otherwise 0.
  return game.ShouldQuit() ? 1 : 0;
}

}  // namespace qv
