#include "replay/replay.h"

#include "effects/particles.h"
#include "render/display.h"
#include "render/vector_font.h"
#include "replay/byte_codec.h"
#include "replay/game_setup.h"
#include "replay/world_hash.h"
#include "scoring/high_scores.h"
#include "settings/menus.h"
#include "shell/game.h"
#include "shell/game_flow.h"
#include "shell/program.h"

namespace qv {

namespace {

enum EventKind : std::uint8_t { kMenuEvent = 1, kDisplayEvent = 2 };

void RecordSetupEvent(Game& game, EventKind kind, int answer) {
  if (!game.devices.recording() || game.devices.holding()) return;
  ByteWriter w;
  w.U8(kind);
  w.Signed(answer);
  w.String(CaptureSetup(game));
  game.devices.RecordEvent(w.bytes());
}

// Applies the recorded event of the given kind; returns its answer. A recording that holds something
// else here ends the playback, and the answer is then "leave", which winds the game down.
int ApplySetupEvent(Game& game, EventKind kind) {
  const std::string payload = game.devices.TakeEvent();
  if (game.devices.ended()) return 1;
  ByteReader r(payload);
  const std::uint8_t got = r.U8();
  const auto answer = static_cast<int>(r.Signed());
  const std::string_view setup = r.String(payload.size());
  if (r.failed() || got != kind || answer < 0 || answer > 2 || !ApplySetup(game, setup)) {
    game.devices.Fail("the recording is damaged at frame " + std::to_string(game.devices.frame()));
    return 1;
  }
  return answer;
}

}  // namespace

void BeginRecording(Game& game) {
  game.recording = Replay{};
  game.recording.programVersion = std::string(kVersionText);
  game.recording.setup = CaptureSetup(game);
  game.devices.StartRecording();
  game.devices.onFrame = [&game](int frame) {
    if (frame % kReplayCheckInterval == 0) game.recording.checks.push_back({frame, WorldHash(game)});
  };
}

Replay FinishRecording(Game& game) {
  Replay replay = std::move(game.recording);
  game.recording = Replay{};
  replay.frames = game.devices.frame();
  replay.log = game.devices.Stop();
  replay.score = game.state.score;
  replay.difficulty = game.state.gameDifficulty;
  return replay;
}

int InGameMenu(Game& game) {
  if (game.devices.playing()) return ApplySetupEvent(game, kMenuEvent);
  game.devices.Hold();
  const int answer = OptionsMenu(game, 1);
  game.devices.Release();
  RecordSetupEvent(game, kMenuEvent, answer);
  return answer;
}

void SwitchWindowedRecorded(Game& game) {
  if (game.devices.playing()) {
    ApplySetupEvent(game, kDisplayEvent);
    return;
  }
  ToggleWindowed(game);
  RecordSetupEvent(game, kDisplayEvent, 0);
}

namespace {

// The recorded game was played on a frame of its own size: a window (or, where the desktop cannot
// hold such a window, the full screen scaled) of that size shows it whole, where the frame the viewer
// has open now would cut it off or leave it in a corner. Only the frame changes: the stars, the grid
// and the generator stay as the recording set them. True when the frame was changed.
bool ShowRecordedFrame(Game& game, const DisplayRequest& shown) {
  const int w = game.view.viewWidth, h = game.view.viewHeight;
  if (!game.gfx.IsOpen() || (w == shown.width && h == shown.height)) return false;
  DisplayRequest request{w, h, 32, 60, shown.windowed};
  if (request.windowed && !game.gfx.WindowModeExists(w, h)) request.windowed = false;
  if (!request.windowed && !game.gfx.FullscreenModeExists(w, h, 32, 60)) return false;
  return game.gfx.OpenDisplay(request);
}

}  // namespace

PlaybackResult PlayBack(Game& game, const Replay& replay) {
  PlaybackResult result;
  // What the program was doing before: put back afterwards.
  const std::string before = CaptureSetup(game);
  const GameState state = game.state;
  const PlayerShip ship = game.ship;
  const InputState input = game.input;
  const bool quitting = game.quitting;

  const DisplayRequest shown{game.gfx.Width(), game.gfx.Height(), 32, 60, game.settings.windowed};
  if (!ApplySetup(game, replay.setup)) {
    result.message = "its settings cannot be read";
    return result;
  }
  const bool resized = ShowRecordedFrame(game, shown);
  std::size_t nextCheck = 0;
  bool checksAgree = true;
  game.devices.StartPlaying(replay.log);
  game.devices.onFrame = [&](int frame) {
    if (frame % kReplayCheckInterval != 0) return;
    const bool stored = nextCheck < replay.checks.size() && replay.checks[nextCheck].frame == frame;
    if (!stored || replay.checks[nextCheck].hash != WorldHash(game)) {
      checksAgree = false;
      game.devices.Fail("the game parted from its recording by frame " + std::to_string(frame));
    }
    nextCheck += 1;
  };

  game.state.startRequested = 1;
  game.state.gameOver = 0;
  int quit = 0, lastFrameMs = 0;
  PlayOneGame(game, quit, lastFrameMs);

  ReplayInput& d = game.devices;
  result.score = game.state.score;
  result.frames = d.frame();
  result.leftByViewer = d.leftByViewer();
  result.windowClosed = d.windowClosed();
  result.complete = !d.ended() && d.logFinished();
  if (!d.ended() && !d.logFinished()) d.Fail("the game ended at frame " + std::to_string(d.frame()) + " before its recording did");
  result.message = d.error();
  result.matches = result.complete && checksAgree && nextCheck == replay.checks.size() && result.score == replay.score &&
                   result.frames == replay.frames;
  if (result.complete && !result.matches)
    result.message = "it gave " + std::to_string(result.score) + " points in " + std::to_string(result.frames) +
                     " frames, the recording says " + std::to_string(replay.score) + " in " +
                     std::to_string(replay.frames);
  d.Stop();

  ApplySetup(game, before);
  if (resized) game.gfx.OpenDisplay(shown);
  game.state = state;
  game.ship = ship;
  game.input = input;
  game.quitting = quitting || result.windowClosed;
  return result;
}

void PrepareForPlayback(Game& game) {
  BuildVectorFont(game.font);
  InitParticles(game);
}

std::string DescribePlayback(const PlaybackResult& result) {
  std::string text = std::to_string(result.score) + " points in " + std::to_string(result.frames) + " frames";
  if (result.leftByViewer) return text + " (left before the end)";
  if (!result.matches) text += ": " + result.message;
  return text;
}

}  // namespace qv
