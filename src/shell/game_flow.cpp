/*
 * Runs the steps around play: starting a new game, getting ready, losing a ship, clearing the
 * world and the game-over sequence. NewGameReset fills the game's records from the difficulty
 * table. ShipHit plays the death frames, takes a life, and then either ends the game or runs
 * GetReadySequence again. Each of these loops draws a frame, calls PresentFrame and CapFrame, and
 * can be cut short by a bomb press, Escape, quitting, or the in-game menu, whose answers set
 * quitting or gameOver.
 */
#include "shell/game_flow.h"

#include <cmath>

#include "effects/grid.h"
#include "effects/particles.h"
#include "enemies/black_hole.h"
#include "enemies/cube.h"
#include "enemies/generator.h"
#include "enemies/interceptor.h"
#include "enemies/simple_kinds.h"
#include "enemies/snake.h"
#include "enemies/triangle.h"
#include "platform/degmath.h"
#include "player/power_up.h"
#include "player/ship.h"
#include "player/shots.h"
#include "replay/replay.h"
#include "scoring/score.h"
#include "settings/menus.h"
#include "shell/frame.h"
#include "shell/game.h"
#include "shell/world.h"

namespace qv {

namespace {

// With full, every entity goes; otherwise only those whose killedShip is zero are removed, so the
// rest stay through the death frames.
template <class T>
void ClearKeepingKillers(EntityList<T>& list, bool full) {
  if (full) {
    list.Clear();
    return;
  }
  list.ForEach([&](T& e) {
    if (e.killedShip == 0) list.Remove(e);
  });
}

// Unlike BombControlPressed, this reads only the key and the mouse; a pad button cannot skip a
// sequence.
bool BombPressed(Game& game) {
  // Both presses are read (and so cleared) every frame.
  const bool key = game.in.KeyHit(game.settings.keyBomb) > 0;
  const bool mouse = game.in.MouseHit(game.settings.mouseBombButton) > 0;
  return key || mouse;
}

// The get-ready sequence goes on until its frames are done, unless Escape is held, the program is
// leaving, or the player ended the game from the menu.
bool GetReadyGoesOn(Game& game) {
  return !game.in.KeyDown(kKeyEscape) && !game.ShouldQuit() && !EndedFromMenu(game.state);
}

// A player who switches away during the get-ready finds the game paused in its menu, as in play.
// Leaving the program goes through the orderly exit; "End Game" ends the game before its first frame.
void MenuOnFocusLoss(Game& game) {
  if (!game.in.FocusLost()) return;
  // Answer 1 leaves the program and answer 2 ends the game; any other answer returns to the
  // sequence.
  const int answer = InGameMenu(game);
  game.input.debounce = 20;
  if (answer == 1) game.quitting = true;
  if (answer == 2) {
    game.sounds.StopMusic();
    // Setting gameOver with startRequested cleared makes EndedFromMenu true, so GetReadyGoesOn
    // stops both get-ready loops.
    game.state.gameOver = 1;
    game.state.startRequested = 0;
  }
}

}  // namespace

bool EndedFromMenu(const GameState& st) { return st.gameOver && !st.startRequested; }

void DrawSwellingTitle(Game& game, const char* text, float a) {
  // a runs from 0 to 1. Green goes from 55 to 255, scale from 0 to 20, and x is pulled left by
  // 427.5 * a; at a = 0.5 in a 1280-wide view, x = 426 and the scale is 10.
  game.gfx.SetColor(0, static_cast<int>(55 + 200 * a), 0);
  game.DrawText(text, static_cast<int>(game.view.viewWidth / 2 - 427.5f * a),
                static_cast<int>(game.view.viewHeight / 2 - 100 * a), 20 * a);
}

void NewGameReset(Game& game) {
  GameState& st = game.state;
  PlayerShip& ship = game.ship;
  st.gameDifficulty = game.settings.difficulty;
  st.gameOver = 0;
  // A difficulty outside 0..2 leaves the speeds, lives, bombs and intervals of the previous game
  // in place.
  if (st.gameDifficulty >= 0 && st.gameDifficulty <= 2) {
    const DifficultyRow& d = kDifficulties[st.gameDifficulty];
    for (int k = 0; k < kKindCount; ++k) st.kindSpeed[k] = kBaseSpeeds[k] * d.speedFactor;
    st.powerUpDuration = d.powerUpDuration;
    st.lives = d.lives;
    st.bombs = d.bombs;
    ship.cannons = d.cannons;
    ship.shotSpeed = d.shotSpeed;
    st.gameTicks = d.startTicks;
    st.extraBombInterval = game.extraBombScores[st.gameDifficulty];
    st.extraLifeInterval = game.extraLifeScores[st.gameDifficulty];
  }
  st.extraLifeCount = 1;
  ship.reverseTimer = ship.sideTimer = ship.superTimer = ship.bouncyTimer = 0;
  game.input.fireX = game.input.fireY = 0;
  st.nextPowerUpScore = st.powerUpScoreStep;
  game.input.debounce = 20;
  st.extraBombCount = 1;
  for (SpawnStream& s : game.streams) s.remaining = 0;
  PrepareScoreTable(game);
  ResetMultiplier(game);
}

// Centres the view on the field: a 2048-wide field in a 1280-wide view gives scrollX = 384.
void CentreShip(Game& game) {
  game.ship.x = static_cast<float>(game.view.fieldWidth / 2);
  game.ship.y = static_cast<float>(game.view.fieldHeight / 2);
  game.view.scrollX = (game.view.fieldWidth - game.view.viewWidth) / 2;
  game.view.scrollY = (game.view.fieldHeight - game.view.viewHeight) / 2;
}

// Draws a midpoint circle. x steps up from 0 while x < y, y drops once the error e + 1 reaches
// zero, and each point is plotted in all eight octants. For r = 2 it plots (0,2), (1,2) and (2,1).
void DrawPointCircle(Game& game, int cx, int cy, int r) {
  Graphics& gfx = game.gfx;
  auto eight = [&](int x, int y) {
    gfx.Plot(static_cast<float>(cx + x), static_cast<float>(cy + y));
    gfx.Plot(static_cast<float>(cx - x), static_cast<float>(cy + y));
    gfx.Plot(static_cast<float>(cx + x), static_cast<float>(cy - y));
    gfx.Plot(static_cast<float>(cx - x), static_cast<float>(cy - y));
    gfx.Plot(static_cast<float>(cx + y), static_cast<float>(cy + x));
    gfx.Plot(static_cast<float>(cx - y), static_cast<float>(cy + x));
    gfx.Plot(static_cast<float>(cx + y), static_cast<float>(cy - x));
    gfx.Plot(static_cast<float>(cx - y), static_cast<float>(cy - x));
  };
  int x = 0, y = r, e = -r;
  eight(x, y);
  while (x < y) {
    int step;
    if (e + 1 >= 0) {
      y -= 1;
      step = x + 1 - y;
    } else {
      step = x + 1;
    }
    x += 1;
    e += 1 + 2 * step;
    eight(x, y);
  }
}

void GetReadySequence(Game& game) {
  CentreShip(game);
  game.PlaySound(1, 0, 1, Sound::Startup);
  // Runs up to 60 frames; a bomb press sets i to 60, which ends the loop after this frame.
  for (int i = 0; i < 60 && GetReadyGoesOn(game); ++i) {
    game.gfx.Cls();
    const std::int64_t t0 = game.clock.Millisecs();
    UpdateGrid(game.grid);
    UpdateWorld(game, 0);
    DrawWorld(game);
    // i is in degrees, so a only rises to sin 59°, about 0.86.
    DrawSwellingTitle(game, "GET READY", std::fabs(SinDeg(i)));
    PresentFrame(game);
    CapFrame(game, t0);
    if (BombPressed(game)) i = 60;
    MenuOnFocusLoss(game);
  }
  PullGrid(game.grid, game.ship.x, game.ship.y, 20, 20);
  for (int i = 0; i < 40 && GetReadyGoesOn(game); ++i) {
    game.gfx.Cls();
    const std::int64_t t0 = game.clock.Millisecs();
    UpdateGrid(game.grid);
    UpdateWorld(game, 0);
    DrawWorld(game);
    const Rgb& player = game.colours[kPlayerColour];
    game.gfx.SetColor(player.red, player.green, player.blue);
    // The ship appears from frame 11, while three circles around the view centre shrink by 6, 8
    // and 12 pixels a frame.
    if (i > 10) DrawShip(game, static_cast<int>(game.ship.x), static_cast<int>(game.ship.y), game.ship.angle);
    const int cx = game.view.viewWidth / 2, cy = game.view.viewHeight / 2;
    DrawPointCircle(game, cx, cy, 300 - 6 * i);
    DrawPointCircle(game, cx, cy, 300 - 8 * i);
    DrawPointCircle(game, cx, cy, 300 - 12 * i);
    PresentFrame(game);
    CapFrame(game, t0);
    if (BombPressed(game)) i = 40;
    MenuOnFocusLoss(game);
  }
  // Play begins with a shield timer of 80 and the mouse at the view centre.
  game.ship.shieldTimer = 80;
  game.powerUpMessageTimer = 0;
  game.sounds.SelectMusicTheme(1);
  ResetMultiplier(game);
  game.ship.lastMoveX = game.ship.lastMoveY = 0;
  game.in.MoveMouse(game.view.viewWidth / 2, game.view.viewHeight / 2);
}

bool ShipHit(Game& game) {
  GameState& st = game.state;
  PlayerShip& ship = game.ship;
  // Does nothing and returns false under god mode, an active shield or a death already under way;
  // true means a life was taken.
  if (st.godMode == 1 || ship.shieldTimer > 0 || st.shipInactive == 1) return false;
  // This is set first, so further hits during the death frames return false.
  st.shipInactive = 1;
  game.sounds.StopMusic();
  game.PlaySound(1, 0, 1, Sound::Die1);
  const Rgb& c = game.colours[kPlayerColour];
  for (int i = 0; i < 256; ++i) SpawnParticle(game, ship.x, ship.y, 0, c.red, c.green, c.blue, 1, 0);
  PullGrid(game.grid, ship.x, ship.y, 32, 64);
  game.shots.Clear();
  // The partial clear keeps entities with killedShip set through the 100 frames below; the full
  // clear after those frames removes them.
  ClearWorld(game, false);
  for (int i = 0; i < 100 && !game.in.KeyDown(kKeyEscape) && !game.ShouldQuit(); ++i) {
    game.gfx.Cls();
    const std::int64_t t0 = game.clock.Millisecs();
    UpdateWorld(game, i);
    DrawWorld(game);
    PresentFrame(game);
    CapFrame(game, t0);
  }
  ClearWorld(game, true);
  st.lives -= 1;
  CentreShip(game);
  ResetGrid(game.grid);
  // The last life ends the game. Otherwise the ship drops a cannon, down to 2 (4 becomes 3), and
  // one unit of shot speed, down to 3, then gets ready again.
  if (st.lives <= 0) {
    st.gameOver = 1;
    game.PlaySound(1, 0, 1, Sound::GameOver);
  } else {
    if (ship.cannons > 2) ship.cannons -= 1;
    if (ship.shotSpeed > 3.0f) ship.shotSpeed -= 1.0f;
    ship.reverseTimer = ship.sideTimer = ship.superTimer = ship.bouncyTimer = 0;
    game.input.fireX = game.input.fireY = 0;
    ResetMultiplier(game);
    GetReadySequence(game);
  }
  // This is cleared on both paths, so a later hit can register.
  st.shipInactive = 0;
  game.gfx.Cls();
  return true;
}

void ClearWorld(Game& game, bool full) {
  game.trailSparks.Clear();
  game.shots.Clear();
  game.floatingTexts.Clear();
  if (full) ClearParticles(game);
  game.sounds.StopHums();
  ClearKeepingKillers(game.squares, full);
  ClearKeepingKillers(game.pinwheels, full);
  ClearKeepingKillers(game.diamonds, full);
  ClearKeepingKillers(game.cubes, full);
  ClearKeepingKillers(game.seekers, full);
  ClearKeepingKillers(game.blackHoles, full);
  ClearKeepingKillers(game.triangles, full);
  ClearKeepingKillers(game.generators, full);
  game.powerUps.Clear();
  ClearKeepingKillers(game.snakes, full);
  ClearKeepingKillers(game.interceptors, full);
  ClearKeepingKillers(game.butterflies, full);
  if (full) ResetGrid(game.grid);
  for (SpawnStream& s : game.streams) s.remaining = 0;
}

// Black holes, triangles and generators are hit rather than killed, and only snake heads are
// killed.
void KillAllEnemies(Game& game) {
  game.squares.ForEach([&](Square& e) { Kill(game, e, false); });
  game.pinwheels.ForEach([&](Pinwheel& e) { Kill(game, e, false); });
  game.diamonds.ForEach([&](Diamond& e) { Kill(game, e, false); });
  game.cubes.ForEach([&](Cube& e) { Kill(game, e, false); });
  game.seekers.ForEach([&](Seeker& e) { Kill(game, e, false); });
  game.blackHoles.ForEach([&](BlackHole& e) { Hit(game, e, false); });
  game.snakes.ForEach([&](Snake& e) {
    if (e.isHead) Kill(game, e, false);
  });
  game.interceptors.ForEach([&](Interceptor& e) { Kill(game, e, false); });
  game.butterflies.ForEach([&](Butterfly& e) { Kill(game, e, false); });
  game.triangles.ForEach([&](Triangle& e) { Hit(game, e, 0, 0, false); });
  game.generators.ForEach([&](Generator& e) { Hit(game, e, false); });
}

// Returns 1 when the program is to end, else 0. i climbs by 2 from 2, giving 179 frames without a
// bomb press; with integer i / 2, the title peaks at i = 180 and shrinks again.
int GameOverSequence(Game& game) {
  int i = 2;
  game.in.FlushKeys();
  while (i < 360) {
    if (game.ShouldQuit()) return 1;
    // Set every frame, as the world keeps updating with the ship out of play.
    game.state.shipInactive = 1;
    UpdateWorld(game, 0);
    game.gfx.Cls();
    const std::int64_t t0 = game.clock.Millisecs();
    DrawWorld(game);
    DrawSwellingTitle(game, "GAME OVER", std::fabs(SinDeg(i / 2)));
    PresentFrame(game);
    CapFrame(game, t0);
    if (OptionsRequested(game)) {
      // Answer 1 leaves the program, answer 2 ends the sequence, and any other answer carries on
      // with it.
      const int answer = InGameMenu(game);
      game.input.debounce = 20;
      if (answer == 1) return 1;
      if (answer == 2) return 0;
    }
    if (BombPressed(game)) i = 360;
    i += 2;
  }
  return 0;
}

}  // namespace qv
