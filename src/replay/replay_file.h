// A recorded game and its file, "*.qvr".
//
// The file: the four bytes "QVRP", the format version (32-bit little-endian, now 1), the size of the
// body before compression (32-bit), then the body compressed with zlib. The body, in the little
// integers of byte_codec.h (v: unsigned varint, s: zigzag varint, u64: 8 bytes, str: v length + bytes):
//
//   str   the program version that recorded it ("5.0" ...)
//   s     difficulty (0 Easy, 1 Medium, 2 Hard)
//   s     final score
//   v     frames: how many frames the game ran, from the first get-ready frame to the last one
//   str   the set-up at the start (game_setup.h: generator state, settings, sizes, colours...)
//   v     check count, then per check: v frame, u64 world fingerprint (world_hash.h) after that frame,
//         one every 500 frames
//   v     frame-run count, then per run either 0 and v n: "the previous frame n times again", or
//         1 and str: the bytes of one frame of the device log (replay_input.h)
//
// Most frames of play ask the same questions and get the same answers as the frame before (nobody
// moves the mouse on every frame), so runs of repeated frames cost two bytes, and zlib squeezes the
// rest. A game of a few minutes takes a few kilobytes.
//
// A replay file comes from outside like every other file: every length and count is checked before it
// is used, nothing is allocated beyond what the file really holds, and a file that is cut short,
// damaged or made up is refused with a message saying what is wrong with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr std::uint32_t kReplayFormatVersion = 1;
inline constexpr int kReplayCheckInterval = 500;

struct ReplayCheck {
  int frame = 0;
  std::uint64_t hash = 0;
  bool operator==(const ReplayCheck&) const = default;
};

struct Replay {
  std::string programVersion;
  int difficulty = 1;
  int score = 0;
  int frames = 0;
  std::string setup;
  std::vector<ReplayCheck> checks;
  std::string log;
  bool operator==(const Replay&) const = default;
};

std::string EncodeReplay(const Replay& replay);
// False, with `error` saying why, when the bytes are not a replay this program can play.
bool DecodeReplay(std::string_view bytes, Replay& replay, std::string& error);

// Written through a temporary file and a rename, like every file of the game.
bool SaveReplay(const std::string& path, const Replay& replay);
bool LoadReplay(const std::string& path, Replay& replay, std::string& error);

}  // namespace qv
