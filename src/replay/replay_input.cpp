/*
 * Records and plays back the game's device queries as a byte log of tagged answers. While
 * recording, each query asks the real device and, unless recording is held, appends its tag and
 * answer through Put or PutFloat; Poll appends the frame tag. While playing, each query reads
 * through Get or GetFloat, which first checks the expected tag with GetTag and then decodes the
 * value. The first mismatch or shortfall calls Fail, which latches ended_; from then on every read
 * returns zero and QuitRequested reports true. Playback therefore needs the game to ask the same
 * kinds of question in the same order as when it was recorded.
 */
#include "replay/replay_input.h"

#include <cstring>
#include <optional>

namespace qv {

namespace {

// One tag per question, so that a log that has slipped out of step is caught at once.
constexpr char kFrameTag = 'P', kEventTag = 'E';
constexpr char kKeyDownTag = 'k', kKeyHitTag = 'h', kMouseXTag = 'x', kMouseYTag = 'y', kMouseDownTag = 'm',
               kMouseHitTag = 'n', kJoyCountTag = 'c', kJoyAxisTag = 'a', kJoyDownTag = 'j', kJoyHitTag = 'J',
               kQuitTag = 'q', kFocusTag = 'f', kToggleTag = 't';

// Used only for GetTag's mismatch message. The two mouse tags share one name, and any byte that is
// not a tag, such as a damaged one, gets the fallback text.
const char* QuestionName(char tag) {
  switch (tag) {
    case kFrameTag: return "the end of a frame";
    case kEventTag: return "the in-game menu or a display switch";
    case kKeyDownTag: return "a held key";
    case kKeyHitTag: return "a key press";
    case kMouseXTag:
    case kMouseYTag: return "the mouse position";
    case kMouseDownTag: return "a held mouse button";
    case kMouseHitTag: return "a mouse click";
    case kJoyCountTag: return "the joystick count";
    case kJoyAxisTag: return "a joystick axis";
    case kJoyDownTag: return "a held joystick button";
    case kJoyHitTag: return "a joystick press";
    case kQuitTag: return "the window being closed";
    case kFocusTag: return "the window losing the focus";
    case kToggleTag: return "Alt+Enter";
  }
  return "something unknown";
}

}  // namespace

// Each frame view ends just after its frame tag and starts at the byte after the previous one, so
// the views laid end to end give back the log. The log is refused on an unknown tag, a cut-off
// varint, an axis with fewer than four bytes left, or an event length that is negative or longer
// than the rest.
bool SplitLogFrames(std::string_view log, std::vector<std::string_view>& frames) {
  frames.clear();
  std::size_t start = 0, pos = 0;
  // Reads from the shared `pos`. It gives up with nullopt when the log ends mid-value or after ten
  // bytes that all carry the continuation bit. Only success matters to the callers, except for
  // events, so the value is left in zigzag form.
  const auto varint = [&]() -> std::optional<std::uint64_t> {
    std::uint64_t z = 0;
    for (int shift = 0; shift < 64 && pos < log.size(); shift += 7) {
      const auto b = static_cast<std::uint8_t>(log[pos++]);
      z |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return z;
    }
    return std::nullopt;
  };
  while (pos < log.size()) {
    const char tag = log[pos++];
    switch (tag) {
      case kFrameTag:
        frames.push_back(log.substr(start, pos - start));
        start = pos;
        break;
      case kJoyAxisTag:
        // Axis answers are the four raw bytes written by PutFloat, not a varint.
        if (log.size() - pos < 4) return false;
        pos += 4;
        break;
      case kEventTag: {
        const auto z = varint();
        // Put stored the length zigzagged, so an odd raw value means a negative length, and `>> 1`
        // gives the byte count. For example, a 5-byte payload is stored as raw 10, and 5 must not
        // exceed the bytes after `pos`.
        if (!z || (*z & 1) || (*z >> 1) > log.size() - pos) return false;
        pos += static_cast<std::size_t>(*z >> 1);
        break;
      }
      case kKeyDownTag: case kKeyHitTag: case kMouseXTag: case kMouseYTag: case kMouseDownTag: case kMouseHitTag:
      case kJoyCountTag: case kJoyDownTag: case kJoyHitTag: case kQuitTag: case kFocusTag: case kToggleTag:
        if (!varint()) return false;
        break;
      default:
        return false;
    }
  }
  // Bytes after the last frame tag form the unfinished last frame. An empty log gives no frames
  // and still returns true.
  if (start < log.size()) frames.push_back(log.substr(start));
  return true;
}

// Resets held_, so a Hold left over from an earlier game does not silence the new recording.
void ReplayInput::StartRecording() {
  mode_ = Mode::Recording;
  log_.clear();
  pos_ = 0;
  held_ = 0;
  frame_ = 0;
  ended_ = false;
  error_.clear();
}

// frame_, ended_ and error_ are left as they are, so frame(), ended() and error() can still be
// read after the stop. onFrame is cleared, so each start needs its callback assigned again.
std::string ReplayInput::Stop() {
  mode_ = Mode::Passing;
  held_ = 0;
  onFrame = nullptr;
  // Moving out leaves log_ in an unspecified state; the clear makes it empty for certain.
  std::string log = std::move(log_);
  log_.clear();
  pos_ = 0;
  return log;
}

void ReplayInput::StartPlaying(std::string log) {
  mode_ = Mode::Playing;
  log_ = std::move(log);
  pos_ = 0;
  held_ = 0;
  frame_ = 0;
  ended_ = false;
  error_.clear();
  // The viewer's flags are reset so that a previous playback's leave, pause or fast-forward does
  // not carry over.
  left_ = realQuit_ = fast_ = paused_ = false;
}

// Const because the const queries reach it through Get; ended_ and error_ are mutable. Only the
// first reason is kept.
void ReplayInput::Fail(const std::string& why) const {
  if (ended_) return;
  ended_ = true;
  error_ = why;
}

void ReplayInput::Put(char tag, std::int64_t value) const {
  log_.push_back(tag);
  // The value is zigzag-encoded (0→0, -1→1, 1→2, -2→3), then written 7 bits per byte, low bits
  // first, with the high bit marking that more bytes follow. For example, 300 becomes z=600,
  // written as 0xD8 0x04. A bool costs one byte.
  std::uint64_t z = (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
  while (z >= 0x80) {
    log_.push_back(static_cast<char>(z | 0x80));
    z >>= 7;
  }
  log_.push_back(static_cast<char>(z));
}

void ReplayInput::PutFloat(char tag, float value) const {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  log_.push_back(tag);
  // Written little-endian whatever the host, matching the reading loop in GetFloat and the 4-byte
  // skip in SplitLogFrames.
  for (int i = 0; i < 4; ++i) log_.push_back(static_cast<char>(bits >> (8 * i)));
}

// On a mismatch pos_ is not moved. Once ended_ is set, every read stops here without touching the
// log.
bool ReplayInput::GetTag(char tag) const {
  if (ended_) return false;
  if (pos_ >= log_.size()) {
    Fail("the recording ends at frame " + std::to_string(frame_) + " but the game goes on");
    return false;
  }
  if (log_[pos_] != tag) {
    Fail(std::string("the recording does not fit this game at frame ") + std::to_string(frame_) + ": it holds " +
         QuestionName(log_[pos_]) + " where the game asks for " + QuestionName(tag));
    return false;
  }
  pos_ += 1;
  return true;
}

std::int64_t ReplayInput::Get(char tag) const {
  if (!GetTag(tag)) return 0;
  std::uint64_t z = 0;
  for (int shift = 0; shift < 64 && pos_ < log_.size(); shift += 7) {
    const auto b = static_cast<std::uint8_t>(log_[pos_++]);
    z |= static_cast<std::uint64_t>(b & 0x7f) << shift;
    // Undoes the zigzag: raw 3 gives 1 ^ -1 = -2.
    if (!(b & 0x80)) return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
  }
  // Reached when the log ends mid-value or after ten continuation bytes.
  Fail("the recording is cut short at frame " + std::to_string(frame_));
  return 0;
}

float ReplayInput::GetFloat(char tag) const {
  if (!GetTag(tag)) return 0;
  // GetTag leaves pos_ no greater than the size, so this subtraction cannot wrap.
  if (log_.size() - pos_ < 4) {
    Fail("the recording is cut short at frame " + std::to_string(frame_));
    return 0;
  }
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(log_[pos_ + i])) << (8 * i);
  pos_ += 4;
  float v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Writes the length first, then the raw bytes, so TakeEvent can copy the block and SplitLogFrames
// can skip it.
void ReplayInput::RecordEvent(std::string_view payload) {
  if (!Logging()) return;
  Put(kEventTag, static_cast<std::int64_t>(payload.size()));
  log_.append(payload);
}

// A failed Get also returns 0, so the ended_ test is what tells a failure apart from a real
// length. TakeEvent accepts lengths only from one up to the bytes left.
std::string ReplayInput::TakeEvent() {
  const std::int64_t n = Get(kEventTag);
  if (ended_) return {};
  if (n <= 0 || static_cast<std::uint64_t>(n) > log_.size() - pos_) {
    Fail("the recording is cut short at frame " + std::to_string(frame_));
    return {};
  }
  std::string payload = log_.substr(pos_, static_cast<std::size_t>(n));
  pos_ += static_cast<std::size_t>(n);
  return payload;
}

// Reads the real devices even during playback. Escape and closing the window go through Fail, so
// QuitRequested turns true and the game's loops end; left_ tells these endings apart from a log
// that did not fit. Each press of F or P flips its flag.
void ReplayInput::PollViewerControls() {
  real_->Poll();
  if (real_->QuitRequested()) {
    realQuit_ = left_ = true;
    Fail("the window was closed");
  }
  if (real_->KeyHit(kKeyEscape) > 0) {
    left_ = true;
    Fail("left by the viewer");
  }
  if (real_->KeyHit('F') > 0) fast_ = !fast_;
  if (real_->KeyHit('P') > 0) paused_ = !paused_;
}

// While playing, the viewer's controls are read before the frame tag is taken. If the tag does not
// fit, frame_ is not advanced and onFrame is not called. While recording is held, or in passing
// mode, the device is polled but no frame is counted or marked.
void ReplayInput::Poll() {
  if (mode_ == Mode::Playing) {
    PollViewerControls();
    if (!GetTag(kFrameTag)) return;
  } else {
    real_->Poll();
    if (!Logging()) return;
    log_.push_back(kFrameTag);
  }
  frame_ += 1;
  if (onFrame) onFrame(frame_);
}

bool ReplayInput::KeyDown(int code) const {
  // The key code plays no part in playback: the answer is matched only by its position in the log
  // and the kind of question. The same holds for every query below.
  if (mode_ == Mode::Playing) return Get(kKeyDownTag) != 0;
  const bool v = real_->KeyDown(code);
  if (Logging()) Put(kKeyDownTag, v);
  return v;
}

int ReplayInput::KeyHit(int code) {
  if (mode_ == Mode::Playing) return static_cast<int>(Get(kKeyHitTag));
  const int v = real_->KeyHit(code);
  if (Logging()) Put(kKeyHitTag, v);
  return v;
}

// Actions on the devices leave no entry in the log, and do nothing during playback.
void ReplayInput::FlushKeys() {
  if (mode_ != Mode::Playing) real_->FlushKeys();
}

int ReplayInput::MouseX() const {
  if (mode_ == Mode::Playing) return static_cast<int>(Get(kMouseXTag));
  const int v = real_->MouseX();
  if (Logging()) Put(kMouseXTag, v);
  return v;
}

int ReplayInput::MouseY() const {
  if (mode_ == Mode::Playing) return static_cast<int>(Get(kMouseYTag));
  const int v = real_->MouseY();
  if (Logging()) Put(kMouseYTag, v);
  return v;
}

bool ReplayInput::MouseDown(int button) const {
  if (mode_ == Mode::Playing) return Get(kMouseDownTag) != 0;
  const bool v = real_->MouseDown(button);
  if (Logging()) Put(kMouseDownTag, v);
  return v;
}

int ReplayInput::MouseHit(int button) {
  if (mode_ == Mode::Playing) return static_cast<int>(Get(kMouseHitTag));
  const int v = real_->MouseHit(button);
  if (Logging()) Put(kMouseHitTag, v);
  return v;
}

void ReplayInput::MoveMouse(int x, int y) {
  if (mode_ != Mode::Playing) real_->MoveMouse(x, y);
}

void ReplayInput::ShowMouse() {
  if (mode_ != Mode::Playing) real_->ShowMouse();
}

void ReplayInput::HideMouse() {
  if (mode_ != Mode::Playing) real_->HideMouse();
}

void ReplayInput::FlushMouse() {
  if (mode_ != Mode::Playing) real_->FlushMouse();
}

int ReplayInput::JoyCount() const {
  if (mode_ == Mode::Playing) return static_cast<int>(Get(kJoyCountTag));
  const int v = real_->JoyCount();
  if (Logging()) Put(kJoyCountTag, v);
  return v;
}

float ReplayInput::JoyAxis(int port, int slot) const {
  if (mode_ == Mode::Playing) return GetFloat(kJoyAxisTag);
  const float v = real_->JoyAxis(port, slot);
  if (Logging()) PutFloat(kJoyAxisTag, v);
  return v;
}

bool ReplayInput::JoyDown(int port, int button) const {
  if (mode_ == Mode::Playing) return Get(kJoyDownTag) != 0;
  const bool v = real_->JoyDown(port, button);
  if (Logging()) Put(kJoyDownTag, v);
  return v;
}

int ReplayInput::JoyHit(int port, int button) {
  if (mode_ == Mode::Playing) return static_cast<int>(Get(kJoyHitTag));
  const int v = real_->JoyHit(port, button);
  if (Logging()) Put(kJoyHitTag, v);
  return v;
}

// While playing, a playback that has ended (left, closed, out of step) reads as a closed window, so
// every loop of the game winds down.
bool ReplayInput::QuitRequested() const {
  if (mode_ == Mode::Playing) {
    // Get is called before ended_ is read, so a fitting quit answer is consumed from the log even
    // when it is zero.
    const bool v = Get(kQuitTag) != 0;
    return v || ended_;
  }
  const bool v = real_->QuitRequested();
  if (Logging()) Put(kQuitTag, v);
  return v;
}

bool ReplayInput::FocusLost() {
  if (mode_ == Mode::Playing) return Get(kFocusTag) != 0;
  const bool v = real_->FocusLost();
  if (Logging()) Put(kFocusTag, v);
  return v;
}

bool ReplayInput::FullscreenToggleRequested() {
  if (mode_ == Mode::Playing) return Get(kToggleTag) != 0;
  const bool v = real_->FullscreenToggleRequested();
  if (Logging()) Put(kToggleTag, v);
  return v;
}

}  // namespace qv
