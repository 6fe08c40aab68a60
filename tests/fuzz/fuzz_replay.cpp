// Any bytes as a recorded game ("*.qvr"): reading must not crash or allocate beyond reason; what reads
// must write and read back unchanged; and a short one is played on the headless devices, where a
// log that does not fit the game, or settings and sizes out of every range, must end the playback
// with a message and never crash.
//
// Changed bytes of a compressed file rarely get past zlib's checksum, so an input whose first byte is
// odd is taken as the body itself and packed as the game would pack it: that way the fuzzer reaches
// the body's reader, the set-up block and the player.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/compress.h"
#include "platform/headless/headless_platform.h"
#include "replay/byte_codec.h"
#include "replay/game_setup.h"
#include "replay/replay_input.h"
#include "replay/replay.h"
#include "shell/game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string packed;
  if (size > 0 && (data[0] & 1)) {
    input.remove_prefix(1);
    qv::ByteWriter file;
    file.Bytes("QVRP");
    file.U32(qv::kReplayFormatVersion);
    file.U32(static_cast<std::uint32_t>(input.size()));
    file.Bytes(qv::Deflate(input));
    packed = file.bytes();
    input = packed;
  }
  qv::Replay replay;
  std::string error;
  if (!qv::DecodeReplay(input, replay, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  qv::Replay again;
  if (!qv::DecodeReplay(qv::EncodeReplay(replay), again, error) || !(again == replay)) std::abort();

  // A log that fits the game could run for hours, and the largest playfield on the finest lattice
  // costs a second a frame under the sanitizers: only short games on modest lattices are played (the
  // regression replays play long ones).
  std::vector<std::string_view> frames;
  if (!qv::SplitLogFrames(replay.log, frames) || frames.size() > 400) return 0;
  qv::HeadlessPlatform hp;
  qv::Game game(hp.platform);
  qv::PrepareForPlayback(game);
  if (qv::ApplySetup(game, replay.setup) && game.grid.cellsAcross * game.grid.cellsDown > 100000) return 0;
  const qv::PlaybackResult result = qv::PlayBack(game, replay);
  if (!result.matches && result.message.empty()) std::abort();
  return 0;
}
