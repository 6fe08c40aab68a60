#include "replay/game_setup.h"

#include <algorithm>

#include "render/display.h"
#include "replay/byte_codec.h"
#include "settings/colours.h"
#include "settings/config_file.h"
#include "shell/game.h"

namespace qv {

namespace {

constexpr std::size_t kMaxTextBytes = 1 << 20;  // the settings text is about 5 kB

// The records of the running game, field by field. NewGameReset sets most of them, but not all (the
// ship's heading and aim, the control vectors, the spawn streams' kinds...), and the rest carry over
// from the game before: the whole records are kept.
struct Records {
  GameState state;
  PlayerShip ship;
  InputState input;
  std::array<SpawnStream, 4> streams{};
  int nextHumSlot = 0, debugMode = 0, powerUpMessageTimer = 0;
};

Records TakeRecords(const Game& game) {
  return {game.state, game.ship, game.input, game.streams, game.nextHumSlot, game.debugMode, game.powerUpMessageTimer};
}

template <class Io>
void GameRecords(Io&& io, Records& game) {
  GameState& st = game.state;
  for (int* v : {&st.score, &st.multiplier, &st.killCount, &st.lives, &st.bombs, &st.gameTicks, &st.gameOver,
                 &st.shipInactive, &st.startRequested, &st.gameDifficulty, &st.cheatMode, &st.godMode,
                 &st.scoreEligible, &st.nextPowerUpScore, &st.extraLifeCount, &st.extraBombCount,
                 &st.extraLifeInterval, &st.extraBombInterval, &st.powerUpScoreStep, &st.tableLowScore,
                 &st.hiScoreShown, &st.powerUpDuration})
    io.Int(*v);
  for (float& v : st.kindSpeed) io.Real(v);
  PlayerShip& s = game.ship;
  for (float* v : {&s.x, &s.y, &s.lastMoveX, &s.lastMoveY, &s.aimX, &s.aimY, &s.shotSpeed}) io.Real(*v);
  for (int* v : {&s.angle, &s.speed, &s.cannons, &s.fireCooldown, &s.shieldTimer, &s.reverseTimer, &s.sideTimer,
                 &s.superTimer, &s.bouncyTimer})
    io.Int(*v);
  InputState& in = game.input;
  for (float* v : {&in.moveX, &in.moveY, &in.fireX, &in.fireY}) io.Real(*v);
  io.Int(in.debounce);
  for (SpawnStream& stream : game.streams) {
    io.Int(stream.kind);
    io.Int(stream.area);
    io.Int(stream.remaining);
  }
  io.Int(game.nextHumSlot);
  io.Int(game.debugMode);
  io.Int(game.powerUpMessageTimer);
}

struct RecordWriter {
  ByteWriter& w;
  void Int(int v) { w.Signed(v); }
  void Real(float v) { w.F32(v); }
};

// Integers are kept within +-2^30 and reals finite and within +-2^30 as well: no value from a file can
// overflow a count or turn a position into no number at all.
struct RecordReader {
  ByteReader& r;
  void Int(int& v) { v = static_cast<int>(std::clamp<std::int64_t>(r.Signed(), -(1 << 30), 1 << 30)); }
  void Real(float& v) {
    const float x = r.F32();
    v = x > -1073741824.0f && x < 1073741824.0f ? x : 0.0f;
  }
};

}  // namespace

std::string CaptureSetup(const Game& game) {
  ByteWriter w;
  w.U64(game.rng.State());
  const CyclingColour& c = game.cycling;
  w.Signed(c.red);
  w.Signed(c.green);
  w.Signed(c.blue);
  w.F32(c.redRate);
  w.F32(c.greenRate);
  w.F32(c.blueRate);
  const ViewState& v = game.view;
  for (int n : {v.viewWidth, v.viewHeight, v.fieldWidth, v.fieldHeight, v.scrollX, v.scrollY}) w.Signed(n);
  for (int n : game.extraLifeScores) w.Signed(n);
  for (int n : game.extraBombScores) w.Signed(n);
  Records records = TakeRecords(game);
  GameRecords(RecordWriter{w}, records);
  w.String(FormatConfig(game.settings));
  w.String(FormatColours(game.colours));
  return w.bytes();
}

bool ApplySetup(Game& game, std::string_view block) {
  ByteReader r(block);
  const std::uint64_t rngState = r.U64();
  CyclingColour c;
  c.red = static_cast<int>(std::clamp<std::int64_t>(r.Signed(), 0, 255));
  c.green = static_cast<int>(std::clamp<std::int64_t>(r.Signed(), 0, 255));
  c.blue = static_cast<int>(std::clamp<std::int64_t>(r.Signed(), 0, 255));
  c.redRate = r.F32();
  c.greenRate = r.F32();
  c.blueRate = r.F32();
  const auto side = [&r](int lo, int hi) { return static_cast<int>(std::clamp<std::int64_t>(r.Signed(), lo, hi)); };
  ViewState v;
  v.viewWidth = side(kMinSide, kMaxScreenSide);
  v.viewHeight = side(kMinSide, kMaxScreenSide);
  v.fieldWidth = side(kMinSide, kMaxPlayfieldSide);
  v.fieldHeight = side(kMinSide, kMaxPlayfieldSide);
  v.scrollX = side(-kMaxScreenSide, kMaxPlayfieldSide);
  v.scrollY = side(-kMaxScreenSide, kMaxPlayfieldSide);
  std::array<int, kDifficultyCount> lifeScores{}, bombScores{};
  for (int& n : lifeScores) n = side(0, 1 << 30);
  for (int& n : bombScores) n = side(0, 1 << 30);
  // The records are read aside: nothing changes unless the whole block is sound.
  Records rec;
  GameRecords(RecordReader{r}, rec);
  const std::string_view config = r.String(kMaxTextBytes);
  const std::string_view colours = r.String(kMaxTextBytes);
  if (r.failed() || !r.AtEnd()) return false;
  // Rates feed the colour's next steps; a rate that is no number at all would spread to the colour.
  for (float* rate : {&c.redRate, &c.greenRate, &c.blueRate})
    if (!(*rate > -1000.0f && *rate < 1000.0f)) *rate = 1.0f;

  Settings settings;
  ParseConfig(config, settings);
  SanitiseDisplaySettings(settings);
  const bool relayGrid = settings.gridSpacing != game.settings.gridSpacing || v.fieldWidth != game.view.fieldWidth ||
                         v.fieldHeight != game.view.fieldHeight;

  game.rng.SetState(rngState);
  game.cycling = c;
  game.view = v;
  game.extraLifeScores = lifeScores;
  game.extraBombScores = bombScores;
  game.state = rec.state;
  game.ship = rec.ship;
  game.input = rec.input;
  game.streams = rec.streams;
  game.nextHumSlot = std::clamp(rec.nextHumSlot, 0, kHumSlots - 1);  // an index into the hum slots
  game.debugMode = rec.debugMode;
  game.powerUpMessageTimer = rec.powerUpMessageTimer;
  game.settings = settings;
  game.activeJoy = ApplyUsedPort(settings);
  ColourTable table;
  ParseColours(colours, table);
  game.colours = table;
  if (relayGrid) ConfigureGrid(game.grid, settings.gridSpacing, v.fieldWidth, v.fieldHeight);
  return true;
}

}  // namespace qv
