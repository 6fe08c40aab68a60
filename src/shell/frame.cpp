/*
 * Holds the per-frame steps shared by the game's loops: showing a frame, holding it to the frame
 * time, and reading the options, bomb and stick controls. A loop takes the time at the start of a
 * frame, draws, calls PresentFrame to show the frame and poll the devices, and then calls CapFrame
 * with that time. The button readers check keys and mouse first, and the pad only while
 * input.debounce is zero.
 */
#include "shell/frame.h"

#include "render/display.h"
#include "replay/replay.h"
#include "settings/stick_axis.h"
#include "shell/game.h"

namespace qv {

namespace {

// A recorded game being watched says so at the top of the screen.
void DrawReplayMark(Game& game) {
  game.gfx.SetBlend(kAlphaBlend);
  game.gfx.SetAlpha(1);
  game.gfx.SetColor(255, 64, 64);
  // Centred under the head-up display's line.
  const std::string_view mark = game.devices.speed() > 1 ? "REPLAY x4" : "REPLAY";
  // Each character is counted as 15 pixels at scale 3: in a 1280-wide view, "REPLAY" starts at 640
  // - 45 = 595.
  game.DrawText(mark, game.view.viewWidth / 2 - static_cast<int>(mark.size()) * 15 / 2, 44, 3);
}

}  // namespace

void PresentFrame(Game& game) {
  ReplayInput& devices = game.devices;
  if (devices.playing()) {
    DrawReplayMark(game);
    // Fast-forward shows one frame in four.
    if (devices.speed() == 1 || devices.frame() % devices.speed() == 0) game.gfx.Flip(true);
  } else {
    game.gfx.Flip(true);
  }
  game.in.Poll();
  game.audio.Tick();
  // Paused: the last picture stays until the viewer goes on or leaves.
  while (devices.playing() && devices.paused() && !devices.ended()) {
    game.clock.Delay(kFrameMs);
    devices.PollViewerControls();
  }
  if (game.in.FullscreenToggleRequested()) SwitchWindowedRecorded(game);
}

int CapFrame(Game& game, std::int64_t frameStartMs) {
  const int took = static_cast<int>(game.clock.Millisecs() - frameStartMs);
  // Sleeps for the rest of the frame time, divided by the replay speed. A frame that took no time,
  // or kFrameMs or more, is not held.
  if (took > 0 && took < kFrameMs) game.clock.Delay((kFrameMs - took) / game.devices.speed());
  return took;
}

bool OptionsRequested(Game& game) {
  const Settings& s = game.settings;
  if (game.in.KeyHit(kKeyEscape) > 0) return true;
  if (game.input.debounce != 0) return false;
  // Escape counts even during debounce. A pad button counts only for Joypad, using the button in
  // the settings, or for DualAnalog, using the active pad record.
  if (s.controlType == ControlType::Joypad) return game.in.JoyDown(s.usedPort, s.joypadOptionButton);
  if (s.controlType == ControlType::DualAnalog) return game.in.JoyDown(s.usedPort, game.activeJoy.optionButton);
  return false;
}

bool BombControlPressed(Game& game) {
  const Settings& s = game.settings;
  const bool key = game.in.KeyHit(s.keyBomb) > 0;
  const bool mouse = game.in.MouseHit(s.mouseBombButton) > 0;
  if (key || mouse) return true;
  if (game.input.debounce != 0) return false;
  if (s.controlType == ControlType::Joypad) return game.in.JoyDown(s.usedPort, s.joypadBombButton);
  if (s.controlType == ControlType::DualAnalog) return game.in.JoyDown(s.usedPort, game.activeJoy.bombButton);
  return false;
}

float ReadActiveStick(const Game& game, StickAxis axis) {
  AxisSlots slots{};
  // Every axis slot of the used port is read; the chosen axis, scale, inversion and centre then
  // pick one.
  for (int i = 0; i < kAxisSlotCount; ++i) slots[static_cast<std::size_t>(i)] = game.in.JoyAxis(game.settings.usedPort, i);
  const ActiveJoyConfig& j = game.activeJoy;
  switch (axis) {
    case StickAxis::MoveX: return ReadStickAxis(slots, j.moveXAxis, j.moveXScale, j.moveXInvert, j.moveXCentre);
    case StickAxis::MoveY: return ReadStickAxis(slots, j.moveYAxis, j.moveYScale, j.moveYInvert, j.moveYCentre);
    case StickAxis::FireX: return ReadStickAxis(slots, j.fireXAxis, j.fireXScale, j.fireXInvert, j.fireXCentre);
    case StickAxis::FireY: return ReadStickAxis(slots, j.fireYAxis, j.fireYScale, j.fireYInvert, j.fireYCentre);
  }
  return 0.0f;
}

}  // namespace qv
