// The devices as the game reads them. Every query the game makes goes through this wrapper over the
// real input (SDL or headless). It has three modes:
//
// - Passing: every call goes to the real devices; nothing is kept. The attract screens, the menus
//   between games and the name entry run this way.
// - Recording: calls go to the real devices, and each answer is appended to the game's log together
//   with a one-byte tag naming the query. `Poll` writes a frame mark. Calls that only act on the
//   devices (FlushKeys, MoveMouse, ShowMouse...) leave no trace: what they change shows in the answers
//   that follow. While the in-game menu runs the recording is held (`Hold`): the menu's own key
//   presses do not belong to the game, only its outcome does (see replay.h).
// - Playing: every answer comes from the log, in order, and the real devices are not asked at all,
//   except by the viewer's own controls read at each frame: Escape leaves, F fast-forwards (4x),
//   P pauses, and closing the window leaves too. MoveMouse and the like do nothing.
//
// Why a log of answers rather than a picture of the devices each frame: the game asks a few dozen
// questions a frame whatever the control scheme, and hits (KeyHit, MouseHit, JoyHit) are consumed by
// the asking, so only the answers themselves replay a game exactly, even when a screen asks the same
// key twice in one frame. Frames that ask the same questions and get the same answers as the frame
// before are the common case; the file stores those as one byte (see replay_file.h) and zlib takes
// care of the rest.
//
// A log that does not fit the game (a different question is asked than was recorded, or the log runs
// out) ends the playback: the wrapper then says the window was closed, so that every frame loop of
// the game winds down through its ordinary exit, and `error()` says where the log and the game parted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace qv {

class ReplayInput : public Input {
 public:
  enum class Mode { Passing, Recording, Playing };

  explicit ReplayInput(Input& real) : real_(&real) {}

  Mode mode() const { return mode_; }
  bool recording() const { return mode_ == Mode::Recording; }
  bool playing() const { return mode_ == Mode::Playing; }

  // Recording: from now on each answer is appended to an empty log.
  void StartRecording();
  // The in-game menu runs: its questions go to the devices unrecorded. Nests.
  void Hold() { held_ += 1; }
  void Release() { held_ = held_ > 0 ? held_ - 1 : 0; }
  bool holding() const { return held_ > 0; }
  // Stops recording or playing; the devices are passed through again. Returns the log.
  std::string Stop();

  // Playing the given log from its start.
  void StartPlaying(std::string log);
  // The playback is over: it was left, its log did not fit the game, or its end was reached.
  bool ended() const { return ended_; }
  bool leftByViewer() const { return left_; }
  bool windowClosed() const { return realQuit_; }
  const std::string& error() const { return error_; }
  bool logFinished() const { return pos_ >= log_.size(); }
  // Ends the playback with a message (the game and the log disagree about something else).
  void Fail(const std::string& why) const;
  // Fast-forward and pause as the viewer set them.
  int speed() const { return fast_ ? 4 : 1; }
  bool paused() const { return paused_; }
  // While paused: reads the viewer's controls again without advancing the game.
  void PollViewerControls();

  // Events in the log that are not device answers (the outcome of the in-game menu, a switch between
  // window and full screen): a tagged block of bytes at the point where it happened.
  void RecordEvent(std::string_view payload);
  // The next event of the log; empty, with the playback ended, when the log has none here.
  std::string TakeEvent();

  // Frames polled since recording or playing started.
  int frame() const { return frame_; }
  // Called after each frame's Poll while recording or playing (the world check-ups hang here).
  std::function<void(int frame)> onFrame;

  Input& real() { return *real_; }

  void Poll() override;
  bool KeyDown(int code) const override;
  int KeyHit(int code) override;
  void FlushKeys() override;
  int MouseX() const override;
  int MouseY() const override;
  bool MouseDown(int button) const override;
  int MouseHit(int button) override;
  void MoveMouse(int x, int y) override;
  void ShowMouse() override;
  void HideMouse() override;
  void FlushMouse() override;
  int JoyCount() const override;
  float JoyAxis(int port, int slot) const override;
  bool JoyDown(int port, int button) const override;
  int JoyHit(int port, int button) override;
  bool QuitRequested() const override;
  bool FocusLost() override;
  bool FullscreenToggleRequested() override;

 private:
  bool Logging() const { return mode_ == Mode::Recording && held_ == 0; }
  bool Replaying() const { return mode_ == Mode::Playing && !ended_; }
  void Put(char tag, std::int64_t value) const;
  void PutFloat(char tag, float value) const;
  std::int64_t Get(char tag) const;
  float GetFloat(char tag) const;
  bool GetTag(char tag) const;

  Input* real_;
  Mode mode_ = Mode::Passing;
  int held_ = 0;
  int frame_ = 0;
  // The log is written from const queries too (KeyDown and friends are const on every device).
  mutable std::string log_;
  mutable std::size_t pos_ = 0;
  mutable bool ended_ = false;
  mutable std::string error_;
  bool left_ = false;
  bool realQuit_ = false;
  bool fast_ = false;
  bool paused_ = false;
};

// Cuts a log into its frames, each ending with its frame mark (the last may have none: the questions
// asked after the game's last frame). False when the log is not made of whole answers.
bool SplitLogFrames(std::string_view log, std::vector<std::string_view>& frames);

}  // namespace qv
