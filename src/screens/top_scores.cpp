/*
 * Draws the top-scores table as one screen of the attract loop and lets the viewer pick a row that
 * has a recorded game to watch. StartTopScores fills a colour trail from the cycling colour. Each
 * TopScoresFrame draws the table, reads the controls through PickReplayRow and, after the frame is
 * drawn, plays the chosen row through Watch. TopScoresView carries the selection, the last mouse
 * position, the stick state and which rows have files from one frame to the next.
 */
#include "screens/top_scores.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "effects/particles.h"
#include "replay/replay_store.h"
#include "replay/watch.h"
#include "shell/frame.h"
#include "scoring/high_scores.h"
#include "scoring/play_time.h"
#include "screens/attract.h"
#include "shell/game.h"

namespace qv {

namespace {

// Scores are set flush right: each digit takes 14 pixels to the left of `rightEdge`.
int FlushRight(int rightEdge, const std::string& number) {
  // For example, "1234" with a right edge of 500 starts at 444.
  return rightEdge - 14 * static_cast<int>(number.size());
}

// Rows are 30 pixels apart, or 32 in the detail view, which has room for the settings line.
int RowY(int cy, int k, bool detail) { return detail ? cy - 150 + 32 * k : cy - 150 + 30 * k; }

// Picking and watching a row's recorded game. Returns the row to watch, or -1. No random number is
// drawn here, and the controls that start a game or open the menu are left alone.
int PickReplayRow(Game& game, TopScoresView& view, int shown, int cy, bool detail) {
  // Whether each row has a file is checked only when the shown difficulty changes, or after Watch
  // resets replaysOf to -1.
  if (view.replaysOf != shown) {
    view.replaysOf = shown;
    std::error_code ec;
    for (int k = 0; k < kHighScorePlaces; ++k)
      view.hasReplay[static_cast<std::size_t>(k)] = std::filesystem::exists(RowReplayPath(shown, k), ec);
  }
  const auto step = [&](int by) {
    // With nothing selected, Down starts above the first row and Up below the last, so they pick
    // the topmost or bottommost row with a file. Rows without a file are skipped, and past the
    // table's end the selection stays where it was.
    int row = view.selected < 0 ? (by > 0 ? -1 : kHighScorePlaces) : view.selected;
    for (int n = 0; n < kHighScorePlaces; ++n) {
      row += by;
      if (row < 0 || row >= kHighScorePlaces) return;
      if (view.hasReplay[static_cast<std::size_t>(row)]) {
        view.selected = row;
        return;
      }
    }
  };
  Input& in = game.in;
  // A key bound to the bomb starts a game here: it is not read for anything else.
  const auto hit = [&](int key) { return key != game.settings.keyBomb && in.KeyHit(key) > 0; };
  if (hit(kKeyUp)) step(-1);
  if (hit(kKeyDown)) step(1);
  const float stick = game.settings.controlType == ControlType::DualAnalog ? ReadActiveStick(game, StickAxis::MoveY) : 0;
  // One step per push past half deflection: stickHeld blocks repeats until the stick comes back.
  if (std::fabs(stick) > 0.5f && !view.stickHeld) step(stick > 0 ? 1 : -1);
  view.stickHeld = std::fabs(stick) > 0.5f;

  const int mx = in.MouseX(), my = in.MouseY();
  int under = -1;
  for (int k = 0; k < kHighScorePlaces; ++k) {
    const int y = RowY(cy, k, detail);
    // A row's band runs from 2 pixels above its text to 28 below (30 in detail). Rows without a
    // file never count.
    if (my >= y - 2 && my < y + (detail ? 30 : 28) && view.hasReplay[static_cast<std::size_t>(k)]) under = k;
  }
  // Hovering selects a row only when the mouse has moved since the last frame and the stored x is
  // not negative, so a resting pointer does not take the selection back from the keys.
  if ((mx != view.mouseX || my != view.mouseY) && view.mouseX >= 0 && under >= 0) view.selected = under;
  view.mouseX = mx;
  view.mouseY = my;

  bool choose = hit(kKeyEnter);
  // A left click, unless the left button is the one that starts a game.
  if (game.settings.mouseBombButton != 1 && in.MouseHit(1) > 0 && under >= 0) {
    // The click is consumed even when it lands off every row, because MouseHit is called before
    // `under` is tested.
    view.selected = under;
    choose = true;
  }
  const Settings& s = game.settings;
  if (s.controlType == ControlType::DualAnalog || s.controlType == ControlType::Joypad) {
    // The bomb and option buttons are left for the loop; any other button of the used port
    // chooses.
    const int bomb = s.controlType == ControlType::Joypad ? s.joypadBombButton : game.activeJoy.bombButton;
    const int option = s.controlType == ControlType::Joypad ? s.joypadOptionButton : game.activeJoy.optionButton;
    for (int b = 0; b < kJoyButtons; ++b)
      if (b != bomb && b != option && in.JoyHit(s.usedPort, b) > 0) choose = true;
  }
  // Drops a selection whose row has lost its file since the cache was refreshed.
  if (view.selected >= 0 && !view.hasReplay[static_cast<std::size_t>(view.selected)]) view.selected = -1;
  return choose && view.selected >= 0 ? view.selected : -1;
}

void Watch(Game& game, TopScoresView& view, int shown) {
  WatchReplayFile(game, RowReplayPath(shown, view.selected));
  // Forces the file check on the next frame.
  view.replaysOf = -1;  // the files may have changed meanwhile
  // The attract screens draw glowing: put back the drawing state they rely on.
  game.gfx.SetBlend(kAddBlend);
  game.gfx.SetAlpha(1);
  game.gfx.SetRotation(0);
  game.gfx.SetScale(1, 1);
  game.gfx.SetLineWidth(2);
}

}  // namespace

// Twenty colour steps fill the trail from entry 9 down to 0, drawing from game.rng.
TopScoresView StartTopScores(Game& game, int highlightRow) {
  TopScoresView view;
  view.highlightRow = highlightRow;
  view.lastTime = FormatPlayTime(game.state.gameTicks);
  for (int k = 9; k >= 0; --k) {
    StepCyclingColour(game.cycling, game.rng, 10);
    StepCyclingColour(game.cycling, game.rng, 10);
    view.trail.entries[static_cast<std::size_t>(k)] = {game.cycling.red, game.cycling.green, game.cycling.blue};
  }
  return view;
}

void TopScoresFrame(Game& game, TopScoresView& view, int i) {
  Graphics& gfx = game.gfx;
  const int cx = game.view.viewWidth / 2, cy = game.view.viewHeight / 2;
  const int lastDifficulty = game.state.gameDifficulty;

  // The attract form turns through the difficulties every 250 frames; after a game the table is the
  // game's own.
  int shown = i / 250;
  if (view.highlightRow != -1) shown = lastDifficulty;
  shown = std::clamp(shown, 0, kDifficultyCount - 1);

  StepCyclingColour(game.cycling, game.rng, 10);
  StepCyclingColour(game.cycling, game.rng, 10);
  view.trail.Follow(game.cycling, i);

  gfx.SetColor(0, 0, 240);
  game.DrawText("TOP SCORES - " + std::string(DifficultyName(shown)), cx - 200, cy - 220, 4);
  gfx.SetColor(64, 240, 64);
  game.DrawText("SCORE", cx - 250, cy - 180, 3);
  game.DrawText("NAME", cx - 100, cy - 180, 3);
  game.DrawText("TIME", cx + 130, cy - 180, 3);

  const bool detail = game.in.KeyDown(kTopScoresDetailKey);
  for (int k = 0; k < kHighScorePlaces; ++k) {
    const HighScoreRow& row = game.scores.rows[static_cast<std::size_t>(k)][static_cast<std::size_t>(shown)];
    // Only the table of the last game's difficulty shows the highlight.
    if (k == view.highlightRow && shown == lastDifficulty) {
      gfx.SetColor(255, 255, 0);
    } else {
      const Rgb& c = view.trail.entries[static_cast<std::size_t>(9 - k)];
      gfx.SetColor(c.red, c.green, c.blue);
    }
    const std::string score = std::to_string(row.score);
    const int scoreX = FlushRight(cx - 180, score);
    const int y = RowY(cy, k, detail);
    const float size = detail ? 2.0f : 3.0f;
    game.DrawText(score, scoreX, y, size);
    game.DrawText(row.name, cx - 120, y, size);
    game.DrawText(row.time, cx + 64, y, size);
    // cy - 134 + 32k puts the settings 16 pixels below the row's text.
    if (detail) game.DrawText(row.settings, scoreX, cy - 134 + 32 * k, size);
    if (k == view.selected) game.DrawText(">", cx - 300, y, size);
  }
  // Called after the rows are drawn, so the marker shows the selection as it stood at the previous
  // frame.
  const int watch = PickReplayRow(game, view, shown, cy, detail);
  if (std::find(view.hasReplay.begin(), view.hasReplay.end(), true) != view.hasReplay.end()) {
    gfx.SetColor(160, 160, 255);
    game.DrawText("Up, Down and Enter: watch a game", cx - 160, cy + 212, 2);
  }

  // When the last game missed the table, its score and time appear below the table.
  if (view.highlightRow == kNoHighScoreRow) {
    gfx.SetColor(255, 0, 0);
    const std::string score = std::to_string(game.state.score);
    game.DrawText(score, FlushRight(cx - 148, score), cy + 180, 3);
    game.DrawText(view.lastTime, cx + 32, cy + 180, 3);
  }

  // Fireworks start at random only during the first 700 frames.
  if (game.rng.RandInt(0, 100) > 90 && i < 700) SpawnFirework(game, 1);
  UpdateParticles(game, 1);
  DrawParticles(game);
  DrawStartPrompt(game, i);
  // Playback runs only after this frame's drawing and particle updates are done.
  if (watch >= 0) Watch(game, view, shown);
}

int ShowTopScores(Game& game, int highlightRow) {
  TopScoresView view = StartTopScores(game, highlightRow);
  return RunAttractLoop(game, {kTopScoresLastFrame, true}, [&](int i) { TopScoresFrame(game, view, i); });
}

}  // namespace qv
