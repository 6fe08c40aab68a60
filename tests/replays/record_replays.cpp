// Records the regression replays of tests/replays/: the bot of support/soak_bot.h plays the whole
// program on the headless devices, starting from a settings file with the case's control scheme, and
// the first finished game of the case's difficulty and length is kept. Each kept game is then played
// back and what happened in it is printed (deaths, bombs, black holes bursting, power-ups), so that
// the set can be checked to cover the game.
//
//   quorvax_record_replays OUTPUT_FOLDER [CASE]     (RECORD_TRACE=1 names every game played)
//
// Run it on purpose, when a change of a rule of play changes what the recorded games give, and commit
// the new files together with that change.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "enemies/black_hole.h"
#include "platform/text_file.h"
#include "replay/replay.h"
#include "replay/replay_store.h"
#include "scoring/high_scores.h"
#include "settings/config_file.h"
#include "shell/program.h"
#include "support/game_fixture.h"
#include "support/soak_bot.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

struct Case {
  const char* name;
  std::uint32_t seed;
  ControlType controlType;
  int difficulty;
  int minFrames, maxFrames;
  // A long game: cheat mode and god mode from the first frames of play, the timed weapons and extra
  // cannons taken by the cheat keys now and then, and the window closed after this many frames, so
  // that black holes have time to grow fat and burst.
  int cheatFrames = 0;
};

const Case kCases[] = {
    {"easy-keyboard", 3, ControlType::Keyboard, 0, 1500, 6000},
    {"medium-dual-analog", 5, ControlType::DualAnalog, 1, 1500, 6000},
    {"hard-hybrid", 8, ControlType::Hybrid, 2, 1000, 6000},
    {"medium-mouse", 13, ControlType::Mouse, 1, 1500, 6000},
    {"easy-joypad", 21, ControlType::Joypad, 0, 1500, 6000},
    {"hard-keyboard-god-mode", 55, ControlType::Keyboard, 2, 3000, 9000, 7000},
};

std::optional<Replay> Record(const Case& c) {
  test::TempWorkDir dir;
  Settings settings;
  settings.controlType = c.controlType;
  settings.difficulty = c.difficulty;
  StatusMessage status;
  SaveConfig(std::string(kConfigFileName), settings, status);
  HighScoreTable table;
  for (int col = 0; col < kDifficultyCount; ++col)
    for (int r = 0; r < kHighScorePlaces; ++r) table.rows[r][col] = {10, "", "Nobody", "", RowChecksum(10, "", "Nobody", "")};
  SaveHighScores(std::string(kHighScoreFileName), table);

  test::BotTally tally;
  test::SoakBot bot(c.seed, tally);
  HeadlessPlatform hp(c.seed);
  Game game(hp.platform);
  const int frames = 200000;
  bot.StartRun(game, hp, frames);
  hp.input.RequestQuit(frames);
  std::optional<Replay> kept;
  std::string lastFile;
  std::vector<DrawRecord> frame;
  hp.backend.onPresent = [&] {
    bot.Observe(frame);
    frame.clear();
    game.gfx.SetRecorder(bot.WantsRecording() ? &frame : nullptr);
    if (kept || game.devices.recording()) return;
    const std::optional<std::string> bytes = ReadFileBytes(LastReplayPath());
    if (!bytes || *bytes == lastFile) return;
    lastFile = *bytes;
    Replay r;
    std::string error;
    const bool read = DecodeReplay(*bytes, r, error);
    if (std::getenv("RECORD_TRACE"))
      std::fprintf(stderr, "%s: a game of difficulty %d, %d frames, %d points\n", c.name, r.difficulty, r.frames, r.score);
    if (read && r.difficulty == c.difficulty && r.frames >= c.minFrames &&
        r.frames <= c.maxFrames && r.score > 0) {
      kept = r;
      hp.input.RequestQuit(hp.input.frame() + 1);
    }
  };
  game.gfx.SetRecorder(&frame);
  RunProgram(game);
  hp.backend.onPresent = nullptr;
  return kept;
}

