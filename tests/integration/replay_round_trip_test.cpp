// Every game is recorded, and every recording plays back to the same game. A bot (support/soak_bot.h)
// plays the whole program on the headless devices: games on every difficulty with every control
// scheme, bombs, deaths, the in-game menu and its settings screens, names in the score table. Each
// game it finishes is read back from "replays/last.qvr" and played on fresh devices: the playback must
// reach the same final score and frame count and the same world fingerprint every 500 frames. The
// files kept with the score rows must be the games that made those rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "replay/replay.h"
#include "replay/replay_store.h"
#include "scoring/high_scores.h"
#include "shell/program.h"
#include "support/game_fixture.h"
#include "support/soak_bot.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

void WriteLowScoreTable(int score) {
  HighScoreTable table;
  for (int c = 0; c < kDifficultyCount; ++c)
    for (int r = 0; r < kHighScorePlaces; ++r)
      table.rows[r][c] = {score, "", "Nobody", "", RowChecksum(score, "", "Nobody", "")};
  ASSERT_TRUE(SaveHighScores(std::string(kHighScoreFileName), table));
}

Replay ReadReplay(const std::string& path) {
  Replay replay;
  std::string error;
  EXPECT_TRUE(LoadReplay(path, replay, error)) << path << ": " << error;
  return replay;
}

// The program run by the bot for `frames` frames; returns the recording of every game it finished.
std::vector<Replay> PlayAndRecord(std::uint32_t seed, int frames, test::BotTally& tally) {
  test::SoakBot bot(seed, tally);
  HeadlessPlatform hp(seed);
  hp.backend.fullscreenModes = {{640, 480, 32}, {800, 600, 32}, {1024, 768, 32}, {1280, 1024, 32}};
  hp.backend.desktopWidth = 1600;
  hp.backend.desktopHeight = 1200;
  Game game(hp.platform);
  bot.StartRun(game, hp, frames);
  hp.input.RequestQuit(frames + 30000);
  std::vector<Replay> games;
  std::vector<DrawRecord> frame;
  std::string lastFile;
  // Outside games the file is read after every frame: each new content is a game just finished.
  const auto collect = [&] {
    const std::optional<std::string> bytes = ReadFileBytes(LastReplayPath());
    if (!bytes || *bytes == lastFile) return;
    lastFile = *bytes;
    games.push_back(ReadReplay(LastReplayPath()));
  };
  hp.backend.onPresent = [&] {
    bot.Observe(frame);
    if (!game.devices.recording()) collect();
    frame.clear();
    game.gfx.SetRecorder(bot.WantsRecording() ? &frame : nullptr);
  };
  game.gfx.SetRecorder(&frame);
  RunProgram(game);
  collect();
  hp.backend.onPresent = nullptr;
  game.gfx.SetRecorder(nullptr);
  return games;
}

PlaybackResult PlayOnFreshDevices(const Replay& replay) {
  test::GameFixture fx(12345);  // another seed: the recording must bring its own generator state
  return PlayBack(fx.game, replay);
}

TEST(ReplayRoundTrip, EveryGameTheBotPlaysReplaysToTheSameScoreFramesAndWorld) {
  test::TempWorkDir dir;
  WriteLowScoreTable(10);
  test::BotTally tally;
  const std::vector<Replay> games = PlayAndRecord(7, 40000, tally);
  ASSERT_GE(games.size(), 3u) << "the bot finished too few games";

  int checks = 0, withMenuOrSwitch = 0;
  for (std::size_t i = 0; i < games.size(); ++i) {
    const Replay& r = games[i];
    SCOPED_TRACE("game " + std::to_string(i) + ": difficulty " + std::to_string(r.difficulty) + ", score " +
                 std::to_string(r.score) + ", " + std::to_string(r.frames) + " frames");
    EXPECT_EQ(r.checks.size(), static_cast<std::size_t>(r.frames / kReplayCheckInterval));
    checks += static_cast<int>(r.checks.size());
    if (r.log.find('E') != std::string::npos) withMenuOrSwitch += 1;
    const PlaybackResult p = PlayOnFreshDevices(r);
    EXPECT_TRUE(p.complete) << p.message;
    EXPECT_TRUE(p.matches) << p.message;
    EXPECT_EQ(p.score, r.score);
    EXPECT_EQ(p.frames, r.frames);
  }
  EXPECT_GT(checks, 10) << "too few world fingerprints compared";
  EXPECT_GT(withMenuOrSwitch, 0) << "no game opened the menu";
  for (int d = 0; d < kDifficultyCount; ++d) EXPECT_GT(tally.gamesByDifficulty[d], 0) << "difficulty " << d;
}

// The rows of the table and the files beside them tell of the same games: each existing row file
// holds the row's score, and rows pushed down took their files with them.
TEST(ReplayRoundTrip, RowFilesFollowTheirRowsInTheScoreTable) {
  test::TempWorkDir dir;
  WriteLowScoreTable(10);
  test::BotTally tally;
  PlayAndRecord(11, 30000, tally);
  HighScoreTable table;
  ASSERT_TRUE(LoadHighScores(std::string(kHighScoreFileName), table));
  int files = 0;
  for (int d = 0; d < kDifficultyCount; ++d) {
    for (int row = 0; row < kHighScorePlaces; ++row) {
      const std::string path = RowReplayPath(d, row);
      const int score = table.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(d)].score;
      if (score <= 10) {
        EXPECT_FALSE(std::filesystem::exists(path)) << path << " is left for a row nobody played";
        continue;
      }
      ASSERT_TRUE(std::filesystem::exists(path)) << path;
      const Replay r = ReadReplay(path);
      EXPECT_EQ(r.score, score) << path;
      EXPECT_EQ(r.difficulty, d) << path;
      files += 1;
    }
  }
  EXPECT_GE(files, 2);
}

// A recording that was tampered with, or that the game no longer follows, fails to verify and says
// where; and a playback, whatever its end, leaves the program as it found it.
TEST(ReplayPlayback, AChangedRecordingFailsAndSaysWhere) {
  Replay good;
  std::string error;
  ASSERT_TRUE(LoadReplay(std::string(QV_SOURCE_DIR) + "/tests/replays/medium-mouse.qvr", good, error)) << error;
  ASSERT_GE(good.checks.size(), 2u);
  struct Case {
    const char* name;
    void (*change)(Replay&);
    bool complete;
    const char* says;
  };
  const Case cases[] = {
      {"untouched", [](Replay&) {}, true, ""},
      {"another score", [](Replay& r) { r.score += 1; }, true, "the recording says"},
      {"another frame count", [](Replay& r) { r.frames -= 1; }, true, "the recording says"},
      {"a world fingerprint changed", [](Replay& r) { r.checks[1].hash ^= 1; }, false, "parted from its recording by frame 1000"},
      {"the log cut short", [](Replay& r) { r.log.resize(r.log.size() - 40); }, false, "ends at frame"},
      {"a frame too many", [](Replay& r) { r.log += "P"; }, false, "before its recording did"},
      {"settings that cannot be read", [](Replay& r) { r.setup = "nonsense"; }, false, "settings cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Replay r = good;
    c.change(r);
    test::GameFixture fx(99);
    fx.game.settings.difficulty = 0;
    fx.game.settings.controlType = ControlType::Keyboard;
    fx.game.state.score = 77;
    const Settings settings = fx.game.settings;
    const ViewState view = fx.game.view;
    fx.game.rng.RandInt(0, 9);
    const std::uint64_t rng = fx.game.rng.State();
    const PlaybackResult p = PlayBack(fx.game, r);
    EXPECT_EQ(p.complete, c.complete) << p.message;
    EXPECT_EQ(p.matches, std::string(c.says).empty()) << p.message;
    EXPECT_NE(p.message.find(c.says), std::string::npos) << p.message;
    EXPECT_EQ(fx.game.settings, settings);
    EXPECT_EQ(fx.game.view.fieldWidth, view.fieldWidth);
    EXPECT_EQ(fx.game.view.viewWidth, view.viewWidth);
    EXPECT_EQ(fx.game.rng.State(), rng);
    EXPECT_EQ(fx.game.state.score, 77);
    EXPECT_EQ(fx.game.squares.Count() + fx.game.shots.Count(), 0);
    EXPECT_FALSE(fx.game.quitting);
    EXPECT_FALSE(fx.game.devices.playing());
  }
}

// A game recorded on one frame size is watched on that size whatever the viewer has open now, and the
// viewer's own frame comes back afterwards.
TEST(ReplayPlayback, AGameIsShownOnTheFrameItWasPlayedOn) {
  Replay replay;
  std::string error;
  ASSERT_TRUE(LoadReplay(std::string(QV_SOURCE_DIR) + "/tests/replays/medium-mouse.qvr", replay, error)) << error;
  test::GameFixture fx(5);
  fx.game.settings.screenWidth = 640;
  fx.game.settings.screenHeight = 480;
  SelectModeFromSettings(fx.game.display, fx.game.settings);
  ASSERT_TRUE(OpenDisplay(fx.game));
  int frames = 0, wrongSize = 0, shownWidth = 0;
  fx.hp.backend.onPresent = [&] {
    frames += 1;
    shownWidth = fx.game.gfx.Width();
    if (fx.game.gfx.Width() != fx.game.view.viewWidth || fx.game.gfx.Height() != fx.game.view.viewHeight) wrongSize += 1;
  };
  const PlaybackResult p = PlayBack(fx.game, replay);
  fx.hp.backend.onPresent = nullptr;
  EXPECT_TRUE(p.matches) << p.message;
  EXPECT_GT(frames, 100);
  EXPECT_EQ(wrongSize, 0) << "frames shown on a frame of another size than the recorded game's";
  EXPECT_NE(shownWidth, 640) << "the recording was made on the viewer's size, so the test shows nothing";
  EXPECT_EQ(fx.game.gfx.Width(), 640);
  EXPECT_EQ(fx.game.gfx.Height(), 480);
  EXPECT_EQ(fx.game.view.viewWidth, 640);
}

}  // namespace
}  // namespace qv