// The long god-mode game, played by a script of its own rather than the bot: Space starts a game
// from the attract screen; in play the fire keys turn round and round and the ship circles; F1 and
// F2 turn on cheat and god mode, the cheat keys give each timed weapon and the extra cannons in turn,
// and the window is closed after `cheatFrames` frames (a game so ended is saved on the way out).
std::optional<Replay> RecordCheatGame(const Case& c) {
  test::TempWorkDir dir;
  Settings settings;
  settings.controlType = c.controlType;
  settings.difficulty = c.difficulty;
  StatusMessage status;
  SaveConfig(std::string(kConfigFileName), settings, status);
  HeadlessPlatform hp(c.seed);
  Game game(hp.platform);
  hp.input.TapKey(60, kKeySpace);
  const int fire[] = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown};
  const int move[] = {'S', 'E', 'D', 'X'};
  hp.backend.onPresent = [&] {
    if (!game.devices.recording()) return;
    const int f = game.devices.frame(), now = hp.input.frame();
    if (f == 120) hp.input.TapKey(now + 1, kKeyF1);
    if (f == 124) hp.input.TapKey(now + 1, kKeyF1 + 1);  // F2: god mode
    const char weapons[] = {'1', '2', '3', '4', 'X', 'Z'};
    if (f > 500 && f % 900 == 0) hp.input.TapKey(now + 1, weapons[(f / 900) % 6]);
    if (f % 40 == 0) hp.input.HoldKey(now + 1, fire[(f / 40) % 4], now + 40);
    if (f % 70 == 0) hp.input.HoldKey(now + 1, move[(f / 70) % 4], now + 60);
    if (f == c.cheatFrames) hp.input.RequestQuit(now + 1);
  };
  RunProgram(game);
  hp.backend.onPresent = nullptr;
  Replay r;
  std::string error;
  const std::optional<std::string> bytes = ReadFileBytes(LastReplayPath());
  if (!bytes || !DecodeReplay(*bytes, r, error) || r.frames < c.minFrames) return std::nullopt;
  return r;
}

// Plays the game back and tells what happened in it.
std::string Describe(const Replay& replay) {
  test::GameFixture fx(1);
  Game& g = fx.game;
  int deaths = 0, bombs = 0, burstHoles = 0, powerUps = 0;
  int lives = -1, bombCount = -1, holes = 0, seekers = 0, timers = 0;
  fx.hp.backend.onPresent = [&] {
    if (lives >= 0 && g.state.lives < lives) deaths += 1;
    if (bombCount >= 0 && g.state.bombs < bombCount) bombs += 1;
    // A hole that bursts throws out 16 seekers at once.
    if (g.blackHoles.Count() < holes && g.seekers.Count() >= seekers + 16) burstHoles += 1;
    // A power-up taken: more cannons, faster shots, or a timed one started.
    const int t = g.ship.cannons * 1000 + static_cast<int>(g.ship.shotSpeed * 100) + g.ship.reverseTimer +
                  g.ship.sideTimer + g.ship.superTimer + g.ship.bouncyTimer;
    if (timers > 0 && t > timers + 50) powerUps += 1;
    lives = g.state.lives;
    bombCount = g.state.bombs;
    holes = g.blackHoles.Count();
    seekers = g.seekers.Count();
    timers = t;
  };
  const PlaybackResult p = PlayBack(g, replay);
  return DescribePlayback(p) + (p.matches ? ", plays back as recorded" : ", DOES NOT PLAY BACK") + "; deaths " +
         std::to_string(deaths) + ", bombs " + std::to_string(bombs) + ", holes burst " + std::to_string(burstHoles) +
         ", power-ups taken " + std::to_string(powerUps);
}

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: quorvax_record_replays OUTPUT_FOLDER [CASE]\n");
    return 2;
  }
  const std::string out = std::filesystem::absolute(argv[1]).string();
  int status = 0;
  for (const qv::Case& c : qv::kCases) {
    if (argc == 3 && std::string(argv[2]) != c.name) continue;
    const std::optional<qv::Replay> replay = c.cheatFrames > 0 ? qv::RecordCheatGame(c) : qv::Record(c);
    if (!replay) {
      std::fprintf(stderr, "%s: no game of that difficulty and length was played\n", c.name);
      status = 1;
      continue;
    }
    const std::string path = out + "/" + c.name + ".qvr";
    if (!qv::SaveReplay(path, *replay)) {
      std::fprintf(stderr, "%s: cannot write %s\n", c.name, path.c_str());
      status = 1;
      continue;
    }
    std::printf("%s: %s\n", c.name, qv::Describe(*replay).c_str());
  }
  return status;
}
